// tarvisco-calc: one bearing calculation from an INI file of inputs, on the
// installation's data, charts and settings, with or without JSON output.
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "Calculation.h"
#include "CliInput.h"
#include "Compute.h"
#include "Sweep.h"
#include "OperatingTemperature.h"
#include "EmpiricalGraph.h"
#include "Error.h"
#include "Regional.h"
#include "InstallationContext.h"
#include "InstallationPlace.h"
#include "Numbers.h"
#include "Pdf.h"
#include "SafeFile.h"
#include "TarviscoVersion.h"
#include "OperatingPoint.h"
#include "PlotsOption.h"
#include "Analysis.h"
#include "Numbers.h"
#include "AnalysisColumns.h"
#include "FilmColumns.h"
#include "Text.h"
#include "Translation.h"

namespace fs = std::filesystem;
using namespace tarvisco;

namespace {

enum ExitCode { AllMet = 0, NotMet = 1, Stopped = 2 };

// Inputs from the command line (--set, --sweep, list entries) that cannot be used.
constexpr const char* InputGivenError = "ERR:INPUT_GIVEN";

// Regional formats from the environment's locale. Only LC_NUMERIC goes back to
// "C" so that PostScript operators and JSON keep their "." everywhere.
RegionalFormats TakeRegionalFormats() {
    std::setlocale(LC_ALL, "");
    RegionalFormats formats;
    if (const std::lconv* conv = std::localeconv()) formats.decimalSeparator = DecimalSeparatorOf(conv->decimal_point);
    std::setlocale(LC_NUMERIC, "C");
    formats.formatDateTime = [](const std::tm& moment) {
        char text[128];
        return std::strftime(text, sizeof text, "%x %X", &moment) ? std::string(text) : std::string();
    };
    return formats;
}

// The installation is read from its folder and released without saving: the
// calculator never changes the settings file, nor its own current folder.
struct Session {
    std::optional<OpenedInstallation> opened;
    bool graphs = false;
    ~Session() {
        if (graphs) FreeEmpiricalGraphs();
    }
    // The installation's texts; before it is read, the keys themselves.
    std::string Text(const std::string& key) const { return opened ? opened->context.Text(key) : key; }
};

struct Outcome {
    ComputeResult result;
    std::optional<OperatingTemperature> operating; // with --operating-temperature, once the inputs were read
    std::optional<std::string> message;            // what stopped the run, for standard error
    std::optional<std::string> errorInput;         // component name of a rejected input
    std::string reportPath;                        // absolute, "" when no report was begun
    std::optional<std::string> pdfPath;            // with --pdf: the PDF beside the report, once written
    std::optional<std::string> analysisError;      // with --analyse: why the analysis could not run
    bool resultsShown = false;                     // the calculation got past its inputs (with or without report)
    bool swept = false;                            // a sweep ran instead: its CSV is the output
    ReportTitle title;                             // the design file's title block
};

// What the command line adds to the input file: overrides, a sweep, no report.
struct Study {
    std::vector<std::string> sets;   // --set KEY=VALUE
    std::vector<std::string> sweeps; // --sweep KEY=FROM:TO:STEPS[:log]
    std::vector<std::string> maps;   // --map KEY=FROM:TO:N[:log], two of them
    std::string coefficients;        // --coefficients n=FROM:TO:STEPS[:log]
    bool noReport = false;
    std::string csv; // --csv FILE; standard output when empty
    int jobs = 1;
    cli::Shard shard; // --shard K/N
    bool film = false; // film.* columns of a sweep or map
    std::string plots; // --plots DIR: with a map, its picture

    // A grid of points instead of one calculation.
    bool Grid() const { return !sweeps.empty() || !maps.empty() || !coefficients.empty(); }
};

// The overrides and sweep axes of the command line, checked like the file's keys.
struct GivenOnCommandLine {
    cli::GivenInputs overrides; // --set values and each swept input (at its first value)
    std::map<std::string, std::string> sets;
    std::vector<cli::SweepAxis> axes;
};

GivenOnCommandLine ReadCommandLineInputs(const Study& study) {
    GivenOnCommandLine given;
    for (const std::string& set : study.sets) {
        const auto equals = set.find('=');
        // Messages name the option by its start: a value may be megabytes long.
        if (equals == std::string::npos) throw Error("--set " + Shortened(set) + ": write KEY=VALUE");
        const std::string key = set.substr(0, equals), value = set.substr(equals + 1);
        // An empty list entry would leave the preselection standing in silently.
        if (const cli::InputKey* input = cli::FindInputKey(key); input && !input->number && value.empty())
            throw Error("--set " + Shortened(set) + ": name an entry of the list " + cli::DescribeInput(*input));
        given.overrides.Add(key, value, "--set " + Shortened(set));
    }
    given.sets = given.overrides.Texts();
    std::vector<std::pair<std::string, std::string>> axes; // option, its text
    for (const std::string& text : study.sweeps) axes.emplace_back("--sweep", text);
    for (const std::string& text : study.maps) axes.emplace_back("--map", text);
    if (!study.coefficients.empty()) axes.emplace_back("--coefficients", study.coefficients);
    for (const auto& [option, text] : axes) {
        cli::SweepAxis axis = cli::ParseSweepAxis(text, option);
        if (option == "--coefficients" && axis.key->component != std::string(controls::RevPerMinEdit) &&
            axis.key->component != std::string(controls::RevolutionsEdit))
            throw Error(Shortened(axis.text) + ": the coefficients run over the speed, n or omega");
        given.overrides.Add(axis.key->component, cli::NumberText(axis.span.from), Shortened(axis.text), true);
        given.axes.push_back(std::move(axis));
    }
    return given;
}

// The progress of a sweep on standard error, once it has run for a second.
class SweepProgress {
public:
    void operator()(std::size_t done, std::size_t total) {
        const auto now = std::chrono::steady_clock::now();
        if (now - start_ < std::chrono::seconds(1) || (now - shown_ < std::chrono::milliseconds(200) && done < total))
            return;
        shown_ = now;
        std::cerr << "\rsweep: " << done << " of " << total << " points (" << done * 100 / total << " %)" << std::flush;
        printed_ = true;
    }
    ~SweepProgress() {
        if (printed_) std::cerr << "\n";
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), shown_;
    bool printed_ = false;
};

// The CSV into the file the user named, block by block: a failed write shows at
// once (the stream goes bad and the sweep stops) with its reason kept here.
class CsvFileBuffer : public std::streambuf {
public:
    explicit CsvFileBuffer(ReplacingFile& file) : file_(file) {}
    const std::optional<std::string>& error() const { return error_; }

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        if (error_) return 0;
        try {
            file_.Write(std::string_view(bytes, static_cast<std::size_t>(count)));
        } catch (const std::exception& failure) {
            error_ = failure.what();
            return 0;
        }
        return count;
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char one = traits_type::to_char_type(c);
        return xsputn(&one, 1) == 1 ? c : traits_type::eof();
    }

private:
    ReplacingFile& file_;
    std::optional<std::string> error_;
};

// Every point of the grid into the CSV; a message when it cannot be written.
// A CSV file replaces the one named only when it is complete.
// request comes with its columns; the inputs are added here.
std::optional<std::string> RunSweep(const cli::GivenInputs& file, const GivenOnCommandLine& given, const Study& study,
                                    cli::SweepRequest request, const Installation& installation) {
    request.file = file;
    request.overrides = given.sets;
    request.axes = given.axes;
    cli::Sweep sweep(std::move(request), installation);
    std::optional<ReplacingFile> csvFile;
    std::optional<CsvFileBuffer> csvBuffer;
    std::optional<std::ostream> csv;
    // "-" is standard output, as for most tools.
    const bool toFile = !study.csv.empty() && study.csv != "-";
    if (toFile) {
        try {
            csvFile.emplace(study.csv);
        } catch (const std::exception& error) {
            return error.what();
        }
        csvBuffer.emplace(*csvFile);
        csv.emplace(&*csvBuffer);
    }
    std::ostream& out = csv ? *csv : std::cout;
    {
        SweepProgress progress;
        sweep.Run(out, study.jobs, std::ref(progress), study.shard);
    }
    out.flush();
    if (csvBuffer && csvBuffer->error()) return *csvBuffer->error();
    if (!out)
        return (toFile ? study.csv : std::string("standard output")) + ": the CSV could not be written";
    if (csvFile) try {
            csvFile->Commit();
        } catch (const std::exception& error) {
            return error.what();
        }
    return std::nullopt;
}

struct Options {
    bool operatingTemperature = false;
    bool analyse = false;
    bool thermalExpansion = false;
    double rotorMass_kg = BearingInputs::Unset; // per bearing; unset: F / g
    bool lowSpeedLoadLimit = false;
    bool loadLimitGiven = false; // --low-sliding-speed or --load-limit: over the design file's load-limit
};

nlohmann::ordered_json Number(double x) { return std::isfinite(x) ? nlohmann::ordered_json(x) : nullptr; }

// The lowest threshold over the cases; "stable at every speed" in words where there is none.
nlohmann::ordered_json StabilityJson(const OperatingAnalysis& a) {
    const OperatingLimits& l = a.limits;
    const double threshold = a.cases[static_cast<int>(l.stability.governing)].omegaThreshold_rad_s;
    nlohmann::ordered_json j = {{"ok", l.stability.met}, {"governing", CaseName(l.stability.governing)}};
    j["omega_threshold"] = Number(threshold);
    j["n_threshold"] = Number(RadPerSecToRevPerMin(threshold));
    if (std::isinf(threshold)) j["threshold"] = "stable at every speed";
    else if (std::isnan(threshold)) j["threshold"] = "not evaluated";
    j["rotor_mass"] = Number(l.rotorMass_kg);
    j["rotor_mass_from"] = l.rotorMassGiven ? "input" : "F/g";
    return j;
}

nlohmann::ordered_json AnalysisJson(const OperatingAnalysis& a) {
    nlohmann::ordered_json clearance = nlohmann::ordered_json::array();
    for (const CaseResult& c : a.cases) {
        const BearingSolution& s = c.Solution();
        const bool converged = c.status == CaseResult::Status::Converged;
        const bool run = c.status != CaseResult::Status::NoClearance;
        nlohmann::ordered_json j = {{"case", CaseName(c.which)}, {"s", Number(c.s_um)}};
        j["psi"] = Number(run ? s.psiFilm : c.psiFit);
        j["So"] = run ? Number(s.So) : nullptr;
        j["lambda"] = run ? Number(s.lambda) : nullptr;
        j["h_min"] = run ? Number(s.hMin_um) : nullptr;
        j["f_psi"] = run ? Number(s.fPsi) : nullptr;
        j["P"] = run ? Number(s.P_W) : nullptr;
        j["Q_z"] = run ? Number(s.Qz_m3_s) : nullptr;
        j["Q_p"] = run ? Number(s.Qp_m3_s) : nullptr;
        j["Q_c"] = run ? Number(s.Qc_m3_s) : nullptr;
        j["dt"] = run ? Number(s.dt_K) : nullptr;
        j["t"] = converged ? Number(c.t_C()) : nullptr;
        j["t_eff"] = converged ? Number(c.tEff_C()) : nullptr;
        j["Re"] = run ? Number(c.Re) : nullptr;
        j["Re_crit"] = run ? Number(c.ReCrit) : nullptr;
        static const char* const statuses[] = {"converged", "no_equilibrium", "off_chart", "no_clearance"};
        j["status"] = statuses[static_cast<int>(c.status)];
        j["film_ok"] = c.filmOk;
        j["temperature_ok"] = c.temperatureOk;
        j["laminar_ok"] = c.laminarOk;
        j["omega_threshold"] = Number(c.omegaThreshold_rad_s);
        j["stability_ok"] = c.stabilityOk;
        j["ok"] = c.ok;
        clearance.push_back(std::move(j));
    }
    const OperatingLimits& l = a.limits;
    const auto verdict = [](const Verdict& v) {
        return nlohmann::ordered_json{{"ok", v.met}, {"governing", CaseName(v.governing)}};
    };
    nlohmann::ordered_json limits = {
        {"material", a.material.name},
        {"p_mean", Number(l.pMean_Pa)},
        {"p_lim", Number(l.pLim_Pa)},
        {"p_lim_kind", l.lowSpeedLoadLimit ? "low sliding speed" : "normal"},
        {"h_lim", Number(l.hLim_um)},
        {"h_roughness", Number(l.hRoughness_um)},
        {"h_need", Number(l.hNeed_um)},
        {"t_lim", Number(l.tLim_C)},
        {"load", {{"ok", l.loadOk}}},
        {"film", verdict(l.film)},
        {"temperature", verdict(l.temperature)},
        {"laminar", verdict(l.laminar)},
        {"stability", StabilityJson(a)},
        {"omega_transition", l.transitionFound ? Number(l.omegaTransition_rad_s) : nullptr},
        {"speed_ratio", l.transitionFound ? Number(l.speedRatio) : nullptr},
        {"transition_case", l.transitionFound ? nlohmann::ordered_json(CaseName(l.transitionCase)) : nullptr},
        {"transition_h_need", l.transitionFound ? Number(l.transitionHNeed_um) : nullptr},
        {"transition_closure", l.transitionFound ? Number(l.transitionClosure) : nullptr},
    };
    nlohmann::ordered_json fits = nlohmann::ordered_json::array();
    for (const FitSuggestion& fit : a.fits)
        fits.push_back({{"hole", fit.hole},
                        {"shaft", fit.shaft},
                        {"psi_mean", Number(fit.psiMean)},
                        {"near_recommended", fit.nearRecommended},
                        {"passes", fit.passes}});
    return {{"ok", a.AllMet()},
            {"thermal_expansion", a.thermalExpansion},
            {"psi_recommended", Number(a.psiRecommended)},
            {"clearance", std::move(clearance)},
            {"limits", std::move(limits)},
            {"fits", std::move(fits)}};
}

// A compact table of the analysis for the text output.
void PrintAnalysisText(const OperatingAnalysis& a) {
    const auto cell = [](double x, int precision) {
        char text[32];
        if (!std::isfinite(x)) return std::string("-");
        std::snprintf(text, sizeof text, "%.*f", precision, x);
        return std::string(text);
    };
    const auto general = [](double x) {
        char text[32];
        if (!std::isfinite(x)) return std::string("-");
        std::snprintf(text, sizeof text, "%.4g", x);
        return std::string(text);
    };
    std::printf("\nOperating analysis (%s%s)\n", a.material.name.c_str(),
                a.thermalExpansion ? ", thermal expansion" : "");
    std::printf("%-6s %8s %10s %8s %7s %9s %9s %8s %8s %8s %4s\n", "case", "s um", "psi 1e-3", "So", "lambda",
                "h_min um", "P W", "Q_c l/min", "t C", "Re/Rec", "ok");
    for (const CaseResult& c : a.cases) {
        const BearingSolution& s = c.Solution();
        const bool converged = c.status == CaseResult::Status::Converged;
        std::printf("%-6s %8s %10s %8s %7s %9s %9s %8s %8s %8s %4s\n", CaseName(c.which), cell(c.s_um, 1).c_str(),
                    cell(1000 * (std::isnan(s.psiFilm) ? c.psiFit : s.psiFilm), 4).c_str(), general(s.So).c_str(),
                    cell(s.lambda, 4).c_str(), cell(s.hMin_um, 2).c_str(), cell(s.P_W, 1).c_str(),
                    cell(s.Qc_m3_s * 60000, 3).c_str(), converged ? cell(c.t_C(), 2).c_str() : "none",
                    cell(c.Re / c.ReCrit, 3).c_str(), c.ok ? "yes" : "no");
    }
    const OperatingLimits& l = a.limits;
    std::printf("specific load %.4g MPa, limit %.4g MPa%s: %s\n", l.pMean_Pa / 1e6, l.pLim_Pa / 1e6,
                l.lowSpeedLoadLimit ? " (low sliding speed)" : "", l.loadOk ? "met" : "not met");
    std::printf("film h_min >= %.4g um (h_lim %.4g, Rz %.4g): %s, governing %s\n", l.hNeed_um, l.hLim_um,
                l.hRoughness_um, l.film.met ? "met" : "not met", CaseName(l.film.governing));
    std::printf("temperature t <= %.4g C: %s, governing %s\n", l.tLim_C, l.temperature.met ? "met" : "not met",
                CaseName(l.temperature.governing));
    std::printf("laminar flow: %s, governing %s\n", l.laminar.met ? "met" : "not met", CaseName(l.laminar.governing));
    const double threshold = a.cases[static_cast<int>(l.stability.governing)].omegaThreshold_rad_s;
    const std::string mass = general(l.rotorMass_kg) + " kg" + (l.rotorMassGiven ? "" : " = F/g");
    if (std::isinf(threshold))
        std::printf("stability (rotor %s): stable at every speed\n", mass.c_str());
    else
        std::printf("stability (rotor %s): threshold %s rad/s (%s 1/min): %s, governing %s\n", mass.c_str(),
                    general(threshold).c_str(), general(RadPerSecToRevPerMin(threshold)).c_str(),
                    l.stability.met ? "met" : "not met", CaseName(l.stability.governing));
    if (l.transitionFound)
        std::printf("transition speed %.4g rad/s (%s), operating speed / transition %.3g\n", l.omegaTransition_rad_s,
                    CaseName(l.transitionCase), l.speedRatio);
    else
        std::printf("transition speed: not found within the charts\n");
    std::printf("fits (psi recommended %.4g):", a.psiRecommended);
    if (a.fits.empty()) std::printf(" none");
    for (std::size_t i = 0; i < a.fits.size() && i < 10; ++i)
        std::printf("%s %s/%s%s", i ? "," : "", a.fits[i].hole.c_str(), a.fits[i].shaft.c_str(),
                    a.fits[i].passes ? " (passes)" : "");
    std::printf("\n");
    std::fflush(stdout);
}

void PrintText(const Outcome& outcome, const Session& session) {
    const ComputeResult& r = outcome.result;
    if (outcome.resultsShown) {
        const std::pair<const char*, const char*> rows[] = {
            {"Relative Bearing Clearance", controls::RelBearingClearanceText},
            {"Hydrodynamic Lubrication Condition", controls::LubricationCondText},
            {"Oil Volume", controls::OilVolumeText},
            {"Bearing Warming", controls::BearingWarmingText},
            {"Friction Power Loss", controls::LossPowerText},
            {"Lubricant Temperature", controls::LubricantTempText},
        };
        for (const auto& [label, control] : rows) {
            const auto text = r.results.find(control);
            std::cout << session.Text(label) << ": " << (text != r.results.end() ? text->second : "") << "\n";
        }
    }
    if (r.completed) {
        std::cout << "\n"
                  << session.Text("Relative Bearing Clearance") << ": "
                  << session.Text(r.clearanceMet ? "complies" : "not complies") << "\n"
                  << session.Text("Hydrodynamic Lubrication Condition") << ": "
                  << session.Text(r.lubricationMet ? "met" : "unmet") << "\n"
                  << session.Text("Lubricant Temperature") << ": "
                  << session.Text(r.temperatureMet ? "complies" : "not complies") << "\n";
    }
    if (!r.advice.empty()) {
        std::cout << "\n";
        for (const std::string& line : r.advice) std::cout << AppendProblem({}, line) << "\n";
    }
    if (!outcome.reportPath.empty()) std::cout << "\n" << outcome.reportPath << "\n";
    if (outcome.pdfPath) std::cout << *outcome.pdfPath << "\n";
}

// The film solved at the calculation's So and l/d, beside the chart's lambda;
// null when the calculation stopped before them (a failed report stops the
// results where it failed) or the solver cannot reach them.
nlohmann::ordered_json FilmJson(const ComputeResult& r) {
    if (r.computed < Stage::FilmThickness) return nullptr;
    const Calculation& c = r.calculation;
    const std::optional<cli::FilmAtPoint> film = cli::FilmAt(c.state, c.solution);
    if (!film) return nullptr;
    const film::OperatingPoint& p = film->point;
    const film::OperatingPointSI& si = film->si;
    const auto number = [](double v) { return std::isfinite(v) ? nlohmann::ordered_json(v) : nullptr; };
    const auto matrix = [](const film::Matrix2& m) {
        return nlohmann::ordered_json{{"xx", m.xx}, {"xy", m.xy}, {"yx", m.yx}, {"yy", m.yy}};
    };
    constexpr double degree = 180 / 3.14159265358979323846;
    nlohmann::ordered_json j;
    j["lambda"] = p.lambda;
    j["So"] = p.sommerfeld;
    j["attitude_deg"] = p.attitude * degree;
    j["p_max"] = si.peakPressure;
    j["p_max_ratio"] = p.peakRatio;
    j["p_max_angle_deg"] = p.peakAngle * degree;
    j["f_psi"] = p.frictionChar;
    j["q_z"] = p.sideFlow;
    j["K"] = matrix(si.stiffness);
    j["D"] = matrix(si.damping);
    j["K_dimensionless"] = matrix(p.stiffness);
    j["D_dimensionless"] = matrix(p.damping);
    j["omega_threshold"] = number(si.thresholdSpeed);
    j["whirl_ratio"] = number(p.whirlRatio);
    j["chart_lambda"] = number(c.solution.lambda);
    return j;
}

// The film's key numbers as text, from the same object --json prints.
void PrintFilmText(const ComputeResult& r) {
    const nlohmann::ordered_json j = FilmJson(r);
    if (j.is_null()) {
        std::printf("\nFilm: not solved (the calculation stopped before So, or the solver cannot reach it)\n");
        return;
    }
    const auto g = [](const nlohmann::ordered_json& v) {
        char text[32];
        if (!v.is_number()) return std::string("-");
        std::snprintf(text, sizeof text, "%.4g", v.get<double>());
        return std::string(text);
    };
    std::printf("\nFilm at So = %s: lambda %s (chart %s), attitude %s deg, p_max %s Pa at %s deg, f/psi %s, q_z %s\n",
                g(j["So"]).c_str(), g(j["lambda"]).c_str(), g(j["chart_lambda"]).c_str(), g(j["attitude_deg"]).c_str(),
                g(j["p_max"]).c_str(), g(j["p_max_angle_deg"]).c_str(), g(j["f_psi"]).c_str(), g(j["q_z"]).c_str());
    for (const char* m : {"K", "D"})
        std::printf("%s [%s]: xx %s, xy %s, yx %s, yy %s\n", m, *m == 'K' ? "N/m" : "N s/m", g(j[m]["xx"]).c_str(),
                    g(j[m]["xy"]).c_str(), g(j[m]["yx"]).c_str(), g(j[m]["yy"]).c_str());
    if (j["omega_threshold"].is_null())
        std::printf("stability threshold (rigid rotor, m = F/g): stable at every speed\n");
    else
        std::printf("stability threshold (rigid rotor, m = F/g): %s rad/s, whirl ratio %s\n",
                    g(j["omega_threshold"]).c_str(), g(j["whirl_ratio"]).c_str());
    std::fflush(stdout);
}

void PrintJson(const Outcome& outcome, const Session& session, bool film = false) {
    const ComputeResult& r = outcome.result;
    nlohmann::ordered_json json;
    // Whose design it is, as its report's title block prints it ("" where the file names nobody).
    const ReportTitle& t = outcome.title;
    json["title"] = {{"project", t.project}, {"part", t.part}, {"author", t.author}, {"checker", t.checker}};
    json["ok"] = r.ok;
    json["criteria"] = {
        {"clearance", r.clearanceMet}, {"lubrication", r.lubricationMet}, {"temperature", r.temperatureMet}};
    nlohmann::ordered_json quantities = nlohmann::ordered_json::object();
    for (const std::string& name : QuantityNames()) {
        const auto it = r.quantities.find(name);
        if (it != r.quantities.end() && std::isfinite(it->second))
            quantities[name] = it->second;
        else
            quantities[name] = nullptr;
    }
    json["quantities"] = std::move(quantities);
    nlohmann::ordered_json results = nlohmann::ordered_json::object();
    for (const std::string& name : ResultTextNames()) {
        const auto it = r.results.find(name);
        results[name] = it != r.results.end() ? it->second : session.Text("Unknown");
    }
    json["results"] = std::move(results);
    json["advice"] = r.advice;
    if (film) json["film"] = FilmJson(r);
    json["report"] =
        outcome.reportPath.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(outcome.reportPath);
    if (const auto& found = outcome.operating) {
        nlohmann::ordered_json operating = {{"converged", found->Converged()}};
        const auto number = [](double x) { return std::isfinite(x) ? nlohmann::ordered_json(x) : nullptr; };
        operating["t"] = found->Converged() ? number(found->t_C) : nullptr;
        operating["t_eff"] = found->Converged() ? number(found->tEff_C) : nullptr;
        operating["nu_eff"] = found->Converged() ? number(found->nuEff_m2_s) : nullptr;
        operating["closure"] = found->Converged() ? number(found->closure_K) : nullptr;
        operating["law"] = found->walther ? "walther" : "constant";
        operating["iterations"] = found->iterations;
        if (!found->Converged()) operating["message"] = OperatingTemperatureMessage(*found, session.opened->context);
        json["operating_temperature"] = std::move(operating);
    }
    if (const auto& analysis = r.calculation.analysis) json["analysis"] = AnalysisJson(*analysis);
    if (outcome.analysisError) json["analysis_error"] = *outcome.analysisError;
    if (outcome.pdfPath) json["pdf"] = *outcome.pdfPath;
    if (session.opened && session.opened->context.foreignData)
        json["data"] = session.opened->context.folder.string();
    if (outcome.message) {
        json["error"] = {{"input", outcome.errorInput ? nlohmann::ordered_json(*outcome.errorInput) : nullptr},
                         {"message", *outcome.message}};
    } else {
        json["error"] = nullptr;
    }
    // Texts from the dictionary or the input file are not trusted to be valid UTF-8.
    std::cout << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

// The inputs' own values of a map's two axes (a speed in the other unit converted), when both are typed numbers.
std::optional<std::pair<double, double>> DesignPoint(const std::vector<cli::SweepAxis>& axes,
                                                     const std::map<std::string, std::string>& typed) {
    constexpr double RadPerSecPerRevPerMin = 3.14159265358979323846 / 30;
    const auto number = [&](const char* component) -> std::optional<double> {
        const auto it = typed.find(component);
        return it == typed.end() ? std::nullopt : ParseStrictNumber(it->second);
    };
    const auto value = [&](const cli::SweepAxis& axis) -> std::optional<double> {
        const std::string component = axis.key->component;
        if (const auto own = number(axis.key->component)) return own;
        if (component == controls::RevPerMinEdit)
            if (const auto omega = number(controls::RevolutionsEdit)) return *omega / RadPerSecPerRevPerMin;
        if (component == controls::RevolutionsEdit)
            if (const auto n = number(controls::RevPerMinEdit)) return *n * RadPerSecPerRevPerMin;
        return std::nullopt;
    };
    const auto x = value(axes.at(0)), y = value(axes.at(1));
    if (!x || !y) return std::nullopt;
    return std::pair(*x, *y);
}

Outcome Calculate(Session& session, const fs::path& input, const std::optional<fs::path>& dataDir, bool foreignData,
                  const std::optional<fs::path>& reportDir, const std::optional<std::string>& language,
                  RegionalFormats formats, Options options, const Study& study) {
    const bool operatingTemperature = options.operatingTemperature;
    Outcome outcome;
    const auto stop = [&](const std::string& message) {
        outcome.message = message;
        return outcome;
    };

    cli::GivenInputs values;
    std::optional<std::string> inputError;
    try {
        values = cli::ReadInputFile(input, true);
    } catch (const std::exception& error) {
        inputError = error.what();
    }
    // The analysis' choices the design keeps, unless the command line gives its own.
    if (std::isnan(options.rotorMass_kg) && values.Design().rotorMass_kg)
        options.rotorMass_kg = *values.Design().rotorMass_kg;
    if (!options.loadLimitGiven) options.lowSpeedLoadLimit = values.Design().lowSlidingSpeed;
    outcome.title = values.Design().title;
    GivenOnCommandLine given;
    std::optional<std::string> givenError;
    try {
        given = ReadCommandLineInputs(study);
    } catch (const std::exception& error) {
        givenError = error.what();
    }

    if (dataDir && !fs::is_directory(*dataDir)) {
        const std::errc why = fs::exists(*dataDir) ? std::errc::not_a_directory : std::errc::no_such_file_or_directory;
        return stop(dataDir->string() + ": " + std::make_error_code(why).message());
    }
    InstallationPlace place = PlaceInstallation(dataDir.value_or(fs::path()), UserFolders::FromEnvironment());
    place.foreign = foreignData;
    session.opened = OpenInstallation(place.folder, language, std::move(formats), place.settingsFile);
    OpenedInstallation& opened = *session.opened;
    opened.context.foreignData = place.foreign;
    if (opened.settings->LoadStatus()) ApplyPlaceToSettings(place, *opened.settings);
    if (!place.settingsWarning.empty()) std::cerr << place.settingsWarning << "\n";
    // Data that are not the program's own are named, so that nobody mistakes whose they were.
    if (place.foreign) std::cerr << "tarvisco-calc: the data of " << Shortened(place.folder.string(), 200) << "\n";
    const Installation& installation = opened.context;
    // The input file's message is worded in the chosen language, so it waits for the dictionary.
    if (inputError) return stop(installation.Text(errors::InputFile) + ": " + *inputError);
    if (givenError) return stop(installation.Text(InputGivenError) + ": " + *givenError);
    if (!opened.settings->LoadStatus()) return stop(opened.settings->LoadStatus().description());
    if (!opened.dictionary->LoadStatus()) return stop(opened.dictionary->LoadStatus().description());
    if (!opened.dictionary->LanguageWarning().empty()) std::cerr << opened.dictionary->LanguageWarning() << "\n";
    if (reportDir) opened.settings->SetValue("ReportDir", reportDir->string());
    if (!opened.data->IsLoaded())
        return stop(installation.Text("Unable to load the application data") + "... (" +
                    opened.data->LoadStatus().description() + ")");

    try {
        cli::CheckListEntries(values, installation);
        cli::CheckListEntries(given.overrides, installation);
    } catch (const std::exception& error) {
        return stop(installation.Text(InputGivenError) + ": " + error.what());
    }

    // The report folder is never created here: a missing one is a broken installation or a typing error.
    const bool writesReport = !study.noReport && !study.Grid();
    const std::string folder = installation.Setting("ReportDir");
    if (writesReport) PrepareReportFolder(place, folder);
    // A folder the system cannot even look at (a path beyond its limit) is the same report error.
    std::error_code folderError;
    if (writesReport && !folder.empty() && !fs::is_directory(installation.File(folder), folderError))
        return stop(installation.Text(errors::ReportFailed) + ": " + Shortened(folder, 200) + ": " +
                    (folderError ? folderError : std::make_error_code(std::errc::no_such_file_or_directory)).message());

    session.graphs = true;
    if (!LoadEmpiricalGraphs(installation.folder, nullptr)) {
        // Which chart, and why, for whoever mends the installation.
        std::string which;
        for (const TEmpiricalGraph* graph : {LambdaSoGraph.get(), LambdaFPsiGraph.get(), LambdaQzGraph.get(),
                                             LambdaQpOGraph.get(), LambdaQpMGraph.get()}) {
            const std::size_t index = which.size();
            if (!graph || graph->IsUsable()) continue;
            which += (index ? "; " : "") +
                     (graph->LoadStatus() ? graph->Name() + ": not usable" : graph->LoadStatus().description());
        }
        return stop(installation.Text("Cannot load the necessary data for the computation from the application folder. "
                                      "Please, make sure that the installation is complete") +
                    "... (" + which + ")");
    }

    if (!given.axes.empty()) {
        outcome.swept = true;
        cli::SweepRequest request;
        request.operatingTemperature = operatingTemperature;
        if (!study.maps.empty()) request.axisPrefix = "map.";
        std::vector<std::shared_ptr<const cli::ColumnGroup>>& extra = request.extra;
        if (!study.coefficients.empty()) {
            // The element of a rotor model: at the bearing's own temperature at every speed.
            request.operatingTemperature = true;
            request.builtInColumns = false;
            request.comments = cli::CoefficientsColumns::Comments();
            extra.push_back(std::make_shared<cli::CoefficientsColumns>(installation));
        }
        if (options.analyse) {
            // The material as the file or --set names it; a sweep cannot vary it.
            std::optional<std::string> chosen;
            for (const auto& texts : {values.Texts(), given.sets})
                if (const auto it = texts.find(controls::BearingMaterialCombo); it != texts.end()) chosen = it->second;
            cli::MaterialChoice choice = cli::ChooseMaterial(chosen, installation);
            if (!choice.material) return stop(choice.error);
            extra.push_back(std::make_shared<cli::AnalysisColumns>(std::move(*choice.data), std::move(*choice.material),
                                                                   options.thermalExpansion, options.rotorMass_kg,
                                                                   options.lowSpeedLoadLimit));
        }
        if (study.film && study.coefficients.empty()) extra.push_back(std::make_shared<cli::FilmColumns>());
        std::unique_ptr<cli::MapPlotter> plotter;
        if (!study.plots.empty() && given.axes.size() == 2) {
            std::map<std::string, std::string> typed = values.Texts();
            for (const auto& [component, text] : given.sets) typed[component] = text;
            plotter = cli::NewMapPlotter(given.axes, DesignPoint(given.axes, typed), installation);
            if (!plotter) return stop("--plots: this tarvisco-calc was built without the pictures (no Qt)");
            extra.push_back(plotter->Collector());
        }
        if (const auto failed = RunSweep(values, given, study, std::move(request), installation))
            return stop(*failed);
        std::error_code ec;
        if (plotter)
            if (const auto failed = plotter->Write(fs::absolute(study.plots, ec))) return stop(*failed);
        return outcome;
    }

    cli::IniInputSource source(values, installation);
    source.Override(given.sets);
    PostScriptReportWriter postScript(installation, values.Design().title);
    NoReportWriter none;
    ReportWriter& report = study.noReport ? static_cast<ReportWriter&>(none) : postScript;
    std::optional<AnalysisOptions> analysis;
    if (options.analyse)
        analysis = AnalysisOptions{.thermalExpansion = options.thermalExpansion,
                                   .rotorMass_kg = options.rotorMass_kg,
                                   .lowSpeedLoadLimit = options.lowSpeedLoadLimit};
    cli::CalculationRun run =
        cli::RunCalculation(source, GlobalCharts(), report, installation, operatingTemperature, analysis);
    outcome.result = std::move(run.result);
    outcome.operating = std::move(run.operating);
    outcome.message = std::move(run.message);
    outcome.errorInput = std::move(run.errorInput);
    outcome.analysisError = std::move(run.analysisError);
    // Past its inputs: a report was begun, or (without one) the method ran.
    outcome.resultsShown =
        !outcome.result.reportFileName.empty() || (study.noReport && outcome.result.quantities.count("r") > 0);
    if (!outcome.result.reportPath.empty()) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(outcome.result.reportPath, ec);
        outcome.reportPath = ec ? outcome.result.reportPath : absolute.lexically_normal().string();
    }
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Computes one hydrodynamic radial journal bearing from an INI file of inputs.", "tarvisco-calc"};
    std::string dataDir, reportDir, language, input;
    bool json = false, pdf = false;
    Options options;
    bool analyseVerdict = false;
    app.add_option("--data", dataDir,
                   "Installation folder with the data document, dictionary, settings, charts and logos "
                   "(default: the program's own installation; another folder's is named in the output)");
    app.add_option("--report-dir", reportDir, "Folder for the report (default: ReportDir of the settings)");
    app.add_option("--language", language, "Language of texts and report (default: Language of the settings)");
    app.add_flag("--json", json, "Print one JSON object instead of text");
    app.add_flag("--operating-temperature", options.operatingTemperature,
                 "Find the outlet temperature at which the heat balance closes (the oil's viscosity at the "
                 "effective film temperature from its law) and compute the bearing there");
    app.add_flag("--pdf", pdf, "Also write the report as PDF beside it, with Ghostscript (gs on PATH)");
    app.set_version_flag("--version", std::string("tarvisco-calc ") + TarviscoVersion);
    Study study;
    app.add_flag("--film", study.film,
                 "Add the object \"film\": the Reynolds equation solved at the calculation's So and l/d (pressure "
                 "peak, attitude, stiffness and damping with x along the load and y ahead of it in the direction of "
                 "rotation, stability threshold), beside the chart's lambda; with --sweep or --map the film.* "
                 "columns; without --json and a grid a few lines of text");
    std::string plots;
    cli::AddPlotsOption(app, plots);
    app.add_flag("--analyse", options.analyse,
                 "Add the operating analysis: the design at the fit's smallest, mean and largest clearance, each at "
                 "its operating temperature, against the bearing material's limits (input BearingMaterialCombo, "
                 "default when absent), the transition speed to mixed friction and the fits that would do; a "
                 "second report page and the JSON object \"analysis\"");
    app.add_flag("--thermal-expansion", options.thermalExpansion,
                 "In the analysis, correct the clearance for the bearing's and the journal's thermal expansion")
        ->needs("--analyse");
    app.add_option("--rotor-mass", options.rotorMass_kg,
                   "In the analysis' stability check, the rotor mass carried by this bearing in kg (default: F/g, "
                   "the mass whose weight is the load; over the design file's rotor-mass)")
        ->type_name("KG")
        ->check(CLI::PositiveNumber)
        ->needs("--analyse");
    CLI::Option* lowSlidingSpeed =
        app.add_flag(
               "--low-sliding-speed", options.lowSpeedLoadLimit,
               "In the analysis, judge the specific load by the material's bracketed limit for special cases "
               "such as very low sliding speed instead of its normal limit (over the design file's load-limit; "
               "the same as --load-limit low-sliding-speed)")
            ->needs("--analyse");
    std::string loadLimit;
    app.add_option("--load-limit", loadLimit,
                   "In the analysis, which of the material's load limits judges the specific load: normal or "
                   "low-sliding-speed, over the design file's load-limit (normal: the normal limit although the "
                   "file asks for the low sliding speed's)")
        ->type_name("LIMIT")
        ->check(CLI::IsMember({std::string(design_keys::LoadLimitNormal),
                               std::string(design_keys::LoadLimitLowSlidingSpeed)}))
        ->needs("--analyse")
        ->excludes(lowSlidingSpeed);
    app.add_flag("--analyse-verdict", analyseVerdict,
                 "Exit with the analysis' verdict (0 every check met, 1 one not met) instead of the method's")
        ->needs("--analyse");
    app.add_option("--set", study.sets, "Set an input over the file's value, by its key (see below); repeatable")
        ->type_name("KEY=VALUE")
        ->allow_extra_args(false);
    app.add_flag("--no-report", study.noReport, "Write no report");
    CLI::Option* sweep =
        app.add_option("--sweep", study.sweeps,
                       "Run the calculation at STEPS values of a numeric input from FROM to TO (both included; log: "
                       "in equal ratios) and write one CSV row per point, no report; repeated, over the grid of all "
                       "combinations, the first varying slowest")
            ->type_name("KEY=FROM:TO:STEPS[:log]")
            ->allow_extra_args(false);
    CLI::Option* map =
        app.add_option("--map", study.maps,
                       "Twice, for the two axes of a design map: the calculation at N values of each of two numeric "
                       "inputs over their grid, the first varying slowest, one CSV row per point with the sweep's "
                       "columns (the axes as map.KEY)")
            ->type_name("KEY=FROM:TO:N[:log]")
            ->allow_extra_args(false)
            ->excludes(sweep);
    CLI::Option* coefficients =
        app.add_option("--coefficients", study.coefficients,
                       "The film's stiffness and damping at STEPS speeds (n in 1/min or omega in rad/s) with the heat "
                       "balance closed at each, as CSV for a rotor model: the columns n, omega, F, lambda, "
                       "attitude_deg, t, kxx, kxy, kyx, kyy, cxx, cxy, cyx, cyy, omega_threshold, stability, message")
            ->type_name("n=FROM:TO:STEPS[:log]")
            ->excludes(sweep)
            ->excludes(map);
    CLI::Option* csv =
        app.add_option("--csv", study.csv, "Write the CSV of a sweep, map or coefficients to FILE instead of standard output "
                       "(\"-\": standard output)")
            ->type_name("FILE");
    CLI::Option* jobs = app.add_option("-j,--jobs", study.jobs,
                                       "Spread the points of a sweep, map or coefficients over N threads (the same "
                                       "rows in the same order)")
                            ->type_name("N")
                            ->check(CLI::Range(1, 256));
    std::string shard;
    CLI::Option* shardOption =
        app.add_option("--shard", shard,
                       "Compute only the K-th of N equal contiguous shares of the points of a sweep, map or "
                       "coefficients; the header comes with the first share only, so the shares' outputs "
                       "concatenated in the order of K are the whole run's")
            ->type_name("K/N");
    for (CLI::Option* grid : {sweep, map, coefficients}) grid->excludes("--json")->excludes("--pdf");
    app.add_option("INPUT", input,
                   "INI file with an [input] section keyed by the window's input names or the keys below")
        ->required();
    app.footer("Input keys (in the file, --set and --sweep; the window's names work too):\n" + cli::InputKeyHelp() +
               "\nExamples:\n"
               "  tarvisco-calc example.ini                       one calculation, its report and the verdicts\n"
               "  tarvisco-calc --set F=12000 --set \"oil=ISO VG 68\" --json example.ini\n"
               "                                                  the file's design with a heavier load and oil\n"
               "  tarvisco-calc --no-report --set n=1500 example.ini   at 1500 1/min, without a report\n"
               "  tarvisco-calc --sweep n=200:3000:15 --csv speed.csv example.ini\n"
               "                                                  15 speeds, one CSV row each\n"
               "  tarvisco-calc --sweep F=2000:20000:10 --sweep nu=2e-5:2e-4:5:log -j 2 example.ini\n"
               "                                                  50 points on two threads, CSV on standard output\n"
               "  tarvisco-calc --operating-temperature --sweep n=300:3000:10 example.ini\n"
               "                                                  the operating temperature at each speed\n"
               "  tarvisco-calc --operating-temperature --map d=40:100:61 --map l=20:100:81 --csv map.csv example.ini\n"
               "                                                  the design map over diameter and length\n"
               "  tarvisco-calc --coefficients n=300:3000:28 example.ini\n"
               "                                                  stiffness and damping over the speed\n"
               "  parallel -k tarvisco-calc --shard {}/4 --sweep n=200:3000:4000 example.ini ::: 1 2 3 4\n"
               "                                                  four shares at once, joined in order\n"
               "\nCSV columns: sweep.KEY for each swept input (map.KEY for the axes of a map); clearance, lubrication, temperature and ok (true or "
               "false); stop (none, input_rejected, range_malformed, stopped, chart_malformed) and message; the "
               "quantities by their JSON names (empty where not reached); with --operating-temperature the "
               "operating_temperature.* fields; with --film the film.* columns; with --analyse the analysis.* columns (its verdict and checks, h_min "
               "and t at the smallest, mean and largest clearance, the transition speed and the speed's ratio to it).\n"
               "JSON quantities: d, l, D_m, d_m in mm; EI, ES, ei, es, R_zH, R_zL, h_min in µm; all others in SI "
               "units (omega rad/s, n 1/min, temperatures °C).\n"
               "Exit status: 0 all three criteria met (a sweep: its CSV written), 1 a criterion not met, 2 an input "
               "was rejected or the calculation stopped.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : Stopped;
    }
    if (!loadLimit.empty()) options.lowSpeedLoadLimit = loadLimit == design_keys::LoadLimitLowSlidingSpeed;
    options.loadLimitGiven = !loadLimit.empty() || lowSlidingSpeed->count() > 0;

    // The pictures are of one calculation: with a sweep they would silently not be drawn.
    if (!plots.empty() && !study.sweeps.empty()) {
        std::cerr << "--plots draws one calculation; it cannot go with --sweep\n";
        return Stopped;
    }
    if (!plots.empty() && !study.coefficients.empty()) {
        std::cerr << "--plots draws one calculation or a map; it cannot go with --coefficients\n";
        return Stopped;
    }
    if (!plots.empty() && shardOption->count()) {
        std::cerr << "--plots draws the whole map; it cannot go with --shard\n";
        return Stopped;
    }
    if (!study.maps.empty()) study.plots = plots;
    for (const CLI::Option* needsGrid : {csv, jobs, shardOption})
        if (needsGrid->count() && !study.Grid()) {
            std::cerr << needsGrid->get_name() << " needs --sweep, --map or --coefficients\n";
            return Stopped;
        }
    if (!study.maps.empty() && study.maps.size() != 2) {
        std::cerr << "--map: give it twice, once for each axis of the map\n";
        return Stopped;
    }
    if (shardOption->count()) try {
            study.shard = cli::ParseShard(shard);
        } catch (const std::exception& error) {
            std::cerr << error.what() << "\n";
            return Stopped;
        }

    RegionalFormats formats = TakeRegionalFormats();
    // Paths given on the command line are meant from where the calculator was started.
    std::error_code ec;
    const fs::path inputPath = fs::absolute(input, ec);
    // The program's own installation unless --data names another; never the current folder's by chance.
    const fs::path executableFolder = ExecutableFolder(argv[0]);
    const std::optional<fs::path> own = FindInstallationFolder(executableFolder);
    std::optional<fs::path> data = dataDir.empty() ? own : std::optional(fs::absolute(dataDir, ec));
    const bool foreignData = data && !(own && fs::equivalent(*data, *own, ec));
    if (!data) {
        std::cerr << "tarvisco-calc: no installation beside the program (" << executableFolder.string() << ") or in "
                  << (executableFolder / ".." / "share" / "tarvisco").lexically_normal().string()
                  << "; name the installation folder with --data DIR\n";
        return Stopped;
    }
    const std::optional<fs::path> reports =
        reportDir.empty() ? std::nullopt : std::optional(fs::absolute(reportDir, ec));

    // Outlives the printing, which still translates.
    Session session;
    Outcome outcome;
    try {
        outcome =
            Calculate(session, inputPath, data, foreignData, reports, language.empty() ? std::nullopt : std::optional(language),
                      std::move(formats), options, study);
    } catch (const std::exception& error) {
        outcome.message = error.what();
    }

    if (pdf && !outcome.message && !outcome.reportPath.empty()) {
        // The PDF is asked for: without Ghostscript or with a failed conversion the run did not do its job.
        if (const auto ghostscript = FindGhostscript()) {
            const fs::path written = PdfPathFor(outcome.reportPath);
            if (const Status converted = WritePdf(*ghostscript, outcome.reportPath, written))
                outcome.pdfPath = written.string();
            else
                outcome.message = converted.description();
        } else {
            outcome.message = "--pdf: Ghostscript (gs) was not found on PATH";
        }
    }

    if (outcome.swept) {
        if (outcome.message) std::cerr << *outcome.message << "\n";
        return outcome.message ? Stopped : AllMet;
    }
    if (!plots.empty() && !outcome.message && outcome.result.completed)
        try {
            if (auto error = cli::WritePlots(fs::absolute(plots, ec), outcome.result.calculation.state,
                                             session.opened->context))
                outcome.message = *error;
        } catch (const std::exception& error) {
            outcome.message = error.what();
        }

    const std::optional<OperatingAnalysis>& analysis = outcome.result.calculation.analysis;
    if (json) {
        PrintJson(outcome, session, study.film);
    } else {
        PrintText(outcome, session);
        if (study.film) PrintFilmText(outcome.result);
        if (analysis) PrintAnalysisText(*analysis);
    }
    if (outcome.analysisError) std::cerr << *outcome.analysisError << "\n";
    if (outcome.message) std::cerr << *outcome.message << "\n";

    // The analysis was asked for and could not run: the run did not do its job.
    if (outcome.message || outcome.analysisError || !outcome.result.completed) return Stopped;
    if (analyseVerdict) {
        if (!analysis) return Stopped;
        return analysis->AllMet() ? AllMet : NotMet;
    }
    // The status stays the method's; a failed analysis is said, so that it is not read as a pass.
    if (analysis && !analysis->AllMet() && outcome.result.ok)
        std::cerr << "The operating analysis fails a check; the exit status is the method's (--analyse-verdict "
                     "exits with the analysis' verdict)\n";
    return outcome.result.ok ? AllMet : NotMet;
}
