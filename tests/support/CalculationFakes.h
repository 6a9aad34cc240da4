#pragma once
// Stand-ins for the window, the chart set and the report, and a scratch data
// document: the one set of fakes the calculation's tests, benchmarks and fuzz
// programs share.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Compute.h"
#include "Services.h"
#include "TempDir.h"

namespace tarvisco::test {

// The window's edits and combo boxes as a map; absent names are no controls.
class FakeSource : public InputSource {
public:
    std::map<std::string, std::string> texts;
    std::vector<std::string> marked;
    int resets = 0;

    std::optional<std::string> Text(const std::string& component) override {
        const auto it = texts.find(component);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    void MarkInvalid(const std::string& component) override { marked.push_back(component); }
    void ResetInputMarks() override {
        ++resets;
        marked.clear();
    }
};

class FakeSink : public ResultSink {
public:
    std::map<std::string, std::string> texts;
    std::string problemText;
    std::vector<std::string> highlighted;
    std::vector<std::string> errors;
    std::optional<std::string> reportFileName;
    int colorResets = 0;

    void SetResultText(const std::string& control, const std::string& text) override { texts[control] = text; }
    void SetProblemText(const std::string& text) override { problemText = text; }
    void ResetResultColors() override {
        ++colorResets;
        highlighted.clear();
    }
    void Highlight(const std::string& control) override { highlighted.push_back(control); }
    void ShowError(const std::string& message) override { errors.push_back(message); }
    void SetReportFileName(const std::string& fileName) override { reportFileName = fileName; }
};

// Every chart has the same curves; each chart answers one fixed reading.
class FakeCharts : public ChartReader {
public:
    std::map<Chart, std::vector<std::optional<std::string>>> names;
    std::map<Chart, Reading> readings;
    struct Call {
        Chart chart;
        std::string component;
        double at;
    };
    std::vector<Call> calls;

    FakeCharts() {
        for (Chart chart : {Chart::LambdaSo, Chart::LambdaFPsi, Chart::LambdaQz, Chart::LambdaQpO, Chart::LambdaQpM})
            names[chart] = {"0.5", "0.75", "1"};
    }
    // The readings of the worked example: λ 0.55, f/ψ 3, q_z 0.12, q_p 0.08.
    static FakeCharts WorkedExample() {
        FakeCharts charts;
        charts.readings[Chart::LambdaSo] = {0.55, ReadingStatus::Ok};
        charts.readings[Chart::LambdaFPsi] = {3.0, ReadingStatus::Ok};
        charts.readings[Chart::LambdaQz] = {0.12, ReadingStatus::Ok};
        charts.readings[Chart::LambdaQpO] = {0.08, ReadingStatus::Ok};
        charts.readings[Chart::LambdaQpM] = {0.08, ReadingStatus::Ok};
        return charts;
    }

    const std::vector<std::optional<std::string>>& ComponentNames(Chart chart) override { return names[chart]; }
    Reading ReadValue(Chart chart, const std::string& component, double x) override {
        calls.push_back({chart, component, x});
        return readings[chart];
    }
    Reading ReadArgument(Chart chart, const std::string& component, double y) override {
        calls.push_back({chart, component, y});
        return readings[chart];
    }
};

// Records the report calls by name, with the texts the sections print from the
// inputs and the solution they were given; can fail at a named call.
class RecordingReport : public ReportWriter {
public:
    std::vector<std::string> calls;
    std::map<std::string, std::vector<std::string>> texts;
    BearingSolution solution; // as the last section received it
    std::string failAt;

    std::string Begin() override {
        Record("Begin");
        return "report-20261214-132836.ps";
    }
    std::string Path() override { return "reports/report-20261214-132836.ps"; }
    void End() override { Record("End"); }
    void Discard() override { Record("Discard"); }
    void Write(ReportSection section, const BearingInputs& inputs, const BearingSolution& written) override {
        solution = written;
        std::vector<std::string> words;
        if (section == ReportSection::InputValues)
            words = {inputs.lubricationMean, inputs.oilType, inputs.shaftRoughness, inputs.bearingRoughness};
        if (section == ReportSection::FilmThickness) words = {inputs.shaftRoughness, inputs.bearingRoughness};
        Record(SectionName(section), std::move(words));
    }
    void WriteAnalysis(const OperatingAnalysis&) override { Record("Analysis"); }

private:
    void Record(const std::string& name, std::vector<std::string> words = {}) {
        calls.push_back(name);
        texts[name] = std::move(words);
        if (name == failAt) throw std::runtime_error("disk full");
    }
};

// A sink and a report that keep nothing, for running the calculation where only
// its outcome matters.
class NullSink : public ResultSink {
public:
    void SetResultText(const std::string&, const std::string&) override {}
    void SetProblemText(const std::string&) override {}
    void ResetResultColors() override {}
    void Highlight(const std::string&) override {}
    void ShowError(const std::string& message) override { error = message; }
    void SetReportFileName(const std::string&) override {}
    std::string error; // the last error box's text
};

class NullReport : public ReportWriter {
public:
    std::string Begin() override { return "report.ps"; }
    std::string Path() override { return "report.ps"; }
    void End() override {}
    void Write(ReportSection, const BearingInputs&, const BearingSolution&) override {}
};

// The data of the worked example: roughness grades R_a 0.4 and 0.8, the fit
// H7/e8 around 80 mm, both lubrication means; ranges only where a test needs one.
inline const char* WorkedExampleData = R"(<?xml version="1.0" encoding="UTF-8"?>
<APPLICATION-DATA task="HYDRODYNAMIC-BEARING">
  <oils><oil name="Test oil" viscosity="3e-5" density="870" temp="40" default="yes"/></oils>
  <lubrication-means>
    <lubrication-mean name="Oil hole" identifier="O" default="yes"/>
    <lubrication-mean name="Axial groove" identifier="m"/>
    <lubrication-mean name="Broken" identifier="X"/>
  </lubrication-means>
  <tolerances>
    <zone name="H7" type="hole" gauge="30-50;50-80;80-120" lower="0;0;0" upper="25;46;54"/>
    <zone name="e8" type="shaft" gauge="30-50;50-80;80-120" lower="-89;-106;-126" upper="-50;-60;-72"/>
    <zone name="Short" type="hole" gauge="30-50;50-80" lower="0" upper="25;46"/>
    <zone name="Gap" type="hole" gauge="30-50;50-80" lower="0; " upper="25;46"/>
    <zone name="Zero" type="hole" gauge="0-5000" lower="0" upper="0"/>
  </tolerances>
  <roughnesses>
    <roughness name="N5" value="0.4"/>
    <roughness name="N6" value="0.8" default="yes"/>
    <roughness name="Smooth" value="0"/>
    <roughness name="Letters" value="abc"/>
  </roughnesses>
  <ranges>
    <range field="ExtLoadEdit" min="0" max="200000"/>
    <range field="BearingLengthEdit" min="1"/>
  </ranges>
</APPLICATION-DATA>
)";

// The inputs of the worked example as a user types them.
inline std::map<std::string, std::string> WorkedExampleInputs() {
    return {
        {"ShaftDiameterEdit", "80"},
        {"BearingLengthEdit", "60"},
        {"ShaftRoughnessCombo", "N5"},
        {"BearingRoughnessCombo", "N6"},
        {"HoleImpositionPrecisionCombo", "H7"},
        {"ShaftImpositionPrecisionCombo", "e8"},
        {"ExtLoadEdit", "8000"},
        {"RevolutionsEdit", "150"},
        {"RevPerMinEdit", ""},
        {"LubricationMeanCombo", "Oil hole"},
        {"InputPressureEdit", "200000"},
        {"InputTemperatureEdit", "40"},
        {"ExpectedOutputTemperatureEdit", "60"},
        {"OilTypeCombo", "Test oil"},
        {"ViscosityEdit", "3,0e-5"},
        {"DensityEdit", "870"},
        {"OilTempEdit", "40"},
    };
}

// A data document for the test's lifetime, as an installation of its own and,
// for the lookups that default to it, as the process-wide DataFeeder.
class ScopedData {
public:
    explicit ScopedData(const std::string& xml) {
        DataFeeder = std::make_unique<TDataFeeder>(dir_.write("Tarvisco.dax", xml));
        installation.data = DataFeeder.get();
    }
    ~ScopedData() { DataFeeder.reset(); }
    ScopedData(const ScopedData&) = delete;
    ScopedData& operator=(const ScopedData&) = delete;

    Installation installation;

private:
    TempDir dir_;
};

} // namespace tarvisco::test
