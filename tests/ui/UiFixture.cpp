#include "UiFixture.h"

#include "AboutForm.h"
#include "Forms.h"
#include "MainForm.h"
#include "SettingsForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <fstream>
#include <random>

namespace tarvisco::test {

namespace fs = std::filesystem;

void CreateWindows() {
    MainForm = new TMainForm;
    SettingsForm = new TSettingsForm(MainForm);
    AboutForm = new TAboutForm(MainForm);
}

void DestroyWindows() {
    delete MainForm; // owns the settings and About windows
    MainForm = nullptr;
    SettingsForm = nullptr;
    AboutForm = nullptr;
}

ScopedFolder::ScopedFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("tarvisco-ui-" + std::to_string(random()) + std::to_string(::getpid()));
    fs::create_directories(path_);
    previous_ = fs::current_path();
    fs::current_path(path_);
}

ScopedFolder::~ScopedFolder() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void ScopedFolder::Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
}

void WriteFixtureData(const ScopedFolder& folder, const std::string& language) {
    folder.Write("Tarvisco.dax", R"(<?xml version="1.0" encoding="UTF-8"?>
<APPLICATION-DATA task="HYDRODYNAMIC-BEARING">
  <oils>
    <oil name="Light" viscosity="2e-5" density="850" temp="40"/>
    <oil name="Medium" viscosity="4.6e-5" density="858.75" temp="40" default=""/>
    <oil name="Incomplete" viscosity="3e-5" temp="40"/>
  </oils>
  <lubrication-means>
    <lubrication-mean name="Hole" identifier="O" default=""/>
    <lubrication-mean name="Groove" identifier="M"/>
  </lubrication-means>
  <tolerances>
    <zone name="H7" type="hole" gauge="30-50;50-80" lower="0;0" upper="25;30" default=""/>
    <zone name="f7" type="shaft" gauge="30-50;50-80" lower="-50;-60" upper="-25;-30" default=""/>
    <zone name="short" type="shaft" gauge="30-50;50-80" lower="-50" upper="-25"/>
  </tolerances>
  <roughnesses>
    <roughness name="N5" value="0.4"/>
    <roughness name="N6" value="0.8" default=""/>
  </roughnesses>
  <ranges>
    <range field="ShaftDiameterEdit" min="10" max="500"/>
    <range field="RevolutionsEdit" min="0" max="10000"/>
    <range field="RevPerMinEdit" min="0" max="100000"/>
  </ranges>
</APPLICATION-DATA>
)");
    folder.Write("Tarvisco.lnx", R"(<?xml version="1.0" encoding="UTF-8"?>
<dictionary>
  <entry value="APP_NAME"><english>Tarvisco</english><czech>Tarvisco</czech></entry>
  <entry value="Other"><english>Other</english><czech>Jiný</czech></entry>
  <entry value="Shaft Diameter"><english>Shaft Diameter</english><czech>Průměr hřídele</czech></entry>
  <entry value="Unknown"><english>Unknown</english><czech>Neznámý</czech></entry>
  <entry value="ERR:REPORT_NOT_READY"><english>No report yet</english><czech>Zatím žádná zpráva</czech></entry>
</dictionary>
)");
    folder.Write("Tarvisco.ini", "[tarvisco]\nLanguage=" + language + "\nReportDir=\n");
}

bool CopyShippedInstallation(const ScopedFolder& folder) {
    const fs::path data = TARVISCO_DATA_DIR;
    bool charts = false;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(data, error)) {
        if (!entry.is_regular_file()) continue;
        fs::copy_file(entry.path(), folder.Path() / entry.path().filename(), fs::copy_options::overwrite_existing);
        if (entry.path().extension() == ".egg") charts = true;
    }
    return charts && fs::exists(folder.Path() / "Tarvisco.dax") && fs::exists(folder.Path() / "example.ini");
}

ModalCloser::ModalCloser(Handler handler, QMessageBox::StandardButton answer)
    : handler_(std::move(handler)), answer_(answer) {
    connect(&timer_, &QTimer::timeout, this, &ModalCloser::Poll);
    timer_.start(10);
}

QStringList ModalCloser::Texts() const {
    QStringList texts;
    for (const Seen& seen : seen_) texts << seen.text;
    return texts;
}

void ModalCloser::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        const bool question = box->icon() == QMessageBox::Question;
        seen_.push_back({question ? "question" : "error", box->windowTitle(), box->text()});
        if (handler_ && handler_(box)) return;
        QAbstractButton* button = box->button(question ? answer_ : QMessageBox::Ok);
        if (!button) button = box->buttons().value(0);
        button->click();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        seen_.push_back({"dialog", dialog->windowTitle(), dialog->objectName()});
        if (handler_ && handler_(dialog)) return;
        dialog->reject();
    }
}

void Pump(int ms) { QTest::qWait(ms); }

} // namespace tarvisco::test
