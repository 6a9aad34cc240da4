#include "Compute.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "Regional.h"
#include "Translation.h"

namespace tarvisco {

const std::vector<std::string>& ResultTextNames() {
    static const std::vector<std::string> names = {
        controls::RelBearingClearanceText, controls::LubricationCondText, controls::OilVolumeText,
        controls::BearingWarmingText,      controls::LossPowerText,       controls::LubricantTempText,
    };
    return names;
}

const std::vector<std::string>& QuantityNames() {
    static const std::vector<std::string> names = {
        "d",   "l",   "F",     "omega", "n",   "p0",     "t0",  "t",   "nu",  "rho_oil", "t_oil",
        "R_zH", "R_zL", "EI",  "ES",    "ei",  "es",     "r",   "v",   "D_m", "d_m",     "psi",
        "psi_m", "rho", "rho_20", "eta", "So", "l_d",    "lambda", "h_min", "f_psi", "P", "q_z",
        "q_p", "Q_z", "Q_p",   "Q_c",   "c_20", "c",     "dt",  "t_c",
    };
    return names;
}

std::string AppendProblem(const std::string& current, const std::string& text) {
    if (text.empty()) return {};
    return current.empty() ? "● " + text + "..." : current + "\r● " + text + "...";
}

void ResetResults(ResultSink& sink) {
    const std::string unknown = TranslateUI("Unknown");
    for (const std::string& name : ResultTextNames()) sink.SetResultText(name, unknown);
    sink.ResetResultColors();
}

void ClearProblems(InputSource& source, ResultSink& sink) {
    source.ResetInputMarks();
    sink.SetProblemText({});
}

bool ClearanceMet(double psi, double psiM) { return std::abs(psi - psiM) <= 0.0001; }
bool SommerfeldInRange(double So) { return !(So < 0.3 || So > 10); }
bool LubricationMet(double hMin, double RzH, double RzL) { return hMin > RzL + RzH; }
double SpecificHeat20(double rho20) { return rho20 >= 893 ? 3948 - 2.353 * rho20 : 3002 - 1.294 * rho20; }

TemperatureVerdict JudgeTemperature(double t, double tc) {
    TemperatureVerdict verdict;
    verdict.close = std::abs(t - tc) <= 2;
    verdict.below = tc < 90;
    verdict.met = verdict.close && verdict.below;
    verdict.text = FormatFixed(tc, 2) + " °C";
    if (verdict.close) {
        verdict.text += " ≈ " + FormatFixed(t, 2) + " °C";
        verdict.text += verdict.below ? " < 90 °C, " + TranslateUI("complies")
                                      : " ≥ 90 °C, " + TranslateUI("not complies");
    } else {
        verdict.text += " ≠ " + FormatFixed(t, 2) + " °C, " + TranslateUI("not complies");
    }
    return verdict;
}

namespace {

// Ends the calculation with a message for the error box.
struct Halt {
    std::string message;
    StopKind kind = StopKind::Stopped;
};

// Ends the calculation at a rejected input.
struct Rejected {
    std::string component;
    bool rangeMalformed = false;
};

std::string FormatShort(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.5G", value);
    std::string text = buffer;
    const char separator = Regional().decimalSeparator;
    for (char& c : text)
        if (c == '.') c = separator;
    return text;
}

const char* MalformedKey(Chart chart, char identifier) {
    switch (chart) {
    case Chart::LambdaSo: return "ERR:LAMBDASO_GRAPH_MALFORMED";
    case Chart::LambdaFPsi: return "ERR:LAMBDAFPSI_GRAPH_MALFORMED";
    case Chart::LambdaQz: return "ERR:LAMBDAQZ_GRAPH_MALFORMED";
    case Chart::LambdaQpO:
    case Chart::LambdaQpM: return identifier == 'M' ? "ERR:LAMBDAQPM_GRAPH_MALFORMED" : "ERR:LAMBDAQPO_GRAPH_MALFORMED";
    }
    return "";
}

class Run {
public:
    Run(InputSource& source, ResultSink& sink, ChartReader& charts, ReportWriter& report)
        : source_(source), sink_(sink), charts_(charts), report_(report) {}

    ComputeResult Execute() {
        ClearProblems(source_, sink_);
        ResetResults(sink_);
        for (const std::string& name : ResultTextNames()) result_.results[name] = TranslateUI("Unknown");
        try {
            Method();
            result_.completed = true;
            result_.ok = result_.clearanceMet && result_.lubricationMet && result_.temperatureMet;
        } catch (const Rejected& rejected) {
            result_.stop = rejected.rangeMalformed ? StopKind::RangeMalformed : StopKind::InputRejected;
            result_.errorInput = rejected.component;
            result_.errorMessage = rejected.rangeMalformed
                                       ? "The range of " + rejected.component +
                                             " in the application data is not a number"
                                       : TranslateUI(errors::InputRejected) + ": " + InputLabel(rejected.component) +
                                             " (" + rejected.component + ")";
        } catch (const Halt& halt) {
            Stop(halt.message, halt.kind);
        } catch (const std::exception& error) {
            Stop(error.what());
        }
        return std::move(result_);
    }

private:
    void Stop(const std::string& message, StopKind kind = StopKind::Stopped) {
        FinishReport();
        result_.stop = kind;
        result_.errorMessage = message;
        sink_.ShowError(message);
    }

    // A report that was begun is always ended, so it stays a valid document.
    void FinishReport() {
        if (!reportOpen_) return;
        reportOpen_ = false;
        try {
            report_.End();
        } catch (const std::exception&) {
            // The first error is the one worth showing.
            Disown();
        }
    }

    // A report whose writing failed is incomplete: the window must not offer it.
    void Disown() {
        if (result_.reportFileName.empty()) return;
        result_.reportFileName.clear();
        result_.reportPath.clear();
        sink_.SetReportFileName({});
    }

    template <class Write> void ToReport(Write write) {
        try {
            write();
        } catch (const std::exception& error) {
            Disown();
            throw Halt{TranslateUI(errors::ReportFailed) + ": " + error.what()};
        }
    }

    void Keep(const char* name, double value) { result_.quantities[name] = value; }

    double Finite(const char* symbol, double value) {
        if (!std::isfinite(value)) throw Halt{TranslateUI(errors::NotFinite) + ": " + symbol};
        return value;
    }

    void SetText(const std::string& control, const std::string& text) {
        result_.results[control] = text;
        sink_.SetResultText(control, text);
    }

    void AddProblem(const std::string& text) {
        result_.advice.push_back(text);
        result_.problemText = AppendProblem(result_.problemText, text);
        sink_.SetProblemText(result_.problemText);
    }

    std::string TextOf(const char* component) { return source_.Text(component).value_or(std::string()); }

    // Reads a numeric input and keeps it under its quantity name as soon as it is read.
    double Ranged(const char* component, const char* quantity) {
        const RangedValue ranged = GetRangedValue(source_, component, true);
        if (!ranged.value) throw Rejected{component, ranged.rangeMalformed};
        Keep(quantity, *ranged.value);
        return *ranged.value;
    }

    [[noreturn]] void RejectCombo(const char* component) {
        source_.MarkInvalid(component);
        throw Rejected{component};
    }

    std::string Curve(Chart chart, double ld, char identifier = 0) {
        const auto component = SelectGraphComponent(charts_.ComponentNames(chart), ld);
        if (!component) throw Halt{TranslateUI(MalformedKey(chart, identifier)) + "...", StopKind::ChartMalformed};
        return *component;
    }

    // A reading that missed the picture or the curve ends the calculation;
    // no verdict is built on it.
    double Read(const Reading& reading, Chart chart, char identifier, const char* lookedUp, double at,
                const char* symbol) {
        const std::string where = std::string(": ") + lookedUp + " = " + FormatShort(at) + " (" + symbol + ")";
        switch (reading.status) {
        case ReadingStatus::Ok: break;
        case ReadingStatus::OutsidePicture: throw Halt{TranslateUI(errors::ChartOutOfRange) + where};
        case ReadingStatus::CurveNotFound: throw Halt{TranslateUI(errors::ChartCurveNotFound) + where};
        case ReadingStatus::NotUsable: throw Halt{TranslateUI(MalformedKey(chart, identifier)) + "...", StopKind::ChartMalformed};
        }
        return Finite(symbol, reading.value);
    }

    void Method() {
        using namespace controls;

        // The inputs, in the window's reading order; the first failure ends everything.
        const double d = Ranged(ShaftDiameterEdit, "d");
        double l = Ranged(BearingLengthEdit, "l");
        const std::string raH = TextOf(ShaftRoughnessCombo);
        const auto RzH = GetRoughness(raH);
        if (!RzH) RejectCombo(ShaftRoughnessCombo);
        const std::string raL = TextOf(BearingRoughnessCombo);
        Keep("R_zH", *RzH);
        const auto RzL = GetRoughness(raL);
        if (!RzL) RejectCombo(BearingRoughnessCombo);
        Keep("R_zL", *RzL);
        const auto hole = GetToleranceZone(TextOf(HoleImpositionPrecisionCombo), d);
        if (!hole) RejectCombo(HoleImpositionPrecisionCombo);
        Keep("EI", hole->lower);
        Keep("ES", hole->upper);
        const auto shaft = GetToleranceZone(TextOf(ShaftImpositionPrecisionCombo), d);
        if (!shaft) RejectCombo(ShaftImpositionPrecisionCombo);
        Keep("ei", shaft->lower);
        Keep("es", shaft->upper);
        double EI = hole->lower, ES = hole->upper, ei = shaft->lower, es = shaft->upper;
        const double F = Ranged(ExtLoadEdit, "F");
        const double omega = Ranged(RevolutionsEdit, "omega");
        Keep("n", RadPerSecToRevPerMin(omega));
        const std::string lubricationMean = TextOf(LubricationMeanCombo);
        const auto identifier = GetLubricationMean(lubricationMean);
        if (!identifier) RejectCombo(LubricationMeanCombo);
        const double p0 = Ranged(InputPressureEdit, "p0");
        const double t0 = Ranged(InputTemperatureEdit, "t0");
        const double t = Ranged(ExpectedOutputTemperatureEdit, "t");
        const double nu = Ranged(ViscosityEdit, "nu");
        const double rhoOil = Ranged(DensityEdit, "rho_oil");
        const double tOil = Ranged(OilTempEdit, "t_oil");

        // The report.
        std::string fileName;
        ToReport([&] { fileName = report_.Begin(); });
        reportOpen_ = true;
        result_.reportFileName = fileName;
        result_.reportPath = report_.Path();
        sink_.SetReportFileName(fileName);
        ToReport([&] {
            report_.InputValues(lubricationMean, TextOf(OilTypeCombo), raH, d, l, omega, F, t0, t, p0, raL);
        });

        // Sliding speed.
        const double r = d / 2000;
        const double v = Finite("v", omega * r);
        Keep("r", r);
        Keep("v", v);
        ToReport([&] { report_.SlidingSpeed(v, r, omega); });

        // Relative bearing clearance.
        EI *= 0.001;
        ES *= 0.001;
        ei *= 0.001;
        es *= 0.001;
        const double Dm = (EI + ES) / 2 + d;
        const double dm = (ei + es) / 2 + d;
        Keep("D_m", Dm);
        Keep("d_m", dm);
        const double psi = Finite("ψ", 0.0008 * std::pow(v, 0.25));
        const double psiM = Finite("ψ_m", (Dm - dm) / dm);
        Keep("psi", psi);
        Keep("psi_m", psiM);
        SetText(RelBearingClearanceText,
                FormatExponent(psi) + " (" + TranslateUI("mean") + " " + FormatExponent(psiM) + ")");
        result_.clearanceMet = ClearanceMet(psi, psiM);
        if (!result_.clearanceMet) AddProblem(TranslateUI("ADV:RELATIVE_CLEARANCE_COND_UNMET"));
        ToReport([&] { report_.Clearance(psi, psiM, v, Dm, dm); });

        // Oil properties.
        const double rho = Finite("ρ", rhoOil - 0.65 * (t - tOil));
        const double rho20 = Finite("ρ_20", rhoOil - 0.65 * (20 - tOil));
        const double eta = Finite("η", rho * nu);
        Keep("rho", rho);
        Keep("rho_20", rho20);
        Keep("eta", eta);
        ToReport([&] { report_.OilProperties(nu, rho, rho20, t, eta); });

        // Sommerfeld number.
        l = l / 1000;
        const double So = Finite("So", F / (2 * r * l) * (psi * psi) / (eta * omega));
        Keep("So", So);
        if (!SommerfeldInRange(So))
            AddProblem(TranslateUI("ADV:SOMMERFELD_OUT_OF_RANGE") + ": So = " + FormatFixed(So, 3));
        const double ld = Finite("l/d", l / (2 * r));
        Keep("l_d", ld);

        // Relative eccentricity and minimum film thickness.
        const std::string soCurve = Curve(Chart::LambdaSo, ld);
        const double lambda =
            Read(charts_.ReadArgument(Chart::LambdaSo, soCurve, So), Chart::LambdaSo, 0, "So", So, "λ");
        Keep("lambda", lambda);
        const double hMin = Finite("h_min", psi * 1e6 * r * (1 - lambda));
        Keep("h_min", hMin);
        ToReport([&] { report_.Sommerfeld(So, F, l, 2 * r, psi, eta, omega); });

        // Hydrodynamic lubrication condition.
        result_.lubricationMet = LubricationMet(hMin, *RzH, *RzL);
        if (result_.lubricationMet) {
            SetText(LubricationCondText, TranslateUI("met"));
        } else {
            SetText(LubricationCondText, TranslateUI("unmet"));
            AddProblem(TranslateUI("ADV:LUBRICATION_COND_UNMET"));
        }
        ToReport([&] { report_.FilmThickness(raH, raL, lambda, hMin, *RzH, *RzL, psi, r); });

        // Friction.
        const std::string fPsiCurve = Curve(Chart::LambdaFPsi, ld);
        const double fPsi = Read(charts_.ReadValue(Chart::LambdaFPsi, fPsiCurve, lambda), Chart::LambdaFPsi, 0, "λ",
                                 lambda, "f/ψ");
        Keep("f_psi", fPsi);
        const double P = Finite("P", fPsi * F * psi * v);
        Keep("P", P);
        SetText(LossPowerText, FormatFixed(P, 2) + " W");
        ToReport([&] { report_.Friction(fPsi, P, F, v, psi); });

        // Lubricant volume flow.
        const std::string qzCurve = Curve(Chart::LambdaQz, ld);
        const double qz =
            Read(charts_.ReadValue(Chart::LambdaQz, qzCurve, lambda), Chart::LambdaQz, 0, "λ", lambda, "q_z");
        Keep("q_z", qz);
        const Chart qpChart = *identifier == 'M' ? Chart::LambdaQpM : Chart::LambdaQpO;
        const std::string qpCurve = Curve(qpChart, ld, *identifier);
        const double qp =
            Read(charts_.ReadValue(qpChart, qpCurve, lambda), qpChart, *identifier, "λ", lambda, "q_p");
        Keep("q_p", qp);
        const double r3 = r * r * r;
        const double Qz = Finite("Q_z", r3 * qz * psi * omega);
        const double Qp = Finite("Q_p", r3 * qp * (psi * psi * psi) * p0 / eta);
        const double Qc = Finite("Q_c", Qp + Qz);
        Keep("Q_z", Qz);
        Keep("Q_p", Qp);
        Keep("Q_c", Qc);
        SetText(OilVolumeText, FormatExponent(Qc) + " m³/s");
        ToReport([&] { report_.OilFlow(Qc, Qp, Qz, qz, qp, r3, psi, omega, p0, eta); });

        // Specific heat capacity.
        const double c20 = Finite("c_20", SpecificHeat20(rho20));
        const double c = Finite("c", (t - 20) * 4.605 + c20);
        Keep("c_20", c20);
        Keep("c", c);

        // Thermal balance.
        const double dt = Finite("Δt", P / (c * Qc * rho));
        Keep("dt", dt);
        SetText(BearingWarmingText, FormatFixed(dt, 2) + " °C");
        const double tc = Finite("t_c", dt + t0);
        Keep("t_c", tc);
        const TemperatureVerdict verdict = JudgeTemperature(t, tc);
        result_.temperatureMet = verdict.met;
        SetText(LubricantTempText, verdict.text);
        if (!verdict.met) AddProblem(TranslateUI("ADV:LUBRICANT_TEMP_COND_UNMET"));
        ToReport([&] { report_.Warming(c20, c, Qc, P, dt, t, t0, tc, rho); });

        reportOpen_ = false;
        ToReport([&] { report_.End(); });

        if (!result_.lubricationMet) {
            sink_.Highlight(LubricationCondLabel);
            sink_.Highlight(LubricationCondText);
        }
        if (!result_.temperatureMet) {
            sink_.Highlight(LubricantTempLabel);
            sink_.Highlight(LubricantTempText);
        }
        if (!result_.clearanceMet) {
            sink_.Highlight(RelBearingClearanceLabel);
            sink_.Highlight(RelBearingClearanceText);
        }
    }

    InputSource& source_;
    ResultSink& sink_;
    ChartReader& charts_;
    ReportWriter& report_;
    ComputeResult result_;
    bool reportOpen_ = false;
};

} // namespace

ComputeResult Compute(InputSource& source, ResultSink& sink, ChartReader& charts, ReportWriter& report) {
    return Run(source, sink, charts, report).Execute();
}

} // namespace tarvisco
