// Takes the pictures of the analysis window after a calculation of a shipped
// example, one per tab. Run inside a folder holding the installation:
//   analysis_screens <out-folder> <prefix> [example.ini [tab ...]]
// tabs: operating, charts, film, speed, load, clearance, limits (default: all), and
// clearance-selector: the film tab at the clearance in view, the selector above the tabs;
// coefficients: the speed study's stiffness and damping of the film over speed;
// map: the design map around the design, a point picked beside it.
#include <QDir>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include "AboutForm.h"
#include "AnalysisForm.h"
#include "Common.h"
#include "DesignMapTab.h"
#include "EmpiricalGraph.h"
#include "Forms.h"
#include "MainForm.h"
#include "Numbers.h"
#include "Services.h"
#include "SettingsForm.h"
#include "Startup.h"

using namespace tarvisco;

namespace {

void Settle(int ms = 300) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Save(QWidget* window, const QString& file) {
    window->raise();
    window->activateWindow();
    Settle();
    QPixmap picture;
    QScreen* screen = window->screen();
    if (QGuiApplication::platformName() == "xcb" && screen)
        picture = screen->grabWindow(window->winId());
    else
        picture = window->grab();
    picture.save(file);
}

} // namespace

int main(int argc, char** argv) {
    StartServices();
    TApplication application(argc, argv);
    SetRegionalFormatsFromSystem();
    const QString out = argc > 1 ? argv[1] : ".";
    const QString prefix = argc > 2 ? argv[2] : "analysis";
    QDir().mkpath(out);
    if (!LoadEmpiricalGraphs(nullptr)) return 1;
    QStringList tabs;
    for (int i = 4; i < argc; ++i) tabs << argv[i];
    if (tabs.isEmpty()) tabs = {"operating", "charts", "film", "speed", "load", "clearance", "limits"};

    MainForm = new TMainForm;
    SettingsForm = new TSettingsForm(MainForm);
    AboutForm = new TAboutForm(MainForm);
    QSettings example(argc > 3 ? argv[3] : "example.ini", QSettings::IniFormat);
    example.beginGroup("input");
    for (const QString& key : example.childKeys()) {
        if (auto* edit = MainForm->findChild<QLineEdit*>(key)) edit->setText(example.value(key).toString());
        if (auto* combo = MainForm->findChild<QComboBox*>(key)) combo->setCurrentText(example.value(key).toString());
    }
    MainForm->show();
    Settle();
    MainForm->ComputeButton->click();
    TAnalysisForm* analysis = MainForm->Analysis();
    analysis->ShowAnalysis();
    analysis->resize(1100, 800);
    if (!analysis->WaitShown(120000)) return 2;
    Settle();
    for (const QString& tab : tabs) {
        if (tab == "operating") analysis->Tabs->setCurrentIndex(0);
        if (tab == "charts") {
            analysis->Tabs->setCurrentIndex(1);
            analysis->ChartTabs->setCurrentIndex(1);
        }
        if (tab == "film" || tab == "clearance-selector") analysis->Tabs->setCurrentIndex(2);
        if (tab == "speed" || tab == "load" || tab == "coefficients") {
            analysis->Tabs->setCurrentIndex(3);
            analysis->StudyTabs->setCurrentIndex(tab == "speed" ? 0 : tab == "load" ? 1 : 2);
            if (!analysis->WaitShown(120000)) return 2; // the coefficients are computed when first shown
        }
        if (tab == "clearance") analysis->Tabs->setCurrentIndex(4);
        if (tab == "limits") analysis->Tabs->setCurrentIndex(5);
        if (tab == "map") {
            TDesignMapTab* map = analysis->DesignMapTab;
            analysis->Tabs->setCurrentWidget(map);
            if (!map->WaitShown(600000) || !map->Map() || !map->Map()->design) return 2;
            const auto [x, y] = *map->Map()->design;
            map->Pick(x * 1.25, y * 0.9);
            // the pointer over the map: its values read out beside the buttons
            QWidget* canvas = map->MapView->CanvasWidget();
            const auto frames = map->MapView->Figure().frames(QRectF(canvas->rect()));
            if (!frames.empty()) {
                const QPointF at = frames[0].frame.center() + QPointF(frames[0].frame.width() / 5, 0);
                QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(canvas, &move);
            }
        }
        Settle();
        Save(analysis, out + "/" + prefix + "-" + tab + ".png");
    }
    delete MainForm;
    FreeEmpiricalGraphs();
    StopServices();
    return 0;
}
