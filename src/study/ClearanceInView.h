#pragma once
// The one clearance the analysis window's operating point, film and studies
// are drawn at: the method's recommended ψ, or one of the fit's three cases in
// the state the operating analysis found for it, so that they show the very
// numbers the clearance and limits tables judge.
#include <cstdint>
#include <optional>
#include <string>

#include "Analysis.h"
#include "FilmView.h"
#include "Model.h"
#include "Solve.h"

namespace tarvisco {

enum class ClearanceChoice : std::uint8_t { Recommended, Min, Mean, Max };

std::optional<ClearanceCase> CaseOf(ClearanceChoice choice); // nullopt for Recommended
ClearanceChoice ChoiceOf(ClearanceCase which);

// The case whose verdicts are worst: the one failing most of the film,
// temperature, laminar-flow and stability checks; among equals the one the
// checks name governing, in that order (so with every check met, the film's).
ClearanceCase GoverningCase(const OperatingAnalysis& analysis);

// A case can stand for the bearing when its heat balance closed and the method
// went through there; otherwise its state is only the last one tried.
bool CaseShowable(const CaseResult& result);

// The governing case when it can be shown, else the recommended ψ (also
// without an analysis).
ClearanceChoice DefaultClearance(const OperatingAnalysis* analysis);

struct ClearanceInView {
    ClearanceChoice asked = ClearanceChoice::Recommended;
    ClearanceChoice shown = ClearanceChoice::Recommended;   // the recommended ψ when the case asked cannot be shown
    CaseResult::Status why = CaseResult::Status::Converged; // of the case asked, when it fell back
    BearingInputs inputs;                                   // the state drawn
    BearingSolution solution;                               // the method at it
    BearingInputs studyInputs;         // the base of the speed and load studies (they find their own temperatures)
    double psi = BearingInputs::Unset; // the relative clearance the film runs with
    // The case's stability threshold as the analysis judged it (NaN at the recommended ψ).
    double omegaThreshold_rad_s = BearingInputs::Unset;
    std::string fit; // "H7/f7"

    bool FellBack() const { return shown != asked; }
};

// The state for a choice. inputs and solution are the method's own run; the
// analysis (may be null) holds the fit's cases.
ClearanceInView InView(ClearanceChoice asked, const BearingInputs& inputs, const BearingSolution& solution,
                       const OperatingAnalysis* analysis);

// λ of the film solved at the bearing's own l/d against the λ the method read
// off the λ–So chart: on its nearest curve, or between the two curves around
// l/d (the fit's cases read between curves).
struct LambdaReadings {
    double exact = BearingInputs::Unset;
    double chart = BearingInputs::Unset;
    double ld = BearingInputs::Unset;
    std::string below, above; // the curve read (the same twice), or the two read between
    bool between = false;
    bool ownCurve = false; // the curve read is the bearing's own l/d: only the drawing and the solver differ
    // They differ as shown with this many decimals.
    bool Differ(int decimals = 3) const;
};
LambdaReadings CompareLambda(const BearingInputs& inputs, const BearingSolution& solution, const FilmView& film,
                             ChartReader& charts);

} // namespace tarvisco
