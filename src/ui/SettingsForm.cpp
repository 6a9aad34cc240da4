#include "SettingsForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <filesystem>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Common.h"
#include "Connect.h"
#include "InstallationContext.h"
#include "Pdf.h"
#include "Services.h"

namespace tarvisco {

bool ReportOnCompute(const Installation& installation) { return installation.Setting(ReportOnComputeSetting) == "1"; }

TSettingsForm::TSettingsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SettingsForm");
    CreateControls();
    CreateLayout();
    SetKeyboardOrder();
    ConnectSignals();
    FormCreate();
}

void TSettingsForm::CreateControls() {
    LanguageComboLabel = new QLabel(this);
    LanguageComboLabel->setObjectName("LanguageComboLabel");
    LanguageCombo = new QComboBox(this);
    LanguageCombo->setObjectName("LanguageCombo");
    // A pick-list of the dictionary's languages.
    LanguageCombo->setEditable(false);
    LanguageCombo->setMinimumWidth(256);
    LanguageComboLabel->setBuddy(LanguageCombo);
    LanguageNote = new QLabel(this);
    LanguageNote->setObjectName("LanguageNote");
    ReportDirEditLabel = new QLabel(this);
    ReportDirEditLabel->setObjectName("ReportDirEditLabel");
    ReportDirEdit = new QLineEdit(this);
    ReportDirEdit->setObjectName("ReportDirEdit");
    ReportDirEdit->setMinimumWidth(336);
    ReportDirEditLabel->setBuddy(ReportDirEdit);
    ReportDirButton = new QPushButton("...", this);
    ReportDirButton->setObjectName("ReportDirButton");
    ReportDirButton->setFixedWidth(30);
    DelReportsButton = new QPushButton(this);
    DelReportsButton->setObjectName("DelReportsButton");
    DelReportsButton->setMinimumWidth(122);
    AlsoWritePdfCheck = new QCheckBox(this);
    AlsoWritePdfCheck->setObjectName("AlsoWritePdfCheck");
    ReportOnComputeCheck = new QCheckBox(this);
    ReportOnComputeCheck->setObjectName("ReportOnComputeCheck");
    // Buttons of our own roles rather than standard ones: those would take the
    // toolkit's texts and, in some desktops, icons.
    ButtonBox = new QDialogButtonBox(Qt::Horizontal, this);
    ButtonBox->setObjectName("ButtonBox");
    OkButton = ButtonBox->addButton(QString(), QDialogButtonBox::AcceptRole);
    OkButton->setObjectName("OkButton");
    OkButton->setMinimumWidth(75);
    CancelButton = ButtonBox->addButton(QString(), QDialogButtonBox::RejectRole);
    CancelButton->setObjectName("CancelButton");
    CancelButton->setMinimumWidth(75);
    // Enter confirms wherever the focus is; no other button takes it over.
    for (QPushButton* button : {ReportDirButton, DelReportsButton, OkButton, CancelButton})
        button->setAutoDefault(false);
    OkButton->setDefault(true);
}

void TSettingsForm::CreateLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 13, 14, 12);
    layout->setSpacing(3);
    layout->addWidget(LanguageComboLabel);
    layout->addWidget(LanguageCombo, 0, Qt::AlignLeft);
    layout->addWidget(LanguageNote);
    layout->addSpacing(30);
    layout->addWidget(ReportDirEditLabel);
    auto* folder = new QHBoxLayout;
    folder->setSpacing(4);
    folder->addWidget(ReportDirEdit, 1);
    folder->addWidget(ReportDirButton);
    layout->addLayout(folder);
    layout->addSpacing(6);
    auto* deletion = new QHBoxLayout;
    deletion->addStretch();
    deletion->addWidget(DelReportsButton);
    deletion->addSpacing(34);
    layout->addLayout(deletion);
    layout->addSpacing(6);
    layout->addWidget(AlsoWritePdfCheck);
    layout->addWidget(ReportOnComputeCheck);
    layout->addStretch(1);
    layout->addSpacing(40);
    ButtonBox->layout()->setSpacing(4);
    layout->addWidget(ButtonBox);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumSize(400, 237);
}

void TSettingsForm::SetKeyboardOrder() {
    setTabOrder(OkButton, ReportDirEdit);
    setTabOrder(ReportDirEdit, ReportDirButton);
    setTabOrder(ReportDirButton, LanguageCombo);
    setTabOrder(LanguageCombo, CancelButton);
    setTabOrder(CancelButton, DelReportsButton);
    setTabOrder(DelReportsButton, AlsoWritePdfCheck);
    setTabOrder(AlsoWritePdfCheck, ReportOnComputeCheck);
}

void TSettingsForm::ConnectSignals() {
    ConnectOrThrow(ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept, "accept");
    ConnectOrThrow(ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject, "reject");
    ConnectOrThrow(ReportDirButton, &QPushButton::clicked, this, &TSettingsForm::ReportDirButtonClicked,
                   "ReportDirButtonClicked");
    ConnectOrThrow(DelReportsButton, &QPushButton::clicked, this, &TSettingsForm::DelReportsButtonClicked,
                   "DelReportsButtonClicked");
}

void TSettingsForm::ReportDirButtonClicked() {
    Guarded(this, [this] { ReportDirButtonClick(); });
}
void TSettingsForm::DelReportsButtonClicked() {
    Guarded(this, [this] { DelReportsButtonClick(); });
}

void TSettingsForm::FormCreate() {
    setWindowTitle(UiText("CAPT:SETTINGS"));
    LanguageComboLabel->setText(UiText("Language"));
    ReportDirEditLabel->setText(UiText("Calculation Report Folder"));
    DelReportsButton->setText(UiText("Delete old reports"));
    AlsoWritePdfCheck->setText(UiText("Also write PDF"));
    ReportOnComputeCheck->setText(
        UiText("Write a report on every Compute (else only when the report button is pressed)"));
    OkButton->setText(UiText("OK"));
    CancelButton->setText(UiText("Cancel"));
    LanguageCombo->clear();
    // Each language by its own name, as its speakers look for it; the setting keeps the key.
    const std::string dictionary = CurrentInstallation().File(DictionaryFileName).string();
    if (Translator)
        if (auto languages = Translator->GetLanguages())
            for (const std::string& language : *languages) {
                const std::string own = TTranslator(dictionary, language).Translate("LANGUAGE_NAME");
                LanguageCombo->addItem(Qs(own == "LANGUAGE_NAME" ? language : own), Qs(language));
            }
    LanguageNote->setText(UiText("The language applies from the next start") + ".");
}

void TSettingsForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TSettingsForm::FormShow() {
    // The language in force since start-up, even after another one was confirmed.
    const int index = Translator ? LanguageCombo->findData(Qs(Translator->GetLanguage())) : -1;
    LanguageCombo->setCurrentIndex(index >= 0 ? index : LanguageCombo->findData(QStringLiteral("english")));
    ReportDirEdit->setText(Configuration ? Qs(Configuration->GetValue("ReportDir")) : QString());
    AlsoWritePdfCheck->setChecked(tarvisco::AlsoWritePdf(CurrentInstallation(), FindGhostscript().has_value()));
    ReportOnComputeCheck->setChecked(tarvisco::ReportOnCompute(CurrentInstallation()));
}

QString TSettingsForm::Language() const {
    const QVariant key = LanguageCombo->currentData();
    if (key.isValid()) return key.toString();
    // No dictionary, no list: confirming must not empty the setting.
    return Translator ? Qs(Translator->GetLanguage()) : QString();
}

void TSettingsForm::ReportDirButtonClick() {
    const QString start = ReportFolder().isEmpty() ? QCoreApplication::applicationDirPath() : ReportFolder();
    const QString folder = QFileDialog::getExistingDirectory(this, UiText("CAPT:SELECT_REPORT_DIR") + "...", start);
    if (!folder.isEmpty()) ReportDirEdit->setText(QDir::toNativeSeparators(folder));
}

void TSettingsForm::DelReportsButtonClick() {
    // The folder typed now, not the stored one.
    const QString folder = ResolvedFolder(ReportFolder());
    const QStringList reports = OldReports(folder, keep_);
    const QString where = QDir::toNativeSeparators(folder);
    if (reports.isEmpty()) {
        QMessageBox::information(this, UiText("APP_NAME"),
                                 UiText("There are no old calculation reports in") + " " + where);
        return;
    }
    if (!AskYesNo(this, UiText("APP_NAME"),
                  UiText("Do you really want to delete all old calculation reports") + "?\n\n" + where + "\n" +
                      UiText("Reports to delete") + ": " + QString::number(reports.size())))
        return;
    const int deleted = DeleteReports(folder, keep_);
    QMessageBox::information(this, UiText("APP_NAME"),
                             UiText("Reports deleted") + ": " + QString::number(deleted) + " / " +
                                 QString::number(reports.size()) + "\n" + where);
}

QString TSettingsForm::ResolvedFolder(const QString& folder) {
    const Installation installation = CurrentInstallation();
    std::filesystem::path path;
    if (!folder.isEmpty())
        path = installation.File(folder.toStdString());
    else if (!installation.folder.empty())
        path = installation.folder;
    else
        path = std::filesystem::current_path();
    return QDir::cleanPath(QFileInfo(Qs(path.string())).absoluteFilePath());
}

QStringList TSettingsForm::OldReports(const QString& folder, const QString& keep) {
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Files only, never through a link: what a link points to was not written here.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive | QDir::NoSymLinks);
    dir.setNameFilters({QStringLiteral("report-*.ps"), QStringLiteral("report-*.pdf")});
    // Only the names the program gives its reports: a "report-notes.ps" of the user's stays.
    static const QRegularExpression written(QStringLiteral("^report-\\d{8}-\\d{6}(-\\d+)?\\.(ps|pdf)$"));
    // The report of the results on screen, and its PDF, stay.
    const QString keptBase = keep.isEmpty() ? QString() : QFileInfo(keep).absoluteFilePath().chopped(3);
    QStringList reports;
    for (const QString& name : dir.entryList()) {
        if (!written.match(name).hasMatch()) continue;
        const QString path = QFileInfo(dir.filePath(name)).absoluteFilePath();
        if (!keptBase.isEmpty() && (path == keptBase + ".ps" || path == keptBase + ".pdf")) continue;
        reports << path;
    }
    return reports;
}

int TSettingsForm::DeleteReports(const QString& folder, const QString& keep) {
    int deleted = 0;
    for (const QString& path : OldReports(folder, keep))
        if (QFile::remove(path)) ++deleted; // what could not be deleted is counted out in the message
    return deleted;
}

void TSettingsForm::accept() {
    const QString typed = ReportFolder().trimmed();
    if (!typed.isEmpty()) {
        const QString folder = ResolvedFolder(typed);
        if (!QFileInfo(folder).isDir()) {
            QMessageBox box(QMessageBox::Question, UiText("APP_NAME"),
                            UiText("The report folder does not exist") + ": " + QDir::toNativeSeparators(folder) +
                                "\n\n" + UiText("Create it") + "?",
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
            box.button(QMessageBox::Yes)->setText(UiText("Create"));
            box.button(QMessageBox::No)->setText(UiText("Keep as typed"));
            box.button(QMessageBox::Cancel)->setText(UiText("Cancel"));
            box.setDefaultButton(QMessageBox::Yes);
            const int answer = box.exec();
            if (answer == QMessageBox::Cancel) return;
            if (answer == QMessageBox::Yes && !QDir().mkpath(folder)) {
                ShowErrorBox(this, UiText("Error"),
                             UiText("The report folder could not be created") + ": " +
                                 QDir::toNativeSeparators(folder));
                return;
            }
        }
    }
    QDialog::accept();
}

} // namespace tarvisco
