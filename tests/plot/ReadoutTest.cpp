// What the pointer reads on a figure: the frames and scales a figure is drawn
// with, read back at known pixels.
#include <cmath>

#include <gtest/gtest.h>

#include "CliInput.h"
#include "Figures.h"
#include "Files.h"
#include "InstallationContext.h"

namespace tarvisco::figures {
namespace {

QString Key(const std::string& key) { return QString::fromStdString(key); }

DesignMap SmallMap() {
    DesignMap map;
    map.xTitle = "l [mm]";
    map.yTitle = "n [1/min]";
    map.yLogarithmic = true;
    map.x = {20, 60, 100};
    map.y = {10, 100, 1000};
    map.points.resize(9);
    for (DesignMapPoint& q : map.points) q.computed = true;
    map.design = std::pair(45.0, 764.0);
    return map;
}

// The frame's edges read the axes' ends; inside, a linear axis in proportion,
// a logarithmic one in ratio; the legend beside the frame reads nothing.
TEST(Readout, MapFrameReadsItsAxesAtKnownPixels) {
    const Figure figure = DesignMapFigure(SmallMap(), Key, '.');
    const QRectF area(0, 0, 1180, 800);
    ASSERT_TRUE(figure.frames);
    const std::vector<PlotFrame> frames = figure.frames(area);
    ASSERT_EQ(frames.size(), 1u);
    const QRectF f = frames[0].frame;
    ASSERT_TRUE(area.contains(f));
    EXPECT_LT(f.right(), area.right() - 300); // the legend keeps its own room
    const struct {
        double sx, sy; // share of the frame's width from the left, of its height from the bottom
        double x, y;
    } cases[] = {
        {0, 0, 20, 10}, {1, 1, 100, 1000}, {0.25, 0.5, 40, 100}, {0.5, 0.25, 60, std::sqrt(1000.0)},
    };
    for (const auto& c : cases) {
        const QPointF at(f.left() + c.sx * f.width(), f.bottom() - c.sy * f.height());
        const auto reading = ReadAt(figure, area, at);
        ASSERT_TRUE(reading) << c.sx << ", " << c.sy;
        EXPECT_NEAR(reading->x, c.x, 1e-9 * c.x);
        EXPECT_NEAR(reading->y, c.y, 1e-9 * c.y);
        EXPECT_EQ(reading->xTitle, "l [mm]");
        EXPECT_EQ(reading->yTitle, "n [1/min]");
        EXPECT_NEAR(reading->xStep, 80 / f.width(), 1e-12);
    }
    EXPECT_FALSE(ReadAt(figure, area, QPointF(area.right() - 100, area.center().y()))); // the legend
    EXPECT_FALSE(ReadAt(figure, area, QPointF(f.left() - 5, f.center().y())));          // the axis numbers
    EXPECT_FALSE(ReadAt(Figure{}, area, area.center()));                                // nothing drawn
}

// A figure of two plots reads each below its own frame.
TEST(Readout, StackedPlotsReadTheirOwnAxes) {
    Study study;
    study.over = Study::Over::Speed;
    for (int i = 0; i < 3; ++i) {
        StudyPoint p;
        p.value = 200.0 * (i + 1);
        p.converged = true;
        p.hMin_um = 5 + i;
        p.t_C = 50 + 10 * i;
        study.points.push_back(p);
    }
    const Figure figure = StudyFigure(study, Key, '.');
    const QRectF area(0, 0, 960, 640);
    const std::vector<PlotFrame> frames = figure.frames(area);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_LT(frames[0].frame.bottom(), frames[1].frame.top());
    const auto upper = ReadAt(figure, area, frames[0].frame.center());
    const auto lower = ReadAt(figure, area, frames[1].frame.center());
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->yTitle, "h_min [µm]");
    EXPECT_EQ(lower->yTitle, "t [°C]");
    EXPECT_EQ(upper->x, lower->x); // one speed axis for both
}

TEST(Readout, TextPutsEachUnitAfterItsValueWithTheDigitsAPixelIsWorth) {
    const struct {
        PointReading reading;
        char separator;
        const char* text;
    } cases[] = {
        {{"l [mm]", "n [1/min]", 45.2349, 763.94, 0.1, 4}, '.', "l = 45.2 mm,  n = 764 1/min"},
        {{"λ", "f/ψ", 0.65512, 3.7581, 0.001, 0.01}, ',', "λ = 0,655,  f/ψ = 3,76"},
        {{"ν [m²/s]", "t [°C]", 4.6e-5, -0.01, 1e-8, 0.1}, '.', "ν = 4.600e-05 m²/s,  t = 0.0 °C"},
        {{"Speed n [1/min]", "h_min [µm]", 1500, 12.5, 12, 0.02}, '.', "Speed n = 1500 1/min,  h_min = 12.50 µm"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadingText(c.reading, c.separator).toStdString(), c.text);
}

// A chart is a scaled picture: read at its reading's cross-hair, its own
// calibration gives back the values read there; and the view is pointed at it.
TEST(Readout, ChartPictureReadsItsCalibrationAtTheReading) {
    const OpenedInstallation shipped = OpenInstallation(test::DataDir());
    ChartSetReader charts(LoadChartSet(test::DataDir()));
    ASSERT_TRUE(charts.Usable());
    cli::IniInputSource source(cli::ReadInputFile(test::DataPath("example.ini")).Texts(), shipped.context);
    const BearingInputs inputs = ReadInputs(source, shipped.context).inputs;
    const BearingSolution solution = Solve(inputs, charts);
    const TEmpiricalGraph* graphs[5];
    for (int i = 0; i < 5; ++i) graphs[i] = charts.Graph(static_cast<Chart>(i));
    const std::vector<ChartMark> marks = ChartMarks(inputs, solution, charts, graphs);
    for (const Chart chart : {Chart::LambdaSo, Chart::LambdaFPsi}) {
        const ChartMark& mark = marks[static_cast<int>(chart)];
        ASSERT_TRUE(mark.located);
        const Figure figure = ChartFigure(*graphs[static_cast<int>(chart)], mark, Key, '.');
        ASSERT_TRUE(figure.focus);
        EXPECT_EQ(*figure.focus, QPointF(mark.column, mark.row));
        // drawn at half its size: the reading's pixel is half as far from the corner
        const QRectF area(QPointF(0, 0), QSizeF(figure.size) / 2);
        const auto reading = ReadAt(figure, area, *figure.focus / 2);
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->xTitle, "λ");
        EXPECT_NEAR(reading->x, mark.lambda, 3 * std::abs(reading->xStep));
        EXPECT_NEAR(reading->y, mark.value, 3 * std::abs(reading->yStep));
        EXPECT_FALSE(ReadAt(figure, area, QPointF(1, 1))); // the margin outside the calibrated axes
    }
}

} // namespace
} // namespace tarvisco::figures
