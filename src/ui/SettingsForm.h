#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvisco {

// Language and report folder; deletes the program's old reports on request.
class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsForm(QWidget* parent = nullptr);

    void ReportDirButtonClick();
    void DelReportsButtonClick();
    // Deletes the program's reports ("report-*.ps") in folder (empty: the
    // current folder); other files stay. Returns how many were deleted.
    static int DeleteReports(const QString& folder);

    QLabel* LanguageComboLabel;
    QComboBox* LanguageCombo;
    QLabel* ReportDirEditLabel;
    QLineEdit* ReportDirEdit;
    QPushButton *ReportDirButton, *DelReportsButton, *OkButton, *CancelButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
};

} // namespace tarvisco
