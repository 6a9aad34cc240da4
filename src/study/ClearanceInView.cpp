#include "ClearanceInView.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Numbers.h"

namespace tarvisco {

std::optional<ClearanceCase> CaseOf(ClearanceChoice choice) {
    switch (choice) {
    case ClearanceChoice::Min: return ClearanceCase::Min;
    case ClearanceChoice::Mean: return ClearanceCase::Mean;
    case ClearanceChoice::Max: return ClearanceCase::Max;
    case ClearanceChoice::Recommended: break;
    }
    return std::nullopt;
}

ClearanceChoice ChoiceOf(ClearanceCase which) {
    switch (which) {
    case ClearanceCase::Min: return ClearanceChoice::Min;
    case ClearanceCase::Mean: return ClearanceChoice::Mean;
    case ClearanceCase::Max: return ClearanceChoice::Max;
    }
    return ClearanceChoice::Mean;
}

namespace {

// The three cases, worst first.
std::array<ClearanceCase, 3> Ranked(const OperatingAnalysis& a) {
    const auto failures = [&](ClearanceCase which) {
        const CaseResult& c = a.cases[static_cast<int>(which)];
        return int{!c.filmOk} + int{!c.temperatureOk} + int{!c.laminarOk} + int{!c.stabilityOk};
    };
    const OperatingLimits& l = a.limits;
    const std::array<ClearanceCase, 4> named{l.film.governing, l.temperature.governing, l.laminar.governing,
                                             l.stability.governing};
    const auto precedence = [&](ClearanceCase which) {
        const auto it = std::find(named.begin(), named.end(), which);
        return static_cast<int>(it - named.begin()) * 3 + static_cast<int>(which);
    };
    std::array<ClearanceCase, 3> order{ClearanceCase::Min, ClearanceCase::Mean, ClearanceCase::Max};
    std::stable_sort(order.begin(), order.end(), [&](ClearanceCase x, ClearanceCase y) {
        if (failures(x) != failures(y)) return failures(x) > failures(y);
        return precedence(x) < precedence(y);
    });
    return order;
}

} // namespace

ClearanceCase GoverningCase(const OperatingAnalysis& analysis) { return Ranked(analysis).front(); }

bool CaseShowable(const CaseResult& result) {
    return result.status == CaseResult::Status::Converged && result.Solution().Complete();
}

ClearanceChoice DefaultClearance(const OperatingAnalysis* analysis) {
    if (!analysis) return ClearanceChoice::Recommended;
    // Worst first: a case without running clearance or balance says nothing the
    // others could be drawn by, so the next worst stands in for it.
    for (ClearanceCase which : Ranked(*analysis))
        if (CaseShowable(analysis->cases[static_cast<int>(which)])) return ChoiceOf(which);
    return ClearanceChoice::Recommended;
}

ClearanceInView InView(ClearanceChoice asked, const BearingInputs& inputs, const BearingSolution& solution,
                       const OperatingAnalysis* analysis) {
    ClearanceInView view;
    view.asked = asked;
    view.fit = inputs.holeZone + "/" + inputs.shaftZone;
    const auto which = CaseOf(asked);
    if (which && analysis) {
        const CaseResult& c = analysis->cases[static_cast<int>(*which)];
        if (CaseShowable(c)) {
            view.shown = asked;
            view.inputs = c.found.inputs;
            view.solution = c.Solution();
            // The studies find their own temperatures from the typed state, at this clearance.
            view.studyInputs = inputs;
            view.studyInputs.psiFit = c.found.inputs.psiFit;
            view.studyInputs.expansion_1_K = c.found.inputs.expansion_1_K;
            view.studyInputs.curvesBetween = c.found.inputs.curvesBetween;
            view.psi = view.solution.psiFilm;
            view.omegaThreshold_rad_s = c.omegaThreshold_rad_s;
            return view;
        }
        view.why = c.status;
    } else if (which) {
        view.why = CaseResult::Status::NoClearance;
    }
    view.shown = ClearanceChoice::Recommended;
    view.inputs = inputs;
    view.solution = solution;
    view.studyInputs = inputs;
    view.psi = solution.psiFilm;
    return view;
}

bool LambdaReadings::Differ(int decimals) const {
    if (!std::isfinite(exact) || !std::isfinite(chart)) return false;
    const double scale = std::pow(10.0, decimals);
    return std::round(exact * scale) != std::round(chart * scale);
}

LambdaReadings CompareLambda(const BearingInputs& inputs, const BearingSolution& solution, const FilmView& film,
                             ChartReader& charts) {
    LambdaReadings r;
    r.chart = solution.lambda;
    r.ld = solution.ld;
    if (film.solved) r.exact = film.point.lambda;
    if (!std::isfinite(r.ld)) return r;
    const auto own = [&r] {
        const auto curve = ParseStrictNumber(r.below);
        r.ownCurve = !r.between && curve && std::abs(*curve - r.ld) <= 1e-6;
    };
    if (!inputs.curvesBetween) {
        if (const auto curve = charts.NearestCurve(Chart::LambdaSo, r.ld)) r.below = r.above = *curve;
        own();
        return r;
    }
    // The curves the method read between.
    if (auto around = CurvesAroundLengthRatio(charts, Chart::LambdaSo, r.ld)) {
        r.below = std::move(around->below);
        r.above = std::move(around->above);
    }
    r.between = r.below != r.above;
    own();
    return r;
}

} // namespace tarvisco
