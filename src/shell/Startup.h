#pragma once
#include <QApplication>
#include <chrono>
#include <filesystem>

namespace tarvisco {

// The application object: an error escaping an event handler is shown in an
// error box instead of ending the program.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The user's decimal separator and date and time formats, from the system locale.
void SetRegionalFormatsFromSystem();

// Starts reading the five charts of the services' folder on a thread of their
// own (once; RunSession starts it when nobody did). Discard waits for it and
// drops what it read.
void StartLoadingCharts();
void DiscardChartLoading();
// How long the session waits for the charts before it shows the splash; a
// negative delay shows the splash whatever the loading takes. Returns the one before.
std::chrono::milliseconds SetSplashDelay(std::chrono::milliseconds delay);

// Everything after the services and the application exist: the windows, the
// splash while the chart loading takes long, the event loop (or the chart error),
// freeing the charts and stopping the services. Returns the exit code.
// designFile: a design to open at start ("" for the inputs of the last use).
int RunSession(const QString& designFile = {});

// Where the program's installation data lies and where its settings go: the
// program's own installation, beside it or in ../share/tarvisco.
struct InstallationPlace;
InstallationPlace FindInstallationPlace(const char* argv0);

// A language that the dictionary does not have (or that finds none of its
// texts) would show raw keys: the translator then uses English.
void UseKnownLanguage(const std::filesystem::path& dictionary);

// The whole program: services, application, session.
int TarviscoMain(int argc, char** argv);

} // namespace tarvisco
