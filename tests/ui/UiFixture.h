#pragma once
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace tarvisco::test {

// A temporary folder made the current folder; the old one comes back afterwards.
class ScopedFolder {
public:
    ScopedFolder();
    ~ScopedFolder();
    const std::filesystem::path& Path() const { return path_; }
    void Write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The small application data document and dictionary of these tests.
void WriteFixtureData(const ScopedFolder& folder, const std::string& language = "english");
// The main window with the settings and About windows it owns, as start-up creates them.
void CreateWindows();
void DestroyWindows();
// Copies the shipped installation; false when its charts are not there yet.
bool CopyShippedInstallation(const ScopedFolder& folder);

// Closes every modal box that appears while it lives, recording what it showed.
// A handler may act on a dialog before it is closed; returning true means the
// handler closed it itself.
class ModalCloser : public QObject {
public:
    struct Seen {
        QString kind; // "error", "question", "dialog"
        QString title;
        QString text;
    };
    using Handler = std::function<bool(QWidget*)>;

    explicit ModalCloser(Handler handler = nullptr, QMessageBox::StandardButton answer = QMessageBox::Ok);
    const std::vector<Seen>& Boxes() const { return seen_; }
    QStringList Texts() const;

private:
    void Poll();
    QTimer timer_;
    Handler handler_;
    QMessageBox::StandardButton answer_;
    std::vector<Seen> seen_;
};

// Processes events for a while (timers, focus changes, repaints).
void Pump(int ms = 30);

} // namespace tarvisco::test
