#include "Calculation.h"

#include <cmath>

#include "Numbers.h"

namespace tarvisco::cli {

namespace {

// Collects what the window would show.
class CollectingSink : public ResultSink {
public:
    void SetResultText(const std::string&, const std::string&) override {}
    void SetProblemText(const std::string&) override {}
    void ResetResultColors() override {}
    void Highlight(const std::string&) override {}
    void ShowError(const std::string&) override {}
    void SetReportFileName(const std::string&) override {}
};

} // namespace

CalculationRun RunCalculation(IniInputSource& source, ChartReader& charts, ReportWriter& report,
                              const Installation& installation, bool operatingTemperature,
                              const std::function<void(IniInputSource&)>& prepare) {
    CalculationRun run;
    const RangedValue speed = source.ConvertRevPerMin();
    if (!speed.value && (speed.rangeMalformed || !source.Marked().empty())) {
        run.result.stop = speed.rangeMalformed ? StopKind::RangeMalformed : StopKind::InputRejected;
        run.errorInput = controls::RevPerMinEdit;
        run.message = RejectedInputMessage(StopKind::InputRejected, controls::RevPerMinEdit, installation) + ": " +
                      RejectedInputReason(run.result.stop, controls::RevPerMinEdit,
                                          source.Text(controls::RevPerMinEdit), installation);
        return run;
    }
    if (prepare) prepare(source);

    // The operating temperature first, as the window's button does: the state
    // found goes into the inputs, and the calculation runs there.
    bool fromLaw = false;
    if (operatingTemperature) {
        const ReadOutcome read = ReadInputs(source, installation);
        source.ResetInputMarks();
        if (read.stop == StopKind::None) {
            run.operating = SolveOperatingTemperature(read.inputs, charts);
            if (run.operating->Converged()) {
                for (const auto& [component, text] : OperatingTemperatureTexts(*run.operating, installation))
                    source.SetText(component, text);
                fromLaw = run.operating->walther;
            }
        }
    }

    CollectingSink sink;
    run.result = Compute(source, sink, charts, report, installation, fromLaw);
    // No balance: the temperature criterion is not met, whatever the guess gave.
    if (run.operating) ShowNoOperatingTemperature(*run.operating, run.result, sink, installation);
    switch (run.result.stop) {
    case StopKind::None: break;
    case StopKind::InputRejected:
    case StopKind::RangeMalformed:
        run.errorInput = run.result.errorInput;
        run.message = run.result.stop == StopKind::InputRejected
                          ? run.result.errorMessage
                          : RejectedInputMessage(StopKind::InputRejected, run.result.errorInput, installation) + ": " +
                                run.result.errorMessage;
        // What was typed and what is permitted, for mending the file.
        *run.message += ": " + RejectedInputReason(run.result.stop, run.result.errorInput,
                                                   source.Text(run.result.errorInput), installation);
        break;
    case StopKind::Stopped:
    case StopKind::ChartMalformed: run.message = run.result.errorMessage; break;
    }
    return run;
}

const char* StopKindName(StopKind stop) {
    switch (stop) {
    case StopKind::None: return "none";
    case StopKind::InputRejected: return "input_rejected";
    case StopKind::RangeMalformed: return "range_malformed";
    case StopKind::Stopped: return "stopped";
    case StopKind::ChartMalformed: return "chart_malformed";
    }
    return "";
}

} // namespace tarvisco::cli
