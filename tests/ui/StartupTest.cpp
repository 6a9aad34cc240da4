#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "AboutForm.h"
#include "ChartLoading.h"
#include "EmpiricalGraph.h"
#include "Forms.h"
#include "MainForm.h"
#include "Services.h"
#include "Startup.h"
#include "UiFixture.h"

namespace tarvisco::test {
namespace {

namespace fs = std::filesystem;

const QString DataMessage = "Unable to load the application data...";
const QString ChartMessage =
    "Cannot load the necessary data for the computation from the application folder. Please, make sure that the "
    "installation is complete...";

bool AllChartsUsable() {
    for (const TEmpiricalGraph* graph : {LambdaSoGraph.get(), LambdaFPsiGraph.get(), LambdaQzGraph.get(),
                                         LambdaQpOGraph.get(), LambdaQpMGraph.get()})
        if (!graph || !graph->IsUsable()) return false;
    return true;
}

// Watches the run: whether the main window was ever shown (and whether the
// chart set was whole then), and the progress bar's value at each of its paints.
// A shown main window ends the event loop at once.
class RunWatcher : public QObject {
public:
    RunWatcher() { qApp->installEventFilter(this); }
    ~RunWatcher() override { qApp->removeEventFilter(this); }
    bool mainShown = false;
    bool chartsWholeWhenShown = false;
    bool splashShown = false;
    std::vector<int> progress;
    void Clear() {
        mainShown = chartsWholeWhenShown = splashShown = false;
        progress.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == "MainForm" && !mainShown) {
            mainShown = true;
            chartsWholeWhenShown = AllChartsUsable();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        if (event->type() == QEvent::Show && watched->objectName() == "SplashForm") splashShown = true;
        if (event->type() == QEvent::Paint && watched->objectName() == "ProgressBar")
            if (auto* bar = qobject_cast<QProgressBar*>(watched))
                if (progress.empty() || progress.back() != bar->value()) progress.push_back(bar->value());
        return false;
    }
};

class StartupTest : public ::testing::Test {
protected:
    ~StartupTest() override { SetSplashDelay(defaultDelay); }
    int Run() {
        StartServices();
        const int code = RunSession();
        EXPECT_EQ(Configuration, nullptr); // the services are stopped on every path
        EXPECT_EQ(MainForm, nullptr);
        return code;
    }
    ScopedFolder folder;
    RunWatcher watcher;
    const std::chrono::milliseconds defaultDelay = SetSplashDelay(std::chrono::milliseconds(200));
};

TEST_F(StartupTest, MissingDataDocumentAndChartShowBothMessagesDataFirst) {
    WriteFixtureData(folder);
    fs::remove(folder.Path() / "Tarvisco.dax");
    ModalCloser closer;
    EXPECT_NE(Run(), 0);
    ASSERT_EQ(closer.Boxes().size(), 2u) << closer.Texts().join(" | ").toStdString();
    EXPECT_EQ(closer.Boxes()[0].title, "Tarvisco - Startup Error");
    // Each names the folder looked in and the file that is missing.
    const QString folderName = QString::fromStdString(fs::canonical(folder.Path()).string());
    EXPECT_TRUE(closer.Boxes()[0].text.startsWith(DataMessage)) << closer.Boxes()[0].text.toStdString();
    EXPECT_TRUE(closer.Boxes()[0].text.contains(folderName)) << closer.Boxes()[0].text.toStdString();
    EXPECT_TRUE(closer.Boxes()[0].text.contains("Tarvisco.dax")) << closer.Boxes()[0].text.toStdString();
    EXPECT_TRUE(closer.Boxes()[1].text.startsWith(ChartMessage)) << closer.Boxes()[1].text.toStdString();
    for (const char* chart : ChartFileNames) EXPECT_TRUE(closer.Boxes()[1].text.contains(chart)) << chart;
    EXPECT_FALSE(watcher.splashShown); // missing files load at once: nothing to wait for
    EXPECT_FALSE(watcher.mainShown);
}

TEST_F(StartupTest, MissingChartShowsTheChartMessageAndNeverTheMainWindow) {
    WriteFixtureData(folder);
    ModalCloser closer;
    EXPECT_NE(Run(), 0);
    EXPECT_TRUE(closer.Texts().last().startsWith(ChartMessage));
    EXPECT_FALSE(closer.Texts().first().startsWith(DataMessage));
    EXPECT_FALSE(watcher.mainShown);
}

TEST_F(StartupTest, SettingsThatCannotBeSavedAreReportedWithTheFileName) {
    WriteFixtureData(folder);
    fs::remove(folder.Path() / "Tarvisco.ini");
    fs::create_directory(folder.Path() / "Tarvisco.ini"); // cannot be replaced by a file
    ModalCloser closer;
    StartServices();
    Configuration->SetValue("ReportDir", "reports");
    RunSession();
    ASSERT_FALSE(closer.Boxes().empty());
    const QString last = closer.Boxes().back().text;
    EXPECT_TRUE(last.startsWith("ERR:SETTINGS_NOT_SAVED: ")) << last.toStdString();
    EXPECT_TRUE(last.endsWith("Tarvisco.ini")) << last.toStdString();
}

TEST_F(StartupTest, WithShippedChartsMissingDataDocumentEndsAfterLoadingWithoutTheEventLoop) {
    ASSERT_TRUE(CopyShippedInstallation(folder)) << "the shipped charts are missing";
    fs::remove(folder.Path() / "Tarvisco.dax");
    SetSplashDelay(std::chrono::milliseconds(-1)); // as when the loading takes long
    ModalCloser closer;
    StartServices();
    const int code = RunSession();
    ASSERT_EQ(closer.Boxes().size(), 1u) << closer.Texts().join(" | ").toStdString();
    EXPECT_TRUE(closer.Boxes()[0].text.startsWith(DataMessage)) << closer.Boxes()[0].text.toStdString();
    EXPECT_TRUE(closer.Boxes()[0].text.contains("Tarvisco.dax")) << closer.Boxes()[0].text.toStdString();
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(watcher.mainShown);
    // The bar stepped through each of the five charts.
    std::vector<int> steps;
    for (int value : watcher.progress)
        if (value > 0) steps.push_back(value);
    EXPECT_EQ(steps, (std::vector<int>{20, 40, 60, 80, 100}));
}

// Whether the splash appears or not, the main window comes with the whole chart
// set, so that nothing computes with charts still loading.
TEST_F(StartupTest, MainWindowAppearsOnlyWithEveryChartLoaded) {
    ASSERT_TRUE(CopyShippedInstallation(folder)) << "the shipped charts are missing";
    const struct {
        long long delay;
        bool splash;
    } cases[] = {{-1, true}, {60000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        watcher.Clear();
        SetSplashDelay(std::chrono::milliseconds(c.delay));
        ModalCloser closer;
        EXPECT_EQ(Run(), 0);
        EXPECT_TRUE(closer.Boxes().empty()) << closer.Texts().join(" | ").toStdString();
        EXPECT_TRUE(watcher.mainShown);
        EXPECT_TRUE(watcher.chartsWholeWhenShown);
        EXPECT_EQ(watcher.splashShown, c.splash);
        EXPECT_FALSE(AllChartsUsable()); // freed on the way out
    }
}

// A chart that is there but cannot be used stops the start as a missing one does.
TEST_F(StartupTest, UnusableChartIsReportedByNameAndTheMainWindowNeverAppears) {
    const struct {
        const char* what;
        void (*spoil)(const fs::path&);
    } cases[] = {
        {"missing", [](const fs::path& chart) { fs::remove(chart); }},
        {"truncated", [](const fs::path& chart) { fs::resize_file(chart, fs::file_size(chart) / 2); }},
        {"not a chart", [](const fs::path& chart) { std::ofstream(chart) << "<other/>"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(CopyShippedInstallation(folder)) << "the shipped charts are missing";
        c.spoil(folder.Path() / ChartFileNames[2]);
        watcher.Clear();
        ModalCloser closer;
        EXPECT_NE(Run(), 0);
        ASSERT_FALSE(closer.Boxes().empty());
        // The shipped dictionary translates the message: its last line names the one chart.
        EXPECT_EQ(closer.Boxes().back().kind, "error");
        const QString text = closer.Boxes().back().text;
        EXPECT_TRUE(text.section('\n', -1).startsWith(QString(ChartFileNames[2]) + " (")) << text.toStdString();
        for (int i : {0, 1, 3, 4}) EXPECT_FALSE(text.contains(ChartFileNames[i])) << text.toStdString();
        EXPECT_FALSE(watcher.mainShown);
    }
}

// The loading thread hands nothing over before Install, then every chart at once.
TEST(BackgroundChartLoadTest, ChartSetChangesOnlyOnInstall) {
    ScopedFolder folder;
    ASSERT_TRUE(CopyShippedInstallation(folder)) << "the shipped charts are missing";
    FreeEmpiricalGraphs();
    BackgroundChartLoad load(folder.Path());
    int seen = 0;
    while (!load.WaitFinished(std::chrono::milliseconds(0))) {
        const int read = load.WaitPast(seen, std::chrono::milliseconds(20));
        EXPECT_GE(read, seen);
        EXPECT_LE(read, BackgroundChartLoad::Charts);
        seen = read;
        EXPECT_EQ(LambdaSoGraph, nullptr);
    }
    EXPECT_EQ(load.WaitPast(seen, std::chrono::milliseconds(0)), BackgroundChartLoad::Charts);
    EXPECT_EQ(LambdaSoGraph, nullptr);
    EXPECT_TRUE(load.Install());
    EXPECT_TRUE(AllChartsUsable());
    FreeEmpiricalGraphs();
}

TEST(EventLoopTest, AnErrorEscapingAHandlerIsShownAndTheLoopGoesOn) {
    ModalCloser closer;
    QMetaObject::invokeMethod(
        qApp, [] { throw std::runtime_error("broken handler"); }, Qt::QueuedConnection);
    Pump(60);
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].kind, "error");
    EXPECT_EQ(closer.Boxes()[0].text, "broken handler");
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    Pump(20);
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace tarvisco::test
