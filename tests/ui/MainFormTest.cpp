#include <QAbstractButton>
#include <QDesktopServices>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <fstream>

#include "AboutForm.h"
#include "Common.h"
#include "Compute.h"
#include "EmpiricalGraph.h"
#include "Forms.h"
#include "MainForm.h"
#include "Pdf.h"
#include "Services.h"
#include "SettingsForm.h"
#include "UiFixture.h"

namespace tarvisco::test {
namespace {

namespace fs = std::filesystem;

const QColor Marked(255, 76, 42);

// Receives what the desktop would be asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prepare();
        StartServices();
        CreateWindows();
        form = MainForm;
        // These tests follow the report each Compute writes; the report written on request has tests of its own.
        if (Configuration) Configuration->SetValue(ReportOnComputeSetting, "1");
    }
    void TearDown() override {
        DestroyWindows();
        FreeEmpiricalGraphs();
        StopServices();
    }
    virtual void Prepare() { WriteFixtureData(folder); }

    QLineEdit* Edit(const char* name) { return form->findChild<QLineEdit*>(name); }
    QComboBox* Combo(const char* name) { return form->findChild<QComboBox*>(name); }
    void TypeValidInputs() {
        const std::pair<const char*, const char*> inputs[] = {{"ShaftDiameterEdit", "60"},
                                                              {"BearingLengthEdit", "45"},
                                                              {"ExtLoadEdit", "10000"},
                                                              {"RevolutionsEdit", "80"},
                                                              {"InputPressureEdit", "200000"},
                                                              {"InputTemperatureEdit", "40"},
                                                              {"ExpectedOutputTemperatureEdit", "62"}};
        for (const auto& [name, text] : inputs) Edit(name)->setText(text);
    }
    bool IsMarked(QWidget* control) { return control->palette().color(QPalette::Base) == Marked; }
    int ReportFiles() {
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder.Path()))
            if (entry.path().filename().string().starts_with("report-")) ++count;
        return count;
    }
    void ShowActive() {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    void Leave(QWidget* to) {
        to->setFocus(Qt::TabFocusReason);
        Pump(20);
    }

    ScopedFolder folder;
    TMainForm* form = nullptr;
};

TEST_F(MainWindowTest, EveryControlCarriesItsComponentName) {
    const char* names[] = {"ToolBar",
                           "QuitButton",
                           "RestartButton",
                           "InfoButton",
                           "SettingsButton",
                           "DisplayPanel",
                           "DisplayImage",
                           "TaskNameText",
                           "ProblemIndicator",
                           "ProblemText",
                           "CalculationPanel",
                           "BearingParameterBox",
                           "LubricationParameterBox",
                           "ResultBox",
                           "ShaftDiameterEdit",
                           "BearingLengthEdit",
                           "ShaftRoughnessLabel",
                           "ShaftRoughnessCombo",
                           "BearingRoughnessLabel",
                           "BearingRoughnessCombo",
                           "ImpositionPrecisionLabel",
                           "HoleImpositionPrecisionCombo",
                           "ShaftImpositionPrecisionCombo",
                           "ExtLoadEdit",
                           "RevolutionsEdit",
                           "RevPerMinEdit",
                           "Bevel1",
                           "LubricationMeanComboLabel",
                           "LubricationMeanCombo",
                           "InputPressureEdit",
                           "InputTemperatureEdit",
                           "ExpectedOutputTemperatureEdit",
                           "OilTypeLabel",
                           "OilTypeCombo",
                           "ViscosityEdit",
                           "DensityEdit",
                           "OilTempEdit",
                           "ComputeButton",
                           "ReportButton",
                           "RelBearingClearanceLabel",
                           "LubricationCondLabel",
                           "OilVolumeLabel",
                           "BearingWarmingLabel",
                           "LossPowerLabel",
                           "LubricantTempLabel",
                           "RelBearingClearanceText",
                           "LubricationCondText",
                           "OilVolumeText",
                           "BearingWarmingText",
                           "LossPowerText",
                           "LubricantTempText",
                           "ResultIndicator",
                           "QuitAction",
                           "RestartAction",
                           "InfoAction",
                           "SettingsAction"};
    for (const char* name : names) EXPECT_NE(form->findChild<QObject*>(name), nullptr) << name;
    // The calculation's range records are keyed by the edits' names.
    for (const char* name : {"ShaftDiameterEdit", "RevPerMinEdit", "OilTempEdit"})
        EXPECT_TRUE(form->Text(name).has_value()) << name;
    EXPECT_FALSE(form->Text("ResultBox").has_value());
}

TEST_F(MainWindowTest, FreshWindowShowsTranslatedTextsAndPreselections) {
    // The design's file name (none yet), where the unsaved mark goes, and the program.
    EXPECT_EQ(form->windowTitle(), "Untitled[*] - Tarvisco");
    EXPECT_EQ(form->EditLabel(form->ShaftDiameterEdit)->text(), "Shaft Diameter d [mm]");
    // A key without translation shows itself, the unit suffix stays as it is.
    EXPECT_EQ(form->EditLabel(form->DensityEdit)->text(), QString::fromUtf8("Density [kg/m³]"));
    EXPECT_EQ(form->QuitButton->toolTip(), "HINT:QUIT_BUTTON");

    QStringList oils;
    for (int i = 0; i < form->OilTypeCombo->count(); ++i) oils << form->OilTypeCombo->itemText(i);
    EXPECT_EQ(oils, (QStringList{"Other", "Light", "Medium", "Incomplete"}));
    EXPECT_EQ(form->OilTypeCombo->currentText(), "Medium");
    // The preselected oil fills and locks its data, so the window can compute at once:
    // the viscosity shown in mm²/s, kept as the data document gives it in m²/s.
    EXPECT_EQ(form->ViscosityEdit->text(), "46");
    EXPECT_EQ(form->Text("ViscosityEdit"), "4.6e-5");
    EXPECT_EQ(form->EditLabel(form->ViscosityEdit)->text(), QString::fromUtf8("Viscosity [mm²/s]"));
    EXPECT_EQ(form->DensityEdit->text(), "858.75");
    EXPECT_EQ(form->OilTempEdit->text(), "40");
    EXPECT_TRUE(form->ViscosityEdit->isReadOnly());
    EXPECT_EQ(form->ShaftRoughnessCombo->currentText(), "N6");
    EXPECT_EQ(form->BearingRoughnessCombo->currentText(), "N6");
    EXPECT_EQ(form->HoleImpositionPrecisionCombo->currentText(), "H7");
    EXPECT_EQ(form->ShaftImpositionPrecisionCombo->count(), 2);
    EXPECT_EQ(form->LubricationMeanCombo->currentText(), "Hole");

    for (const std::string& name : ResultTextNames())
        EXPECT_EQ(form->findChild<QLabel*>(QString::fromStdString(name))->text(), "Unknown") << name;
    EXPECT_EQ(form->ResultIndicator->PictureIndex(), 0);
    EXPECT_EQ(form->DisplayImage->PictureIndex(), 0);
    EXPECT_TRUE(form->ProblemIndicator->isHidden());
    EXPECT_TRUE(form->ReportFileName().empty());
}

TEST_F(MainWindowTest, RejectedInputIsMarkedAndFocusedAndNoReportIsBegun) {
    const struct {
        const char* control;
        const char* text;
    } cases[] = {{"ShaftDiameterEdit", ""},
                 {"ShaftDiameterEdit", "9.99"},
                 {"ShaftDiameterEdit", "1,000.5"},
                 {"ExtLoadEdit", "ten"},
                 {"ViscosityEdit", ""}};
    ShowActive();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " = '" + c.text + "'");
        TypeValidInputs();
        QWidget* control = form->findChild<QWidget*>(c.control);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(c.text);

        form->ComputeButton->click();

        EXPECT_TRUE(IsMarked(control));
        EXPECT_EQ(form->focusWidget(), control->focusProxy() ? control->focusProxy() : control);
        for (QLineEdit* other : {form->BearingLengthEdit, form->InputPressureEdit}) EXPECT_FALSE(IsMarked(other));
        EXPECT_EQ(ReportFiles(), 0);
        EXPECT_TRUE(form->ReportFileName().empty());
        EXPECT_EQ(form->ResultIndicator->PictureIndex(), 0); // nothing was computed: no verdict
        EXPECT_EQ(form->LubricationCondText->text(), "Unknown");
        form->RestartActionExecute();
        EXPECT_FALSE(IsMarked(control));
    }
}

TEST_F(MainWindowTest, SpeedEditsConvertOnLeaving) {
    ShowActive();
    auto* rad = form->RevolutionsEdit;
    auto* rpm = form->RevPerMinEdit;

    rad->setFocus(Qt::TabFocusReason);
    rad->setText("100");
    Leave(form->BearingLengthEdit);
    // Shown to five digits, computed with all fifteen.
    EXPECT_EQ(rpm->text(), "954.93");
    EXPECT_EQ(form->Text("RevPerMinEdit"), FormatGeneral(RadPerSecToRevPerMin(100)));

    rpm->setFocus(Qt::TabFocusReason);
    rpm->setText("60");
    Leave(form->BearingLengthEdit);
    EXPECT_EQ(rad->text(), "6.2832");
    EXPECT_EQ(form->Text("RevolutionsEdit"), "6.28318530717959");

    // An empty speed converts nothing and is not marked.
    rad->setFocus(Qt::TabFocusReason);
    rad->clear();
    Leave(form->BearingLengthEdit);
    EXPECT_EQ(rpm->text(), "60");
    EXPECT_FALSE(IsMarked(rad));

    // A speed outside its range is marked and keeps the focus.
    rad->setFocus(Qt::TabFocusReason);
    rad->setText("20000");
    Leave(form->BearingLengthEdit);
    EXPECT_TRUE(IsMarked(rad));
    EXPECT_EQ(QApplication::focusWidget(), rad);
    EXPECT_EQ(rpm->text(), "60");
}

TEST_F(MainWindowTest, EnteringAnInputShowsItsPictureAndLeavingShowsThePlainBearing) {
    ShowActive();
    form->ShaftDiameterEdit->setFocus(Qt::TabFocusReason);
    Pump(20);
    EXPECT_EQ(form->DisplayImage->PictureIndex(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Pump(20);
    EXPECT_EQ(QApplication::focusWidget(), form->BearingLengthEdit);
    EXPECT_EQ(form->DisplayImage->PictureIndex(), 3);

    const std::pair<QWidget*, int> entered[] = {
        {form->ExtLoadEdit, 1},         {form->RevPerMinEdit, 4},         {form->ShaftImpositionPrecisionCombo, 5},
        {form->ShaftRoughnessCombo, 6}, {form->BearingRoughnessCombo, 7}, {form->ExpectedOutputTemperatureEdit, 8},
        {form->OilTypeCombo, 9},        {form->InputPressureEdit, 0}};
    for (const auto& [control, picture] : entered) {
        control->setFocus(Qt::TabFocusReason);
        Pump(20);
        EXPECT_EQ(form->DisplayImage->PictureIndex(), picture) << control->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, ChoosingAnOilFillsAndLocksItsDataAndOtherUnlocksThem) {
    ShowActive();
    auto* oil = form->OilTypeCombo;
    oil->setCurrentText("Light");
    EXPECT_EQ(form->ViscosityEdit->text(), "20");
    EXPECT_EQ(form->DensityEdit->text(), "850");
    EXPECT_TRUE(form->DensityEdit->isReadOnly());

    oil->setCurrentText("Other");
    Pump(20);
    for (QLineEdit* edit : {form->ViscosityEdit, form->DensityEdit, form->OilTempEdit})
        EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(form->DensityEdit->text(), "850"); // the oil's values stay
    EXPECT_EQ(QApplication::focusWidget(), form->ViscosityEdit);

    // An oil record without a density leaves that edit empty (the calculation then rejects it).
    oil->setCurrentText("Incomplete");
    EXPECT_EQ(form->ViscosityEdit->text(), "30");
    EXPECT_EQ(form->DensityEdit->text(), "");
    EXPECT_TRUE(form->DensityEdit->isReadOnly());
}

TEST_F(MainWindowTest, RestartEmptiesInputsResultsAndTheReportName) {
    ShowActive();
    ModalCloser closer; // the calculation stops at the missing charts with a message
    TypeValidInputs();
    form->OilTypeCombo->setCurrentText("Light");
    form->ComputeButton->click();
    ASSERT_FALSE(form->ReportFileName().empty()); // got past its inputs
    ASSERT_EQ(closer.Boxes().size(), 1u);
    form->ShaftDiameterEdit->setText("");
    form->ComputeButton->click();
    ASSERT_TRUE(IsMarked(form->ShaftDiameterEdit));
    // No results are shown after a rejected input, so Report has no report to open.
    ASSERT_TRUE(form->ReportFileName().empty());

    form->RestartAction->trigger();
    Pump(20);
    for (QLineEdit* edit : {form->BearingLengthEdit, form->ExtLoadEdit, form->RevolutionsEdit, form->RevPerMinEdit})
        EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_FALSE(IsMarked(form->ShaftDiameterEdit));
    EXPECT_EQ(form->OilTypeCombo->currentText(), "Medium");
    EXPECT_EQ(form->DensityEdit->text(), "858.75");
    EXPECT_EQ(form->RelBearingClearanceText->text(), "Unknown");
    EXPECT_EQ(form->ResultIndicator->PictureIndex(), 0);
    EXPECT_TRUE(form->ReportFileName().empty());
    EXPECT_TRUE(form->ProblemIndicator->isHidden());
    EXPECT_EQ(form->focusWidget(), form->ShaftDiameterEdit);
}

TEST_F(MainWindowTest, ReportBeforeAnyCalculationSaysNoReportIsReady) {
    UrlCatcher catcher;
    ModalCloser closer;
    form->ReportButton->click();
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].kind, "error");
    EXPECT_EQ(closer.Boxes()[0].title, "Error");
    EXPECT_EQ(closer.Boxes()[0].text, "No report yet");
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(MainWindowTest, AnErrorInsideTheCalculationIsShownAndTheWindowStaysUsable) {
    // The zone's deviation lists are shorter than its gauge list at 60 mm.
    ModalCloser closer;
    TypeValidInputs();
    form->ShaftImpositionPrecisionCombo->setCurrentText("short");
    form->ComputeButton->click();
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].kind, "error");
    EXPECT_FALSE(closer.Boxes()[0].text.isEmpty());
    EXPECT_EQ(form->ResultIndicator->PictureIndex(), 0); // no verdict
    EXPECT_FALSE(IsMarked(form->ShaftImpositionPrecisionCombo));

    // The window goes on working.
    form->RestartActionExecute();
    form->ComputeButton->click();
    EXPECT_TRUE(IsMarked(form->ShaftDiameterEdit));
}

// The shipped installation: data document, dictionary, charts and example.
class ShippedExampleTest : public MainWindowTest {
protected:
    void Prepare() override {
        ASSERT_TRUE(CopyShippedInstallation(folder)) << "the shipped charts or example are missing";
    }
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(LoadEmpiricalGraphs(nullptr)) << "the shipped charts do not load";
    }
};

// One click finds the operating temperature: the edits show the state found and
// the calculation there closes its balance; a named oil's second point is shown,
// not typed, and an oil of one's own gets both edits to type.
TEST_F(ShippedExampleTest, FindOperatingTemperatureShowsTheStateItComputed) {
    ModalCloser closer;
    fs::create_directories(folder.Path() / Configuration->GetValue("ReportDir"));
    QSettings example("example.ini", QSettings::IniFormat);
    example.beginGroup("input");
    for (const QString& key : example.childKeys())
        form->findChild<QLineEdit*>(key)->setText(example.value(key).toString());
    EXPECT_FALSE(form->SecondViscosityEdit->isEnabled());
    EXPECT_EQ(form->SecondTempEdit->text(), "100");

    form->OperatingTemperatureButton->click();
    EXPECT_TRUE(closer.Boxes().empty()) << closer.Texts().join(" | ").toStdString();
    const double t = form->ExpectedOutputTemperatureEdit->text().toDouble();
    EXPECT_GT(t, 50);
    EXPECT_LT(t, 66);
    EXPECT_NEAR(form->OilTempEdit->text().toDouble(), (40 + t) / 2, 0.006); // both shown to 0.01 K
    EXPECT_LT(form->ViscosityEdit->text().toDouble(), 46); // mm²/s
    EXPECT_EQ(form->ResultIndicator->PictureIndex(), 1); // all three criteria met
    EXPECT_TRUE(form->ProblemTextValue().empty()) << form->ProblemTextValue();
    // The temperature text reads t_c ≈ t with the temperature found.
    EXPECT_TRUE(form->LubricantTempText->text().contains(form->ExpectedOutputTemperatureEdit->text() + " °C"))
        << form->LubricantTempText->text().toStdString();

    form->OilTypeCombo->setCurrentIndex(0); // Other
    EXPECT_TRUE(form->SecondViscosityEdit->isEnabled());
    EXPECT_FALSE(form->SecondViscosityEdit->isReadOnly());
    EXPECT_TRUE(form->SecondViscosityEdit->text().isEmpty());
}

void TypeExample(TMainForm* form) {
    QSettings example("example.ini", QSettings::IniFormat);
    example.beginGroup("input");
    for (const QString& key : example.childKeys()) {
        QLineEdit* edit = form->findChild<QLineEdit*>(key);
        ASSERT_NE(edit, nullptr) << key.toStdString();
        edit->setText(example.value(key).toString());
    }
}

TEST_F(ShippedExampleTest, FreshWindowComputesTheExampleAndOpensItsReport) {
    ModalCloser closer;
    UrlCatcher catcher;
    fs::create_directories(folder.Path() / Configuration->GetValue("ReportDir"));
    TypeExample(form);
    form->ComputeButton->click();

    EXPECT_TRUE(closer.Boxes().empty()) << closer.Texts().join(" | ").toStdString();
    EXPECT_NE(form->ResultIndicator->PictureIndex(), 0);
    for (const std::string& name : ResultTextNames()) {
        const QString text = form->findChild<QLabel*>(QString::fromStdString(name))->text();
        EXPECT_FALSE(text.isEmpty() || text == QString::fromStdString(TranslateUI("Unknown"))) << name;
    }
    ASSERT_FALSE(form->ReportFileName().empty());
    const fs::path report = folder.Path() / Configuration->GetValue("ReportDir") / form->ReportFileName();
    EXPECT_TRUE(fs::is_regular_file(report));

    form->ReportButton->click();
    ASSERT_EQ(catcher.opened.size(), 1);
    // Unless the settings say otherwise, a PDF is written wherever Ghostscript is, and opened instead.
    const fs::path pdf = fs::path(report).replace_extension(".pdf");
    EXPECT_EQ(fs::is_regular_file(pdf), FindGhostscript().has_value());
    EXPECT_EQ(fs::path(catcher.opened[0].toLocalFile().toStdString()), fs::canonical(fs::exists(pdf) ? pdf : report));

    // The report of the results shown is opened where it was written, whatever folder is set now.
    Configuration->SetValue("ReportDir", "elsewhere");
    form->ReportButton->click();
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[1], catcher.opened[0]);
}

TEST_F(ShippedExampleTest, ReportNoViewerOpensNamesTheFileAndOffersItsFolder) {
    // No PDF, and no handler for files: the offscreen desktop opens nothing.
    Configuration->SetValue(AlsoWritePdfSetting, "0");
    fs::create_directories(folder.Path() / Configuration->GetValue("ReportDir"));
    TypeExample(form);
    {
        ModalCloser closer;
        form->ComputeButton->click();
        EXPECT_TRUE(closer.Boxes().empty()) << closer.Texts().join(" | ").toStdString();
    }
    const fs::path report = folder.Path() / Configuration->GetValue("ReportDir") / form->ReportFileName();
    ASSERT_TRUE(fs::is_regular_file(report));
    EXPECT_FALSE(fs::exists(fs::path(report).replace_extension(".pdf")));

    ModalCloser closer(nullptr, QMessageBox::No);
    form->ReportButton->click();
    ASSERT_EQ(closer.Boxes().size(), 1u) << closer.Texts().join(" | ").toStdString();
    EXPECT_EQ(closer.Boxes()[0].kind, "question");
    const QString text = closer.Boxes()[0].text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(QString::fromStdString(fs::canonical(report).string()))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(UiText("Open the folder that holds it"))) << text.toStdString();
}

} // namespace
} // namespace tarvisco::test

#include "MainFormTest.moc"
