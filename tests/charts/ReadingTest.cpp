// The shipped charts read back with the program's own loader and readings,
// against the solver's table that the same generator run wrote.
#include "EmpiricalGraph.h"
#include "Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace tarvisco;

namespace {

struct Row {
    double lambda, so, fpsi, qz, qpO, qpM;
};

// l/d name -> rows with rising lambda
std::map<std::string, std::vector<Row>> readTable() {
    std::map<std::string, std::vector<Row>> table;
    std::ifstream in(CHART_TABLE);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string name, cell;
        std::getline(s, name, ',');
        std::vector<double> v;
        while (std::getline(s, cell, ',')) v.push_back(std::stod(cell));
        if (v.size() >= 6) table[name].push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
    }
    return table;
}

// How a reading's error is measured: relative to the value, or as a share of an axis span.
enum class Scale { Logarithmic, Linear };

struct Chart {
    const char* file;
    double Row::*quantity;
    bool readsArgument; // lambda from So; the others give a value at lambda
    Scale scale;
    double span; // of the axis the reading lands on, for linear tolerances
};

const Chart charts[] = {
    {"bk466-fig7_3.egg", &Row::so, true, Scale::Linear, 1.0}, // lands on the lambda axis, 0..1
    {"bk467-fig7_4.egg", &Row::fpsi, false, Scale::Logarithmic, 0},
    {"bk467-fig7_5.egg", &Row::qz, false, Scale::Linear, 2.0}, // q_z: 0.01, as on a linear axis 0..2
    {"bk468-fig7_6.egg", &Row::qpO, false, Scale::Logarithmic, 0},
    {"bk468-fig7_7.egg", &Row::qpM, false, Scale::Logarithmic, 0},
};

void PrintTo(const Chart& chart, std::ostream* os) { *os << chart.file; }

class ShippedChart : public ::testing::TestWithParam<Chart> {
protected:
    void SetUp() override {
        table = readTable();
        ASSERT_GE(table.size(), 7u) << "table " << CHART_TABLE;
        graph.LoadFromFile(test::DataPath(GetParam().file).string());
        ASSERT_TRUE(graph.IsUsable()) << GetParam().file << " of the installation is not usable";
    }
    std::map<std::string, std::vector<Row>> table;
    TEmpiricalGraph graph;
};

} // namespace

TEST_P(ShippedChart, NamesOneCurvePerRatioOfTheTable) {
    std::set<std::string> names;
    for (int i = 0; i < graph.ComponentCount(); ++i) {
        const std::string name = graph.Component(i)->Name;
        EXPECT_TRUE(table.count(name)) << name;
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        std::size_t used = 0;
        std::stod(name, &used);
        EXPECT_EQ(used, name.size()) << name;
    }
    EXPECT_EQ(names.size(), table.size());
    for (const char* required : {"0.25", "0.5", "0.75", "1", "1.25", "1.5", "2"})
        EXPECT_TRUE(names.count(required)) << required;
}

TEST_P(ShippedChart, EveryCurveReadsBackTheSolverTable) {
    const Chart& c = GetParam();
    for (const auto& [name, rows] : table) {
        ASSERT_EQ(rows.size(), 60u) << name;
        for (const Row& r : rows) {
            const Reading reading =
                c.readsArgument ? graph.ReadArgument(name, r.*c.quantity) : graph.ReadValue(name, r.lambda);
            ASSERT_EQ(reading.status, ReadingStatus::Ok) << name << " at lambda " << r.lambda;
            const double expected = c.readsArgument ? r.lambda : r.*c.quantity;
            if (c.scale == Scale::Logarithmic)
                EXPECT_NEAR(reading.value / expected, 1.0, 0.01) << name << " at lambda " << r.lambda;
            else
                EXPECT_NEAR(reading.value, expected, 0.005 * c.span) << name << " at lambda " << r.lambda;
        }
    }
}

TEST_P(ShippedChart, NoCurveIsHiddenOnAnyScannedLine) {
    // Steps finer than one pixel, so every column (or row) inside each curve's range is scanned.
    const Chart& c = GetParam();
    const int steps = 2 * std::max(graph.Width(), graph.Height());
    for (const auto& [name, rows] : table) {
        const double first = c.readsArgument ? rows.front().so : rows.front().lambda;
        const double last = c.readsArgument ? rows.back().so : rows.back().lambda;
        for (int k = 0; k <= steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            const Reading r = c.readsArgument ? graph.ReadArgument(name, first * std::pow(last / first, t))
                                              : graph.ReadValue(name, first + (last - first) * t);
            ASSERT_EQ(r.status, ReadingStatus::Ok) << name << " step " << k;
        }
    }
}

TEST_P(ShippedChart, ReadsNothingOutsideTheCurves) {
    // Beyond the ends of a curve a reading finds no curve (legend and labels never match).
    const Chart& c = GetParam();
    for (const auto& [name, rows] : table) {
        const Reading below =
            c.readsArgument ? graph.ReadArgument(name, rows.front().so * 0.8) : graph.ReadValue(name, 0.005);
        const Reading above =
            c.readsArgument ? graph.ReadArgument(name, rows.back().so * 1.25) : graph.ReadValue(name, 0.995);
        EXPECT_EQ(below.status, ReadingStatus::CurveNotFound) << name;
        EXPECT_EQ(above.status, ReadingStatus::CurveNotFound) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Installation, ShippedChart, ::testing::ValuesIn(charts),
                         [](const ::testing::TestParamInfo<Chart>& info) {
                             std::string n = info.param.file;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });
