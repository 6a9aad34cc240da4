// Takes the pictures of the window's messages: the status line after a
// rejected input, stale results after an edit, and the Czech window with its
// translated lists. Run inside a folder holding the installation:
// window_screens <out-folder>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include "AboutForm.h"
#include "Common.h"
#include "EmpiricalGraph.h"
#include "Forms.h"
#include "MainForm.h"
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
    QScreen* screen = window->screen();
    const QPixmap picture =
        QGuiApplication::platformName() == "xcb" && screen ? screen->grabWindow(window->winId()) : window->grab();
    picture.save(file);
}

void CreateWindows() {
    MainForm = new TMainForm;
    SettingsForm = new TSettingsForm(MainForm);
    AboutForm = new TAboutForm(MainForm);
}

void DestroyWindows() {
    delete MainForm;
    MainForm = nullptr;
    SettingsForm = nullptr;
    AboutForm = nullptr;
}

void TypeExample() {
    QSettings example("example.ini", QSettings::IniFormat);
    example.beginGroup("input");
    for (const QString& key : example.childKeys())
        if (auto* edit = MainForm->findChild<QLineEdit*>(key)) edit->setText(example.value(key).toString());
    MainForm->RevPerMinEdit->setText(
        QString::fromStdString(FormatGeneral(RadPerSecToRevPerMin(MainForm->RevolutionsEdit->text().toDouble()))));
}

// As the user types it: the edit's text and its change signal.
void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus(Qt::MouseFocusReason);
    edit->setText(text);
    emit edit->textEdited(text);
}

} // namespace

int main(int argc, char** argv) {
    StartServices();
    TApplication application(argc, argv);
    SetRegionalFormatsFromSystem();
    const QString out = argc > 1 ? argv[1] : ".";
    QDir().mkpath(out);
    if (!LoadEmpiricalGraphs(nullptr)) return 1;
    Configuration->SetValue("AlsoWritePdf", "0");

    // A shaft diameter of 0 mm: the status line says what is permitted.
    CreateWindows();
    TypeExample();
    MainForm->show();
    Settle();
    MainForm->ShaftDiameterEdit->setText("0");
    MainForm->ComputeButton->click();
    Save(MainForm, out + "/window-rejected-input.png");

    // Computed, then the load changed: the results are greyed and Compute is asked for.
    TypeExample();
    MainForm->ComputeButton->click();
    Type(MainForm->ExtLoadEdit, "20000");
    Save(MainForm, out + "/window-stale-results.png");
    DestroyWindows();

    // The Czech window: texts and the data document's lists in Czech.
    Translator = std::make_unique<TTranslator>(DictionaryFileName, "czech");
    CreateWindows();
    TypeExample();
    MainForm->show();
    Settle();
    MainForm->ComputeButton->click();
    Save(MainForm, out + "/window-czech.png");
    MainForm->LubricationMeanCombo->showPopup();
    Settle();
    if (QWidget* popup = QApplication::activePopupWidget()) {
        // The open list over the window, as the user sees it.
        QPixmap picture = MainForm->grab();
        QPainter painter(&picture);
        painter.drawPixmap(MainForm->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        painter.end();
        picture.save(out + "/window-czech-list.png");
    }
    MainForm->LubricationMeanCombo->hidePopup();
    DestroyWindows();
    FreeEmpiricalGraphs();
    StopServices();
    return 0;
}
