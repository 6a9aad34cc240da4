// Inputs the fuzzers found, each with the fault it showed.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "EmpiricalGraph.h"
#include "Error.h"

namespace tarvisco {
namespace {

const std::string Fixtures = TARVISCO_FIXTURES;

// Disabled until the chart loader names its file when an axis cannot be
// fitted: LoadFromFile (src/graphs/EmpiricalGraph.cpp) calls BuildCalibrations
// outside the handler that adds the file name, so two horizontal markers on the
// same row under a spline axis raise "TNaturalCubicSpline.Fit(): arithmetic
// fault ..." and the error box does not say which of the five charts is broken.
TEST(ChartRegression, DISABLED_AxisThatCannotBeFittedNamesTheFile) {
    for (const char* name : {"spline-rows-equal.egg", "fit-fault-without-file-name.egg"}) {
        SCOPED_TRACE(name);
        const std::string path = Fixtures + "/graph_document/" + name;
        TEmpiricalGraph graph;
        try {
            graph.LoadFromFile(path);
            ADD_FAILURE() << "no error raised";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        EXPECT_FALSE(graph.IsUsable());
    }
}

} // namespace
} // namespace tarvisco
