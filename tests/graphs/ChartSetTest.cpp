#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EggFixture.h"
#include "EmpiricalGraph.h"
#include "TempDir.h"

using namespace tarvisco;
using namespace tarvisco::test;

namespace {

// Behaves like a progress bar: the position advances by the step and stops at
// the maximum.
class RecordingProgress : public ChartLoadProgress {
public:
    void SetRange(int minimum, int maximum, int step) override {
        ranges.push_back({minimum, maximum, step});
        position = minimum;
        this->maximum = maximum;
        this->step = step;
    }
    void StepAndRepaint() override {
        position = std::min(position + step, maximum);
        positions.push_back(position);
    }
    std::vector<std::vector<int>> ranges;
    std::vector<int> positions;
    int position = 0, maximum = 0, step = 0;
};

std::vector<TEmpiricalGraph*> Slots() {
    return {LambdaSoGraph.get(), LambdaFPsiGraph.get(), LambdaQzGraph.get(), LambdaQpOGraph.get(),
            LambdaQpMGraph.get()};
}

void WriteCharts(const TempDir& dir, int skip) {
    TestPicture p(4, 4);
    p.Column(1, 1, 2, Red);
    for (int i = 0; i < 5; ++i)
        if (i != skip)
            dir.write(ChartFileNames[i], Egg(IdentityMarkers() + Components({{"1", "#FF0000"}}) + BitmapElement(p),
                                             "name=\"chart " + std::to_string(i) + "\""));
}

} // namespace

TEST(ChartSetTest, FileNamesInSlotOrder) {
    const std::vector<std::string> names(ChartFileNames, ChartFileNames + 5);
    EXPECT_EQ(names, (std::vector<std::string>{"bk466-fig7_3.egg", "bk467-fig7_4.egg", "bk467-fig7_5.egg",
                                               "bk468-fig7_6.egg", "bk468-fig7_7.egg"}));
}

TEST(ChartSetTest, LoadsAllFiveFromTheCurrentFolderAndFreesThem) {
    TempDir dir(true);
    WriteCharts(dir, -1);
    RecordingProgress progress;
    EXPECT_TRUE(LoadEmpiricalGraphs(&progress));
    EXPECT_EQ(progress.ranges, (std::vector<std::vector<int>>{{0, 100, 20}}));
    EXPECT_EQ(progress.positions, (std::vector<int>{20, 40, 60, 80, 100}));
    const auto slots = Slots();
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(slots[i], nullptr);
        EXPECT_EQ(slots[i]->Name(), "chart " + std::to_string(i));
        EXPECT_EQ(slots[i]->Value("1", 1), 1.5);
    }
    FreeEmpiricalGraphs();
    for (auto* slot : Slots()) EXPECT_EQ(slot, nullptr);
    FreeEmpiricalGraphs(); // nothing left to free
}

TEST(ChartSetTest, AMissingFileFailsTheSetButEveryFileIsLoaded) {
    for (int missing = 0; missing < 5; ++missing) {
        SCOPED_TRACE(ChartFileNames[missing]);
        TempDir dir(true);
        WriteCharts(dir, missing);
        RecordingProgress progress;
        EXPECT_FALSE(LoadEmpiricalGraphs(&progress));
        EXPECT_EQ(progress.positions, (std::vector<int>{20, 40, 60, 80, 100}));
        const auto slots = Slots();
        for (int i = 0; i < 5; ++i) {
            ASSERT_NE(slots[i], nullptr);
            EXPECT_EQ(slots[i]->IsUsable(), i != missing);
        }
        FreeEmpiricalGraphs();
    }
    TempDir empty(true);
    EXPECT_FALSE(LoadEmpiricalGraphs(nullptr));
    for (auto* slot : Slots()) EXPECT_NE(slot, nullptr);
    FreeEmpiricalGraphs();
}
