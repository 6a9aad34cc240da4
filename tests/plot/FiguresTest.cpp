// The pictures of one calculation on the shipped example: the charts with
// their readings, and what export writes.
#include <QImage>
#include <QSvgRenderer>

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "ChartCopies.h"
#include "CliInput.h"
#include "EmpiricalGraph.h"
#include "Export.h"
#include "Files.h"
#include "InstallationContext.h"
#include "TempDir.h"

namespace tarvisco::figures {
namespace {

class ExampleFigures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(charts.Usable());
        cli::IniInputSource source(cli::ReadInputFile(test::DataPath("example.ini")).Texts(), shipped.context);
        const ReadOutcome read = ReadInputs(source, shipped.context);
        ASSERT_EQ(read.stop, StopKind::None);
        inputs = read.inputs;
        solution = Solve(inputs, charts);
        for (int i = 0; i < 5; ++i) graphs[i] = charts.Graph(static_cast<Chart>(i));
        marks = ChartMarks(inputs, solution, charts, graphs);
    }
    static QString Key(const std::string& key) { return QString::fromStdString(key); }

    OpenedInstallation shipped = OpenInstallation(test::DataDir());
    ChartCopies charts{test::DataDir()};
    BearingInputs inputs;
    BearingSolution solution;
    const TEmpiricalGraph* graphs[5] = {};
    std::vector<ChartMark> marks;
};

TEST_F(ExampleFigures, ChartPictureShowsOnlyTheCurveReadInItsOwnColour) {
    const ChartMark& mark = marks[static_cast<int>(Chart::LambdaFPsi)];
    const TEmpiricalGraph& graph = *graphs[static_cast<int>(Chart::LambdaFPsi)];
    const QImage image = ChartImage(graph, mark, Key, '.');
    ASSERT_EQ(image.size(), QSize(graph.Width(), graph.Height()));
    std::map<QRgb, std::string> curves;
    for (std::int32_t i = 0; i < graph.ComponentCount(); ++i) {
        const TPixelColor c = graph.Component(i)->Color;
        curves[qRgb(c.Red / 257, c.Green / 257, c.Blue / 257)] = graph.Component(i)->Name;
    }
    std::set<std::string> seen;
    for (int y = 0; y < image.height(); y += 1)
        for (int x = 0; x < image.width(); x += 1)
            if (const auto it = curves.find(image.pixel(x, y) | 0xFF000000u); it != curves.end())
                seen.insert(it->second);
    // the other curves are faded: only the one read keeps its exact colour
    EXPECT_EQ(seen, std::set<std::string>{mark.curve});
    // the reading's place is drawn over (the ring around the point)
    ASSERT_TRUE(mark.located);
    const QRgb ring = image.pixel(static_cast<int>(mark.column + 9), static_cast<int>(mark.row));
    EXPECT_GT(qRed(ring), 150);
    EXPECT_LT(qGreen(ring), 120);
}

TEST_F(ExampleFigures, ExportWritesReadablePngAndSvgAndSaysWhenItCannot) {
    const test::TempDir folder;
    const Figure figure = StudyFigure(SpeedStudy(inputs, charts, {0.5, 2, 8}), Key, '.');
    const QString png = QString::fromStdString(folder.file("study.png"));
    const QString svg = QString::fromStdString(folder.file("study.svg"));
    EXPECT_FALSE(SavePng(figure, png));
    EXPECT_FALSE(SaveSvg(figure, svg));
    const QImage read(png);
    EXPECT_EQ(read.size(), figure.size);
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(figure.size)));

    const QString nowhere = QString::fromStdString((folder.path() / "missing" / "x").string());
    EXPECT_TRUE(SavePng(figure, nowhere + ".png"));
    EXPECT_TRUE(SaveSvg(figure, nowhere + ".svg"));
}

TEST_F(ExampleFigures, WriteFiguresWritesEveryPictureOfTheCalculationTwice) {
    ASSERT_TRUE(LoadEmpiricalGraphs(test::DataDir(), nullptr));
    const test::TempDir folder;
    const Written written = WriteFigures(QString::fromStdString(folder.path().string()), inputs, Key, '.');
    ASSERT_FALSE(written.error) << written.error->toStdString();
    EXPECT_EQ(written.files.size(), 2u * (5 + 2 + 2));
    for (const QString& file : written.files) {
        if (file.endsWith(".png")) {
            EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
        } else {
            EXPECT_TRUE(QSvgRenderer(file).isValid()) << file.toStdString();
        }
    }
    EXPECT_TRUE(WriteFigures(QString::fromStdString((folder.path() / "missing").string()), inputs, Key, '.').error);
    FreeEmpiricalGraphs();
}

} // namespace
} // namespace tarvisco::figures
