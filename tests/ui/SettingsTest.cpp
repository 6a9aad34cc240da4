#include <QCoreApplication>
#include <QFileDialog>
#include <QTest>
#include <fstream>
#include <functional>

#include "AboutForm.h"
#include "Common.h"
#include "Forms.h"
#include "MainForm.h"
#include "Services.h"
#include "SettingsForm.h"
#include "UiFixture.h"

namespace tarvisco::test {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFixtureData(folder);
        StartServices();
        CreateWindows();
    }
    void TearDown() override {
        DestroyWindows();
        StopServices();
    }
    ScopedFolder folder;
};

TEST_F(SettingsTest, ConfirmedLanguageAndFolderAreStoredButTheRunningTextsStay) {
    fs::create_directories(folder.Path() / "out");
    EXPECT_EQ(SettingsForm->LanguageCombo->count(), 2);
    EXPECT_EQ(SettingsForm->LanguageCombo->itemText(1), "czech");
    QString shownLanguage;
    ModalCloser closer([&](QWidget* dialog) {
        auto* settings = qobject_cast<TSettingsForm*>(dialog);
        if (!settings) return false;
        shownLanguage = settings->LanguageCombo->currentText();
        settings->LanguageCombo->setCurrentText("czech");
        settings->ReportDirEdit->setText("out");
        settings->OkButton->click();
        return true;
    });
    MainForm->SettingsAction->trigger();
    EXPECT_EQ(shownLanguage, "english");
    EXPECT_EQ(Configuration->GetValue("Language"), "czech");
    EXPECT_EQ(Configuration->GetValue("ReportDir"), "out");
    EXPECT_EQ(MainForm->EditLabel(MainForm->ShaftDiameterEdit)->text(), "Shaft Diameter d [mm]");
    EXPECT_EQ(MainForm->OilTypeCombo->itemText(0), "Other");

    // Shown again, the dialog offers the language in force since start-up.
    MainForm->SettingsAction->trigger();
    EXPECT_EQ(shownLanguage, "english");
    EXPECT_EQ(SettingsForm->ReportDirEdit->text(), "out");
}

TEST_F(SettingsTest, CancelLeavesTheStoredValues) {
    ModalCloser closer([](QWidget* dialog) {
        auto* settings = qobject_cast<TSettingsForm*>(dialog);
        if (!settings) return false;
        settings->ReportDirEdit->setText("typed");
        settings->CancelButton->click();
        return true;
    });
    MainForm->SettingsActionExecute();
    EXPECT_EQ(Configuration->GetValue("ReportDir"), "");
    EXPECT_FALSE(Configuration->Modified());
}

// Every way of closing the dialog: OK and Enter (through the default button,
// wherever the focus is) confirm, Cancel and Escape drop what was typed.
TEST_F(SettingsTest, EachWayOfClosingConfirmsOrDropsTheTypedFolder) {
    const struct {
        const char* way;
        std::function<void(TSettingsForm*)> close;
        bool confirms;
    } cases[] = {
        {"OK", [](TSettingsForm* s) { s->OkButton->click(); }, true},
        {"Cancel", [](TSettingsForm* s) { s->CancelButton->click(); }, false},
        {"Escape in the folder", [](TSettingsForm* s) { QTest::keyClick(s->ReportDirEdit, Qt::Key_Escape); }, false},
        {"Enter in the folder", [](TSettingsForm* s) { QTest::keyClick(s->ReportDirEdit, Qt::Key_Return); }, true},
        {"Enter on the language", [](TSettingsForm* s) { QTest::keyClick(s->LanguageCombo, Qt::Key_Enter); }, true},
        {"Space on Cancel", [](TSettingsForm* s) { QTest::keyClick(s->CancelButton, Qt::Key_Space); }, false},
    };
    fs::create_directories(folder.Path() / "typed");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        Configuration->SetValue("ReportDir", "stored");
        QWidget* focused = nullptr;
        ModalCloser closer([&](QWidget* dialog) {
            auto* settings = qobject_cast<TSettingsForm*>(dialog);
            if (!settings) return false;
            focused = settings->focusWidget();
            settings->ReportDirEdit->setText("typed");
            c.close(settings);
            return true;
        });
        MainForm->SettingsAction->trigger();
        ASSERT_EQ(closer.Boxes().size(), 1u);
        EXPECT_EQ(focused, SettingsForm->OkButton); // the dialog opens on its confirming button
        EXPECT_EQ(SettingsForm->result(), c.confirms ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(Configuration->GetValue("ReportDir"), c.confirms ? "typed" : "stored");
        EXPECT_FALSE(SettingsForm->isVisible());
    }
}

// The accessors give what the dialog holds at the moment: the stored values
// when shown, then what the user typed or chose, exactly as typed.
TEST_F(SettingsTest, AccessorsGiveWhatTheDialogHoldsNow) {
    Configuration->SetValue("ReportDir", "stored");
    const struct {
        const char* edit;
        std::function<void(TSettingsForm*)> change;
        QString folder;
        QString language;
    } cases[] = {
        {"nothing", [](TSettingsForm*) {}, "stored", "english"},
        {"folder typed", [](TSettingsForm* s) { s->ReportDirEdit->setText(" reports/new "); }, " reports/new ",
         "english"},
        {"folder emptied", [](TSettingsForm* s) { s->ReportDirEdit->clear(); }, "", "english"},
        {"language chosen", [](TSettingsForm* s) { s->LanguageCombo->setCurrentIndex(1); }, "stored", "czech"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        ModalCloser closer([&](QWidget* dialog) {
            auto* settings = qobject_cast<TSettingsForm*>(dialog);
            if (!settings) return false;
            c.change(settings);
            EXPECT_EQ(settings->ReportFolder(), c.folder);
            EXPECT_EQ(settings->Language(), c.language);
            settings->CancelButton->click();
            return true;
        });
        MainForm->SettingsAction->trigger();
        ASSERT_EQ(closer.Boxes().size(), 1u);
    }
}

TEST_F(SettingsTest, DeletingOldReportsRemovesOnlyTheProgramsReports) {
    const fs::path reports = folder.Path() / "typed";
    fs::create_directories(reports / "report-folder.ps");
    // Only the names the program gives its reports; "report-1.ps" and "report-notes.ps" are the user's.
    const char* files[] = {"report-20261215-101010.ps",
                           "report-20261215-101010-2.pdf",
                           "drawing.ps",
                           "report-notes.txt",
                           "old-report-1.ps",
                           "report-1.ps",
                           "report-notes.ps"};
    for (const char* name : files) std::ofstream(reports / name) << "%!PS\n";
    // A link named like a report leads elsewhere: neither it nor what it points to is the program's to delete.
    std::ofstream(folder.Path() / "elsewhere.ps") << "%!PS\n";
    fs::create_symlink(folder.Path() / "elsewhere.ps", reports / "report-20261215-111111.ps");
    std::ofstream(folder.Path() / "report-20261215-000000.ps") << "%!PS\n";

    // Answered No: nothing goes.
    SettingsForm->ReportDirEdit->setText(QString::fromStdString(reports.string()));
    {
        ModalCloser closer(nullptr, QMessageBox::No);
        SettingsForm->DelReportsButton->click();
        ASSERT_EQ(closer.Boxes().size(), 1u);
        EXPECT_EQ(closer.Boxes()[0].kind, "question");
        // It names the folder and how many reports would go.
        const QString text = closer.Boxes()[0].text;
        EXPECT_TRUE(text.startsWith("Do you really want to delete all old calculation reports?")) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromStdString(reports.string()))) << text.toStdString();
        EXPECT_TRUE(text.endsWith("Reports to delete: 2")) << text.toStdString();
    }
    EXPECT_TRUE(fs::exists(reports / "report-20261215-101010-2.pdf"));

    // Yes: the reports of the typed folder go, not those of the stored (current) one.
    {
        ModalCloser closer(nullptr, QMessageBox::Yes);
        SettingsForm->DelReportsButton->click();
        // Afterwards it says how many went.
        ASSERT_EQ(closer.Boxes().size(), 2u);
        EXPECT_TRUE(closer.Boxes()[1].text.startsWith("Reports deleted: 2 / 2"))
            << closer.Boxes()[1].text.toStdString();
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(reports)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"drawing.ps", "old-report-1.ps", "report-1.ps", "report-20261215-111111.ps",
                                        "report-folder.ps", "report-notes.ps", "report-notes.txt"}));
    EXPECT_TRUE(fs::is_symlink(reports / "report-20261215-111111.ps"));
    EXPECT_TRUE(fs::exists(folder.Path() / "elsewhere.ps"));
    EXPECT_TRUE(fs::exists(folder.Path() / "report-20261215-000000.ps"));

    // An empty folder text is the current folder.
    EXPECT_EQ(TSettingsForm::DeleteReports(""), 1);
    EXPECT_FALSE(fs::exists(folder.Path() / "report-20261215-000000.ps"));
    EXPECT_TRUE(fs::exists(folder.Path() / "Tarvisco.dax"));
}

// Reports are kept only when asked: by default Compute writes none, and the
// choice to write one on every Compute is stored only when confirmed.
TEST_F(SettingsTest, ReportOnEveryComputeIsOffUntilChosenAndConfirmed) {
    const auto confirm = [](bool check, bool ok) {
        bool shown = false;
        ModalCloser closer([&](QWidget* dialog) {
            auto* settings = qobject_cast<TSettingsForm*>(dialog);
            if (!settings) return false;
            shown = settings->ReportOnComputeCheck->isChecked();
            settings->ReportOnComputeCheck->setChecked(check);
            (ok ? settings->OkButton : settings->CancelButton)->click();
            return true;
        });
        MainForm->SettingsAction->trigger();
        return shown;
    };
    EXPECT_FALSE(ReportOnCompute(CurrentInstallation()));
    EXPECT_FALSE(confirm(true, false)); // cancelled: nothing stored
    EXPECT_EQ(Configuration->GetValue(ReportOnComputeSetting), "");
    EXPECT_FALSE(confirm(true, true));
    EXPECT_EQ(Configuration->GetValue(ReportOnComputeSetting), "1");
    EXPECT_TRUE(ReportOnCompute(CurrentInstallation()));
    EXPECT_TRUE(confirm(false, true));
    EXPECT_FALSE(ReportOnCompute(CurrentInstallation()));
    EXPECT_EQ(SettingsForm->ReportOnComputeCheck->text(),
              "Write a report on every Compute (else only when the report button is pressed)");
}

TEST_F(SettingsTest, FolderButtonStartsInTheProgramsFolderAndTakesTheChosenFolder) {
    const QString chosen = QString::fromStdString((folder.Path() / "chosen").string());
    fs::create_directories(folder.Path() / "chosen");
    QString startedIn, title;
    bool accept = false;
    ModalCloser closer([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files) return false;
        startedIn = files->directory().absolutePath();
        title = files->windowTitle();
        if (!accept) return false; // cancelled by the closer
        files->setDirectory(chosen);
        files->selectFile(chosen);
        QMetaObject::invokeMethod(files, "accept");
        return true;
    });
    SettingsForm->ReportDirEdit->clear();
    SettingsForm->ReportDirButton->click();
    EXPECT_EQ(startedIn, QDir(QCoreApplication::applicationDirPath()).absolutePath());
    EXPECT_EQ(title, "CAPT:SELECT_REPORT_DIR...");
    EXPECT_TRUE(SettingsForm->ReportDirEdit->text().isEmpty()); // cancelled: unchanged

    accept = true;
    SettingsForm->ReportDirEdit->setText(QString::fromStdString(folder.Path().string()));
    SettingsForm->ReportDirButton->click();
    EXPECT_EQ(startedIn, QString::fromStdString(folder.Path().string()));
    EXPECT_EQ(QDir(SettingsForm->ReportDirEdit->text()).absolutePath(), QDir(chosen).absolutePath());
}

TEST_F(SettingsTest, SettingsDialogKeyboardOrder) {
    QWidget* expected[] = {SettingsForm->OkButton,      SettingsForm->ReportDirEdit, SettingsForm->ReportDirButton,
                           SettingsForm->LanguageCombo, SettingsForm->CancelButton,  SettingsForm->DelReportsButton};
    for (size_t i = 0; i + 1 < std::size(expected); ++i) {
        // The combo box's own edit follows it in the chain; labels take no focus.
        QWidget* next = expected[i]->nextInFocusChain();
        while (expected[i]->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, expected[i + 1]) << next->objectName().toStdString();
    }
}

// The title picture follows the start-up language; the version line breaks after the version.
class TitlePictureTest : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(TitlePictureTest, AboutAndSplashShowThePictureOfTheLanguage) {
    ScopedFolder folder;
    WriteFixtureData(folder, GetParam().first);
    StartServices();
    AboutForm = new TAboutForm;
    auto* splash = new TSplashForm;
    EXPECT_EQ(AboutForm->AboutImage->PictureIndex(), GetParam().second);
    EXPECT_EQ(splash->SplashImage->PictureIndex(), GetParam().second);
    EXPECT_EQ(AboutForm->windowTitle(), "CAPT:INFORMATION");
    EXPECT_EQ(splash->SplashText->text(), "Please wait while the data are loaded...");
    EXPECT_EQ(VersionLine(), QString("Version ") + TarviscoVersion + QChar(13) + CreditLine);
    EXPECT_EQ(AboutForm->VersionText->text(),
              QString("Version ") + TarviscoVersion + "\n" + CreditLine + "\nMIT licence");
    delete splash;
    delete AboutForm;
    AboutForm = nullptr;
    StopServices();
}

INSTANTIATE_TEST_SUITE_P(Languages, TitlePictureTest,
                         ::testing::Values(std::pair{"czech", 1}, std::pair{"Czech", 1}, std::pair{"english", 0},
                                           std::pair{"", 0}));

} // namespace
} // namespace tarvisco::test
