#include "SettingsForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Common.h"
#include "Services.h"

namespace tarvisco {

TSettingsForm::TSettingsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("SettingsForm");
    LanguageComboLabel = new QLabel(this);
    LanguageComboLabel->setObjectName("LanguageComboLabel");
    LanguageCombo = new QComboBox(this);
    LanguageCombo->setObjectName("LanguageCombo");
    LanguageCombo->setEditable(true);
    LanguageCombo->setInsertPolicy(QComboBox::NoInsert);
    LanguageCombo->setMinimumWidth(256);
    LanguageComboLabel->setBuddy(LanguageCombo);
    ReportDirEditLabel = new QLabel(this);
    ReportDirEditLabel->setObjectName("ReportDirEditLabel");
    ReportDirEdit = new QLineEdit(this);
    ReportDirEdit->setObjectName("ReportDirEdit");
    ReportDirEdit->setMinimumWidth(336);
    ReportDirEditLabel->setBuddy(ReportDirEdit);
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    ReportDirButton = button("ReportDirButton");
    ReportDirButton->setText("...");
    ReportDirButton->setFixedWidth(30);
    DelReportsButton = button("DelReportsButton");
    DelReportsButton->setMinimumWidth(122);
    OkButton = button("OkButton");
    OkButton->setDefault(true);
    OkButton->setMinimumWidth(75);
    CancelButton = button("CancelButton");
    CancelButton->setMinimumWidth(75);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 13, 14, 12);
    layout->setSpacing(3);
    layout->addWidget(LanguageComboLabel);
    layout->addWidget(LanguageCombo, 0, Qt::AlignLeft);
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
    layout->addStretch(1);
    layout->addSpacing(40);
    auto* closing = new QHBoxLayout;
    closing->setSpacing(4);
    closing->addStretch();
    closing->addWidget(OkButton);
    closing->addWidget(CancelButton);
    layout->addLayout(closing);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumSize(400, 237);

    setTabOrder(OkButton, ReportDirEdit);
    setTabOrder(ReportDirEdit, ReportDirButton);
    setTabOrder(ReportDirButton, LanguageCombo);
    setTabOrder(LanguageCombo, CancelButton);
    setTabOrder(CancelButton, DelReportsButton);

    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ReportDirButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { ReportDirButtonClick(); }); });
    connect(DelReportsButton, &QPushButton::clicked, this,
            [this] { Guarded(this, [this] { DelReportsButtonClick(); }); });
    FormCreate();
}

void TSettingsForm::FormCreate() {
    setWindowTitle(UiText("CAPT:SETTINGS"));
    LanguageComboLabel->setText(UiText("Language"));
    ReportDirEditLabel->setText(UiText("Calculation Report Folder"));
    DelReportsButton->setText(UiText("Delete old reports"));
    OkButton->setText(UiText("OK"));
    CancelButton->setText(UiText("Cancel"));
    LanguageCombo->clear();
    if (Translator)
        if (auto languages = Translator->GetLanguages())
            for (const std::string& language : *languages) LanguageCombo->addItem(Qs(language));
}

void TSettingsForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TSettingsForm::FormShow() {
    // The language in force since start-up, even after another one was confirmed.
    LanguageCombo->setCurrentText(Translator ? Qs(Translator->GetLanguage()) : QString());
    ReportDirEdit->setText(Configuration ? Qs(Configuration->GetValue("ReportDir")) : QString());
}

void TSettingsForm::ReportDirButtonClick() {
    const QString start = ReportDirEdit->text().isEmpty() ? QCoreApplication::applicationDirPath()
                                                          : ReportDirEdit->text();
    const QString folder =
        QFileDialog::getExistingDirectory(this, UiText("CAPT:SELECT_REPORT_DIR") + "...", start);
    if (!folder.isEmpty()) ReportDirEdit->setText(QDir::toNativeSeparators(folder));
}

void TSettingsForm::DelReportsButtonClick() {
    if (!AskYesNo(this, UiText("APP_NAME"), UiText("Do you really want to delete all old calculation reports") + "?"))
        return;
    // The folder typed now, not the stored one.
    DeleteReports(ReportDirEdit->text());
}

int TSettingsForm::DeleteReports(const QString& folder) {
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setNameFilters({QStringLiteral("report-*.ps")});
    dir.setFilter(dir.filter() | QDir::CaseSensitive);
    int deleted = 0;
    for (const QString& name : dir.entryList())
        if (QFile::remove(dir.filePath(name))) ++deleted; // failures are left in place silently
    return deleted;
}

} // namespace tarvisco
