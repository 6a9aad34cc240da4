#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "AboutForm.h"
#include "InputTable.h"
#include "Forms.h"
#include "MainForm.h"
#include "Services.h"
#include "SettingsForm.h"
#include "UiFixture.h"

namespace tarvisco::test {
namespace {

namespace fs = std::filesystem;

// Every text of the windows fits its control, with the shipped dictionary.
class LayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const fs::path dictionary = fs::path(TARVISCO_DATA_DIR) / "Tarvisco.lnx";
        ASSERT_TRUE(fs::exists(dictionary)) << "the shipped installation lacks " << dictionary;
        WriteFixtureData(folder, GetParam());
        fs::copy_file(dictionary, folder.Path() / "Tarvisco.lnx", fs::copy_options::overwrite_existing);
        StartServices();
        CreateWindows();
    }
    void TearDown() override {
        DestroyWindows();
        StopServices();
    }

    static void ExpectNothingClipped(QWidget* window) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
            EXPECT_GE(label->height(), label->fontMetrics().height()) << label->objectName().toStdString();
        }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || button->text().isEmpty()) continue;
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 8)
                << button->objectName().toStdString();
        }
        // Every entry of a list shows whole once the list is open.
        for (QComboBox* combo : window->findChildren<QComboBox*>()) {
            if (!combo->isVisible() || combo->isEditable()) continue;
            for (int i = 0; i < combo->count(); ++i)
                EXPECT_GE(std::max(combo->width(), combo->view()->minimumWidth()),
                          combo->view()->fontMetrics().horizontalAdvance(combo->itemText(i)) + 8)
                    << combo->objectName().toStdString() << ": " << combo->itemText(i).toStdString();
        }
        for (QGroupBox* box : window->findChildren<QGroupBox*>())
            EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->title()) + 16)
                << box->objectName().toStdString();
        window->hide();
    }

    ScopedFolder folder;
};

TEST_P(LayoutTest, MainWindowTextsFit) {
    // The longest texts the window shows: each result at its widest, and the
    // advice of every failed criterion, the Sommerfeld number's with its whirl,
    // with the two lines of a heat balance not found.
    const std::string mean = TranslateUI("mean");
    const std::string unmet = TranslateUI("unmet"), met = TranslateUI("met");
    const std::string close = "107.70 °C ≈ 108.00 °C ≥ 90 °C, " + TranslateUI("not complies");
    const std::string apart = "107.70 °C ≠ 60.00 °C, " + TranslateUI("not complies");
    const std::pair<const char*, std::string> results[] = {
        {controls::RelBearingClearanceText, "10.000 ‰ (" + mean + " 10.000 ‰)"},
        {controls::LubricationCondText, unmet.size() > met.size() ? unmet : met},
        {controls::OilVolumeText, "1234.5 l/min"},
        {controls::BearingWarmingText, "150.00 °C"},
        {controls::LossPowerText, "123456.78 W"},
        {controls::LubricantTempText, close.size() > apart.size() ? close : apart},
    };
    for (const auto& [name, text] : results) MainForm->SetResultText(name, text);
    std::string advice;
    for (const std::string& line :
         {TranslateUI("ADV:RELATIVE_CLEARANCE_COND_UNMET"),
          TranslateUI("ADV:SOMMERFELD_OUT_OF_RANGE") + ": So = 0.008; " + TranslateUI("ADV:LOW_SOMMERFELD_WHIRL"),
          TranslateUI("ADV:LUBRICATION_COND_UNMET"), TranslateUI("ADV:LUBRICANT_TEMP_COND_UNMET"),
          TranslateUI("ERR:NO_THERMAL_EQUILIBRIUM"), TranslateUI("ADV:NO_OPERATING_TEMPERATURE")})
        advice = AppendProblem(advice, line);
    MainForm->SetProblemText(advice);
    ExpectNothingClipped(MainForm);
    // A list's choice longer than its box is named whole when the box is pointed at.
    for (QWidget* box : {MainForm->BearingParameterBox, MainForm->LubricationParameterBox})
        for (QComboBox* combo : box->findChildren<QComboBox*>())
            EXPECT_EQ(combo->toolTip(), combo->currentText()) << combo->objectName().toStdString();
    // The advice reads whole, the picture above making room for it, and the window is no taller for it.
    MainForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    auto* adviceScroll = MainForm->findChild<QScrollArea*>("ProblemScroll");
    ASSERT_NE(adviceScroll, nullptr);
    EXPECT_EQ(adviceScroll->verticalScrollBar()->maximum(), 0)
        << MainForm->ProblemText->height() << " in " << adviceScroll->viewport()->height();
    EXPECT_LT(MainForm->DisplayImage->height(), MainForm->DisplayImage->sizeHint().height());
    EXPECT_LE(MainForm->DisplayPanel->geometry().bottom(), MainForm->centralWidget()->height());
    EXPECT_LE(MainForm->centralWidget()->height(), MainForm->CalculationPanel->minimumSizeHint().height());
}

TEST_P(LayoutTest, DialogTextsFit) {
    ExpectNothingClipped(SettingsForm);
    ExpectNothingClipped(AboutForm);
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutTest, ::testing::Values("english", "czech"));

} // namespace
} // namespace tarvisco::test
