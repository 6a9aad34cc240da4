#include <QProgressBar>
#include <QTest>

#include "AboutForm.h"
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

// Watches the run: whether the main window was ever shown, and the progress
// bar's value at each of its paints.
class RunWatcher : public QObject {
public:
    RunWatcher() { qApp->installEventFilter(this); }
    ~RunWatcher() override { qApp->removeEventFilter(this); }
    bool mainShown = false;
    bool splashShown = false;
    std::vector<int> progress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == "MainForm") mainShown = true;
        if (event->type() == QEvent::Show && watched->objectName() == "SplashForm") splashShown = true;
        if (event->type() == QEvent::Paint && watched->objectName() == "ProgressBar")
            if (auto* bar = qobject_cast<QProgressBar*>(watched))
                if (progress.empty() || progress.back() != bar->value()) progress.push_back(bar->value());
        return false;
    }
};

class StartupTest : public ::testing::Test {
protected:
    int Run() {
        StartServices();
        const int code = RunSession();
        EXPECT_EQ(Configuration, nullptr); // the services are stopped on every path
        EXPECT_EQ(MainForm, nullptr);
        return code;
    }
    ScopedFolder folder;
    RunWatcher watcher;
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
    EXPECT_TRUE(watcher.splashShown); // the charts are still loaded behind the splash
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
