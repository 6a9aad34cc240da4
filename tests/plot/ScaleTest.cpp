// Scales, grid values and label placement of the shared drawing code.
#include <QImage>
#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

#include "Scale.h"
#include "XYPlot.h"

namespace tarvisco::plot {
namespace {

TEST(Ticks, LogarithmicDecadesAndTheirStepsWithinTheRange) {
    const Ticks t = LogTicks(0.2, 2000);
    EXPECT_EQ(t.major, (std::vector<double>{1, 10, 100, 1000}));
    ASSERT_FALSE(t.minor.empty());
    EXPECT_NEAR(t.minor.front(), 0.3, 1e-12); // 0.2 is the end, not a line inside
    EXPECT_NEAR(t.minor.back(), 900, 1e-9);
    EXPECT_EQ(t.minor.size(), 7u + 8 + 8 + 8); // 0.3..0.9, 2..9, 20..90, 200..900
    // an end on a decade is a labelled line
    EXPECT_EQ(LogTicks(0.001, 100).major.size(), 6u);
}

TEST(Ticks, LinearMinorLinesSkipTheMajorOnes) {
    const Ticks t = LinearTicks(0, 2, 0.2, 0.1);
    ASSERT_EQ(t.major.size(), 11u);
    EXPECT_NEAR(t.major.back(), 2, 1e-12);
    ASSERT_EQ(t.minor.size(), 10u);
    for (double v : t.minor) EXPECT_NEAR(std::abs(std::remainder(v, 0.2)), 0.1, 1e-9) << v;
}

TEST(Ticks, NiceRangesCoverTheDataInWholeSteps) {
    const struct {
        double low, high, wantLow, wantHigh, wantStep;
    } cases[] = {
        {0.3, 9.7, 0, 10, 2},  {12, 87, 0, 100, 20}, {-3.2, 4.1, -4, 5, 1},
        {5, 5, 4.4, 5.6, 0.2}, {0, 0, -1, 1, 0.5},   {0.0012, 0.0047, 0.001, 0.005, 0.0005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.low);
        const Range r = NiceRange(c.low, c.high);
        EXPECT_NEAR(r.low, c.wantLow, 1e-12);
        EXPECT_NEAR(r.high, c.wantHigh, 1e-12);
        EXPECT_NEAR(r.step, c.wantStep, 1e-12);
    }
    const Range d = DecadeRange(0.03, 4);
    EXPECT_NEAR(d.low, 0.01, 1e-15);
    EXPECT_NEAR(d.high, 10, 1e-12);
    // nothing to go by: a usable range, never NaN
    EXPECT_TRUE(std::isfinite(NiceRange(std::nan(""), 1).high));
    EXPECT_EQ(DecadeRange(-1, 5).low, 1);
}

TEST(Scale, MapsAndInvertsBothKinds) {
    const Scale lin{false, 10, 20, 100, 300}, log{true, 0.1, 1000, 500, 100};
    EXPECT_DOUBLE_EQ(lin.Map(15), 200);
    EXPECT_DOUBLE_EQ(log.Map(10), 300);
    for (double v : {0.1, 0.37, 5.0, 999.0}) EXPECT_NEAR(log.Inverse(log.Map(v)), v, v * 1e-12);
    EXPECT_NEAR(lin.Inverse(lin.Map(13.7)), 13.7, 1e-12);
}

TEST(Labels, SpreadApartMovesOnlyWhatCrowdsAndKeepsTheOrder) {
    EXPECT_EQ(SpreadApart({0, 20, 40}, 15), (std::vector<double>{0, 20, 40}));
    const std::vector<double> placed = SpreadApart({100, 101, 102, 200}, 15);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_NEAR(placed[1] - placed[0], 15, 1e-9);
    EXPECT_NEAR(placed[2] - placed[1], 15, 1e-9);
    EXPECT_NEAR((placed[0] + placed[1] + placed[2]) / 3, 101, 1e-9); // least squares: the centre stays
    EXPECT_EQ(placed[3], 200);
}

TEST(XYPlot, LimitLinesAndMarksAreAlwaysInsideTheFrame) {
    XYPlot p;
    p.series.push_back({"h", {{1, 5}, {2, 6}, {3, std::nan("")}, {4, 7}}});
    p.levels.push_back({Qt::Horizontal, 2.5, "limit"});    // below every point of the curve
    p.levels.push_back({Qt::Vertical, 6.0, "transition"}); // right of it
    p.marks.push_back({QPointF(0.5, 9), "op"});
    const PlotLayout l = p.Arrange(QRectF(0, 0, 800, 400));
    EXPECT_LE(l.y.low, 2.5);
    EXPECT_GE(l.y.high, 9);
    EXPECT_LE(l.x.low, 0.5);
    EXPECT_GE(l.x.high, 6);
    EXPECT_TRUE(QRectF(0, 0, 800, 400).contains(l.frame));
    // fixed ends are kept as given
    p.y.low = 0;
    p.y.high = 20;
    const PlotLayout fixed = p.Arrange(QRectF(0, 0, 800, 400));
    EXPECT_EQ(fixed.y.low, 0);
    EXPECT_EQ(fixed.y.high, 20);
    // drawing a series with a gap and nothing finite at all does not fail
    p.series.push_back({"empty", {{std::nan(""), std::nan("")}}});
    QImage image(800, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    p.Draw(painter, QRectF(0, 0, 800, 400));
}

} // namespace
} // namespace tarvisco::plot
