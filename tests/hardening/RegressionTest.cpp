// Inputs the fuzzers found, each with the fault it showed.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "EmpiricalGraph.h"
#include "Error.h"

namespace tarvisco {
namespace {

const std::string Fixtures = TARVISCO_FIXTURES;

// Markers that no axis can be fitted to (two on the same row under a spline
// axis): the error names the chart file, so the user knows which one is broken.
TEST(ChartRegression, AxisThatCannotBeFittedNamesTheFile) {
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
