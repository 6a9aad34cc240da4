#pragma once
#include <QApplication>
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

// Everything after the services and the application exist: the four windows,
// the splash with the chart loading, the event loop (or the chart error),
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
