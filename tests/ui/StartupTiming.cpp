// Measures the start-up of the desktop program: from process start to the main
// window's first expose, and how long the splash was up (when it was shown at
// all). Run inside an installation folder; prints one line of milliseconds and
// closes the window.
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "Services.h"
#include "Startup.h"

namespace {

// Milliseconds since the kernel started this process.
double SinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long start = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) start = std::stoull(field);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return (uptime - double(start) / double(sysconf(_SC_CLK_TCK))) * 1000.0;
}

class Watch : public QObject {
public:
    QElapsedTimer clock;
    double offset = 0, splashShown = -1, splashClosed = -1, mainShown = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QString name = watched->objectName();
        // The splash, when the charts take long enough to show it.
        if (name == "SplashFormWindow" && event->type() == QEvent::Expose && splashShown < 0) splashShown = Now();
        if (name == "SplashForm" && event->type() == QEvent::Hide && splashClosed < 0) splashClosed = Now();
        // The first expose reaches the window's platform window, named after the widget.
        if (name == "MainFormWindow" && event->type() == QEvent::Expose && mainShown < 0) {
            mainShown = Now();
            QTimer::singleShot(0, [] {
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window->objectName() == "MainForm") window->close();
            });
        }
        return false;
    }
    double Now() const { return offset + clock.nsecsElapsed() / 1e6; }
};

} // namespace

int main(int argc, char** argv) {
    Watch watch;
    watch.clock.start();
    watch.offset = SinceProcessStart();
    // In the program's own order: the charts load while the toolkit starts.
    tarvisco::StartServices();
    tarvisco::StartLoadingCharts();
    tarvisco::TApplication application(argc, argv);
    tarvisco::SetRegionalFormatsFromSystem();
    application.installEventFilter(&watch);
    const int code = tarvisco::RunSession();
    if (watch.splashShown < 0)
        std::printf("main window shown %.1f ms after process start; no splash\n", watch.mainShown);
    else
        std::printf("main window shown %.1f ms after process start; splash up for %.1f ms\n", watch.mainShown,
                    watch.splashClosed - watch.splashShown);
    return code;
}
