#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace tarvisco {

struct Installation;

// The setting "ReportOnCompute": "1" writes a report on every Compute; else
// (unset, "0") the report is written when the Report button asks for it.
inline constexpr const char* ReportOnComputeSetting = "ReportOnCompute";
bool ReportOnCompute(const Installation& installation);

// Language and report folder; deletes the program's old reports on request.
class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsForm(QWidget* parent = nullptr);

    // What the dialog holds now: the folder as typed, the language as chosen or typed.
    QString ReportFolder() const { return ReportDirEdit->text(); }
    // The dictionary's name of the chosen language; the one in force when there is nothing to choose from.
    QString Language() const;
    bool AlsoWritePdf() const { return AlsoWritePdfCheck->isChecked(); }
    bool ReportOnCompute() const { return ReportOnComputeCheck->isChecked(); }

    void ReportDirButtonClick();
    void DelReportsButtonClick();
    // Deletes the program's reports in folder (empty: the current folder):
    // files named as it names them, "report-yyyymmdd-hhnnss.ps" (or "-2.ps",
    // ...) and their PDFs; other files, folders and links stay. Returns how
    // many were deleted.
    static int DeleteReports(const QString& folder, const QString& keep = {});
    // The reports DeleteReports would delete.
    static QStringList OldReports(const QString& folder, const QString& keep = {});
    // The folder as the reports are written to it: a relative one within the installation.
    static QString ResolvedFolder(const QString& folder);
    // A report that deletion must leave alone: the report of the results shown.
    void KeepReport(const QString& path) { keep_ = path; }

    // OK: a report folder that does not exist is offered to be created.
    void accept() override;

    QLabel* LanguageComboLabel;
    QComboBox* LanguageCombo;
    QLabel* LanguageNote; // the change applies from the next start
    QLabel* ReportDirEditLabel;
    QLineEdit* ReportDirEdit;
    QPushButton *ReportDirButton, *DelReportsButton;
    QCheckBox* AlsoWritePdfCheck;
    QCheckBox* ReportOnComputeCheck;
    // OK confirms, Cancel (and Escape) cancels.
    QDialogButtonBox* ButtonBox;
    QPushButton *OkButton, *CancelButton;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    // What the buttons run: the handler above, an error in it shown in a box.
    void ReportDirButtonClicked();
    void DelReportsButtonClicked();

private:
    void CreateControls();
    void CreateLayout();
    void SetKeyboardOrder();
    void ConnectSignals();
    void FormCreate();
    void FormShow();

    QString keep_;
};

} // namespace tarvisco
