#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Error.h"
#include "Markup.h"
#include "PostScript.h"
#include "RegionalFormatsScope.h"
#include "Report.h"
#include "TarviscoVersion.h"
#include "ReportSupport.h"
#include "Services.h"
#include "TempDir.h"

namespace tarvisco {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr const char* Stamp = "report-20261214-132836.ps";

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetReportClock([] { return test::Moment(2026, 12, 14, 13, 28, 36); });
        fs::create_directories(reports);
        UseReportDir(reports.string());
    }

    void TearDown() override {
        if (PsDocumentOpen()) PsEndDocument();
        // Every report a test leaves behind must run in a PostScript interpreter.
        for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
            if (entry.path().extension() == ".ps" && !unfinished.count(entry.path().filename().string()))
                test::ExpectRendersCleanly(entry.path().string());
        SetReportClock({});
    }

    void UseReportDir(const std::string& folder) {
        settings =
            std::make_unique<TConfiguration>(dir.write("Tarvisco.ini", "[tarvisco]\nReportDir=" + folder + "\n"));
    }

    // The scratch folder as the report's installation, in the formats in force.
    Installation Here() const {
        Installation installation;
        installation.folder = dir.path();
        installation.settings = settings.get();
        installation.dictionary = dictionary.get();
        installation.formats = Regional();
        return installation;
    }

    // A dictionary with one language; texts are UTF-8 as in the real one.
    void UseDictionary(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dictionary>\n";
        for (const auto& [key, text] : entries)
            xml += "  <entry value=\"" + key + "\"><english>" + text + "</english></entry>\n";
        xml += "</dictionary>\n";
        dictionary = std::make_unique<TTranslator>(dir.write("Tarvisco.lnx", xml), "english");
    }

    // A logos picture of the right size in the installation's folder.
    void WriteLogos(const std::string& name) {
        std::string picture(748 * 248, '\0');
        for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>((i % 748) * 255 / 747);
        test::WriteZlib(dir.file(name), picture);
    }

    // The report ReportEnd finished last.
    std::string ReportFile() const { return ReportPath(); }

    test::TempDir dir;
    fs::path reports = dir.path() / "reports";
    std::unique_ptr<TConfiguration> settings;
    std::unique_ptr<TTranslator> dictionary;
    std::set<std::string> unfinished;
};

// The foot every report ends with, before its showpage.
const Lines Foot = {"/Helvetica 7 font", "56.69291 14.17323 moveto",
                    std::string("(Tarvisco ") + TarviscoVersion + ") show"};

const Lines Frame = {
    "1 setlinewidth",
    "newpath",
    "8.50394 8.50394 moveto",
    "586.77165 8.50394 lineto",
    "586.77165 833.38583 lineto",
    "8.50394 833.38583 lineto",
    "closepath",
    "stroke",
};

TEST_F(ReportTest, HeadWithLogosHasFrameImageHeadingsAndDateLine) {
    UseDictionary({{"REP:LANG_VERSION", "t"},
                   {"REP:HEADING", "Zpráva (č. 1)"},
                   {"REP:SUBHEADING2", "Ložisko"},
                   {"Date/Time", "Datum"}});
    const test::RegionalFormatsScope czech({.decimalSeparator = ',', .formatDateTime = [](const std::tm& t) {
                                                return std::to_string(t.tm_mday) + ". " + std::to_string(t.tm_mon + 1) +
                                                       ". " + std::to_string(t.tm_year + 1900) + " 13:28:36";
                                            }});
    WriteLogos("eull-t.hgz");

    EXPECT_EQ(ReportBegin(Here()), Stamp);
    ReportEnd();

    const Lines body = test::BodyLines(ReportFile());
    Lines expected = Frame;
    expected.push_back("/EULogos <");
    const std::size_t dataLines = (748 * 248 + 159) / 160;
    ASSERT_GT(body.size(), expected.size() + dataLines);
    expected.insert(expected.end(), body.begin() + 9, body.begin() + 9 + dataLines);
    for (std::size_t i = 9; i < 9 + dataLines; ++i)
        ASSERT_EQ(body[i].size(), i + 1 < 9 + dataLines ? 480u : (748 * 248 % 160) * 3) << "image line " << i;
    const Lines rest = {
        "> def",
        "gsave",
        "395 789 translate -90 rotate",
        "748 0.33 mul 248 0.33 mul scale",
        "748 248 8 [748 0 0 248 0 -248] {EULogos} image",
        "grestore",
        "/Helvetica-Bold 18 font",
        "56.69291 771.02362 moveto",
        "(Zpr) show",
        "/aacute glyphshow",
        "(va ) show",
        "/parenleft glyphshow",
        "/ccaron glyphshow",
        "(. 1) show",
        "/parenright glyphshow",
        "/Helvetica-Bold 14 font",
        "56.69291 754.01575 moveto",
        "(REP:SUBHEADING1) show",
        "56.69291 739.84252 moveto",
        "(Lo) show",
        "/zcaron glyphshow",
        "(isko) show",
        "56.69291 725.66929 moveto",
        "(REP:SUBHEADING3) show",
        "/Times-Bold 10 font",
        "56.69291 697.32283 moveto",
        "(Datum: 14. 12. 2026 13:28:36) show",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    expected.insert(expected.end(), Foot.begin(), Foot.end());
    expected.push_back("showpage");
    EXPECT_EQ(body, expected);
}

TEST_F(ReportTest, LogosComeFromTheLanguagesFileInTheCurrentFolder) {
    const struct {
        const char* what;
        const char* tag; // nullptr: no dictionary at all
        const char* file;
        bool logos;
    } cases[] = {
        {"the language's file", "t", "eull-t.hgz", true},
        {"another language's file only", "t", "eull-en.hgz", false},
        {"without a dictionary the key names the file", nullptr, "eull-REP:LANG_VERSION.hgz", true},
        {"a tag that leads out of the folder", "../t", "eull-../t.hgz", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dictionary.reset();
        if (c.tag) UseDictionary({{"REP:LANG_VERSION", c.tag}});
        fs::create_directories(fs::path(dir.file(c.file)).parent_path());
        WriteLogos(c.file);
        ReportBegin(Here());
        ReportEnd();
        test::ExpectRendersCleanly(ReportFile());
        const Lines body = test::BodyLines(ReportFile());
        const bool hasImage = std::find(body.begin(), body.end(), "/EULogos <") != body.end();
        const bool drawsImage = std::find(body.begin(), body.end(), "395 789 translate -90 rotate") != body.end();
        EXPECT_EQ(hasImage, c.logos);
        EXPECT_EQ(drawsImage, c.logos);
        if (!c.logos) {
            ASSERT_GT(body.size(), Frame.size());
            EXPECT_EQ(Lines(body.begin(), body.begin() + Frame.size()), Frame);
            EXPECT_EQ(body[Frame.size()], "/Helvetica-Bold 18 font");
        }
        fs::remove(dir.file(c.file));
    }
}

// A report cut short by its logos is no report: nothing of it is left, and it is not held open.
TEST_F(ReportTest, BrokenLogosFileLeavesNoReport) {
    dir.write("eull-REP:LANG_VERSION.hgz", "not compressed");
    EXPECT_THROW(ReportBegin(Here()), Error);
    EXPECT_FALSE(PsDocumentOpen());
    EXPECT_TRUE(fs::is_empty(reports));
}

TEST_F(ReportTest, FileIsNamedAfterTheMomentAndPlacedInTheReportFolder) {
    const struct {
        const char* what;
        std::string setting;
        fs::path folder;
    } cases[] = {
        {"folder", reports.string(), reports},
        {"folder with a trailing separator", reports.string() + "/", reports},
        {"a relative folder lies in the installation's folder", "reports", reports},
        {"empty setting is the installation's folder", "", dir.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseReportDir(c.setting);
        EXPECT_EQ(ReportBegin(Here()), Stamp);
        ReportEnd();
        EXPECT_TRUE(fs::is_regular_file(c.folder / Stamp));
        EXPECT_TRUE(fs::equivalent(ReportPath(), c.folder / Stamp)) << ReportPath();
        fs::remove(c.folder / Stamp);
    }

    // Zero-padded fields whatever the regional formats.
    SetReportClock([] { return test::Moment(2027, 1, 2, 3, 4, 5); });
    const test::RegionalFormatsScope odd(
        {.decimalSeparator = ',', .formatDateTime = [](const std::tm&) { return "x"; }});
    EXPECT_EQ(ReportBegin(Here()), "report-20270102-030405.ps");
    ReportEnd();
}

TEST_F(ReportTest, FolderThatDoesNotExistRaisesErrorWithTheFullPath) {
    ReportBegin(Here());
    ReportEnd();
    const std::string previous = ReportPath();
    const std::string missing = (dir.path() / "absent").string();
    UseReportDir(missing);
    try {
        ReportBegin(Here());
        FAIL() << "no error raised";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Unable to create file \"" + missing + "/" + Stamp + "\": No such file or directory");
    }
    EXPECT_FALSE(PsDocumentOpen());
    EXPECT_EQ(ReportPath(), previous);
}

// Reports made in one second (a double click, two scripted runs) each keep
// their own file; the name of an existing file, or of a link planted there, is
// never written through.
TEST_F(ReportTest, ReportInTheSameSecondGetsTheNextFreeName) {
    const fs::path victim = dir.write("victim", "keep me");
    fs::create_symlink(victim, reports / "report-20261214-132836-3.ps");
    const std::pair<const char*, const char*> runs[] = {
        {"first", "report-20261214-132836.ps"},
        {"second", "report-20261214-132836-2.ps"},
        {"third", "report-20261214-132836-4.ps"}, // -3 is a planted link
    };
    for (const auto& [text, name] : runs) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReportBegin(Here()), Stamp);
        ReportLine(text);
        EXPECT_EQ(ReportEnd(), name);
        EXPECT_EQ(ReportPath(), (reports / name).string());
        const Lines lines = test::DocumentLines(reports / name);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("(") + text + ") show"), 1);
    }
    EXPECT_EQ(test::ReadFile(victim), "keep me");
    EXPECT_TRUE(fs::is_symlink(reports / "report-20261214-132836-3.ps"));
    unfinished.insert("report-20261214-132836-3.ps"); // the link, which is no report
}

// Until it is complete a report has no name of a report; a dropped one leaves nothing.
TEST_F(ReportTest, UnfinishedReportHasNoNameAndADroppedOneLeavesNothing) {
    ReportBegin(Here());
    ReportLine("half");
    EXPECT_FALSE(fs::exists(reports / Stamp));
    ReportDiscard();
    EXPECT_FALSE(PsDocumentOpen());
    ReportBegin(Here());
    ReportBegin(Here()); // a second calculation drops the first's unfinished report
    ReportEnd();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(reports)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{Stamp});
}

// A report folder path beyond the system's limit is a report error like any other.
TEST_F(ReportTest, OverlongFolderIsAReportErrorWithAShortMessage) {
    UseReportDir((dir.path() / std::string(5000, 'd')).string());
    try {
        ReportBegin(Here());
        FAIL() << "no error raised";
    } catch (const Error& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("Unable to create file \"", 0), 0u) << what;
        EXPECT_NE(what.find("File name too long"), std::string::npos) << what;
        EXPECT_LT(what.size(), 400u);
    }
    EXPECT_FALSE(PsDocumentOpen());
}

TEST_F(ReportTest, LinesGoDownFromTheCursorWhichEachReportResets) {
    ReportBegin(Here());
    ReportLine("one");
    ReportLine("");
    ReportLine("three");
    ReportEnd();
    Lines body = test::BodyLines(ReportFile());
    Lines tail(body.end() - 9, body.end());
    Lines expected = {"56.69291 651.9685 moveto", "(one) show", "56.69291 637.22835 moveto",
                      "56.69291 622.48819 moveto", "(three) show"};
    expected.insert(expected.end(), Foot.begin(), Foot.end());
    expected.push_back("showpage");
    EXPECT_EQ(tail, expected);

    ReportBegin(Here());
    ReportLine("again");
    ReportEnd();
    body = test::BodyLines(ReportFile());
    EXPECT_EQ(body[body.size() - 3 - Foot.size()], "56.69291 651.9685 moveto");
}

// Labels for the keys whose names would act as markup (an underscore starts a
// subscript); the other keys stand for themselves.
const std::vector<std::pair<std::string, std::string>> ReportLabels = {
    {"REP:INPUT_VALUES", "Input values"},
    {"REP:CALC_PROGRESS", "Calculation"},
    {"REP:KINEMATIC_VISCOSITY", "Kinematic viscosity"},
    {"REP:DENSITY_AT_20", "Density at 20 C"},
    {"REP:DENSITY_AT_TEMP", "density at t"},
    {"REP:DYNAMIC_VISCOSITY", "Dynamic viscosity"},
    {"REP:COMMON_SO_VALUE", "So lies in the usual range"},
    {"REP:H_MIN", "Minimum film thickness"},
    {"REP:FRICT_NUM", "Friction number"},
    {"REP:CHAR_NUM", "Characteristic values"},
    {"REP:LUBRICANT_VOLUME_Z", "Rotation flow"},
    {"REP:LUBRICANT_VOLUME_P", "Pressure flow"},
    {"REP:TOTAL_LUBRICANT_VOLUME", "Total flow"},
    {"REP:SPEC_HEAT_CAPACITY", "Specific heat"},
    {"REP:LUBRICANT_WARMING", "Warming"},
    {"REP:LUBRICANT_TEMP", "Oil temperature"},
};

// The worked example of the bearing method, read back as shown.
const Lines WorkedExampleText = {
    "{Helvetica-Bold 18}REP:HEADING",
    "{Helvetica-Bold 14}REP:SUBHEADING1",
    "REP:SUBHEADING2",
    "REP:SUBHEADING3",
    "{Times-Bold 10}Date/Time: 2026-12-14 13:28:36",
    "{Helvetica-Bold 10}Input values",
    "{Times-Roman 10}Shaft Diameter: d = 80.0000 mm",
    "Bearing Length: l = 60.0000 mm [arrowdblright@Symbol] l [fraction@Symbol] d = 0.7500",
    "Shaft Roughness: R_{aH} = 0.4 [mu@Symbol]m",
    "Bearing Roughness: R_{aL} = 0.8 [mu@Symbol]m",
    "Imposition Precision:  / ", // the fit, hole / shaft: the example names no zones
    "External Load: F = 8000.0000 N",
    "Revolutions: [omega@Symbol] = 150.0000 rad [periodcentered] s^{-1} [arrowdblright@Symbol] n = 1432.3945 min^{-1}",
    "Input Temperature: t_{0} = 40.0000 [degree@Symbol]C",
    "Expected Output Temperature: t = 60.0000 [degree@Symbol]C",
    "Input Pressure: p_{0} = 2.0000 [periodcentered] 10^{5} Pa",
    "Lubrication Mean: Pressure oil; oil type: ISO VG 32",
    "{Helvetica-Bold 10}",
    "Calculation",
    "{Times-Roman 10}Sliding speed: v = r [periodcentered] [omega@Symbol] = 0.0400 [periodcentered] 150.0000 = 6.0000 "
    "m "
    "[periodcentered] s^{-1}",
    "{Times-Roman 10}Relative Bearing Clearance: [psi@Symbol] = 0.80 [periodcentered] 10^{-3} "
    "[periodcentered]^{4}[radical]v = 0.80 [periodcentered] 10^{-3} [periodcentered] ^{4}[radical]6.0000 = 1.2521 "
    "[periodcentered] 10^{-3}",
    "[arrowhorizex@Symbol] mean: [psi@Symbol]_{mean} = (80.0230 - 79.9170) [divide] 79.9170 = 1.3264 [periodcentered] "
    "10^{-3} [approxequal@Symbol] 1.2521 [periodcentered] 10^{-3} [emdash] {Times-Bold 10}complies",
    "{Times-Roman 10}Kinematic viscosity: [nu@Symbol] = 3.0000 [periodcentered] 10^{-5} m^{2}[periodcentered] "
    "s^{-1}",
    "Density at 20 C: [rho@Symbol]_{20} = 883.0000 kg [periodcentered] m^{-3}",
    "[arrowhorizex@Symbol] density at t: [rho@Symbol] = [rho@Symbol]_{20} - 0.65 [periodcentered] (t - 20) = "
    "883.0000 - 0.65 [periodcentered] (60.0000 - 20) = 857.0000 kg [periodcentered] m^{-3}",
    "Dynamic viscosity: [eta@Symbol] = [nu@Symbol] [periodcentered] [rho@Symbol] = 3.0000 [periodcentered] 10^{-5} "
    "[periodcentered] 857.0000 = 0.0257 Pa [periodcentered] s",
    "{Times-Roman 10}REP:SOMMERFELD: So = (F [divide] (l [periodcentered] d)) [periodcentered] ([psi@Symbol]^{2} "
    "[divide] ([eta@Symbol] [periodcentered] [omega@Symbol])) =",
    "     = (8000.0000 [divide] (0.0600 [periodcentered] 0.0800)) [periodcentered] ((1.2521 [periodcentered] "
    "10^{-3})^{2} [divide] (0.0257  [periodcentered] 150.0000)) = 0.6775",
    "[arrowhorizex@Symbol] So lies in the usual range.",
    "{Times-Roman 10}REP:LAMBDA: [lambda@Symbol] = 0.5500",
    "REP:RzH: R_{zH} = 4.50 [periodcentered] R_{aH}^{0.97} = 4.50 [periodcentered] 0.4^{0.97} = 1.8502 [mu@Symbol]m",
    "REP:RzL: R_{zL} = 4.50 [periodcentered] R_{aL}^{0.97} = 4.50 [periodcentered] 0.8^{0.97} = 3.6242 [mu@Symbol]m",
    "Minimum film thickness: h_{min} = 10^{6} [periodcentered] [psi@Symbol] [periodcentered] r [periodcentered] (1 - "
    "[lambda@Symbol]) =",
    "     = 10^{6} [periodcentered] 1.2521 [periodcentered] 10^{-3} [periodcentered] 0.0400 [periodcentered] (1 - "
    "0.5500) "
    "= 22.5372 [mu@Symbol]m",
    "Hydrodynamic Lubrication Condition h_{min} [greater] R_{zH} + R_{zL} {Times-Bold 10}met{Times-Roman 10}: 22.5372 "
    "[greater] 1.8502 + 3.6242",
    "{Times-Roman 10}Friction number: f [fraction@Symbol] [psi@Symbol] = 3.0000",
    "Friction Power Loss: P = F [periodcentered] f [periodcentered] v = 8000.0000 [periodcentered] 3.0000 "
    "[periodcentered] 1.2521 [periodcentered] 10^{-3} [periodcentered] 6.0000 = 180.2977 W",
    "{Times-Roman 10}Characteristic values: q_{z} = 0.1200, q_{p} = 0.0800",
    "Rotation flow: Q_{z} = q_{z} [periodcentered] r^{3} [periodcentered] [psi@Symbol] [periodcentered] "
    "[omega@Symbol] = ",
    "     = 0.1200 [periodcentered] 6.4000 [periodcentered] 10^{-5} [periodcentered] 1.2521 [periodcentered] 10^{-3} "
    "[periodcentered] 150.0000 "
    "= "
    "1.4424 [periodcentered] 10^{-6} m^{3} [periodcentered] s^{-1}",
    "Pressure flow: Q_{p} = (q_{p} [periodcentered] r^{3} [periodcentered] [psi@Symbol]^{3} [periodcentered] "
    "p_{0}) [divide] [eta@Symbol] =",
    "     = (0.0800 [periodcentered] 6.4000 [periodcentered] 10^{-5} [periodcentered] 1.9628 [periodcentered] 10^{-9} "
    "[periodcentered] 2.0000 "
    "[periodcentered] 10^{5}) [divide] 0.0257 = 7.8177 [periodcentered] 10^{-8} m^{3} [periodcentered] s^{-1}",
    "Total flow: Q_{c} = Q_{z} + Q_{p} = 1.4424 [periodcentered] 10^{-6} + 7.8177 [periodcentered] "
    "10^{-8} = 1.5206 [periodcentered] 10^{-6} m^{3} [periodcentered] s^{-1}",
    "{Times-Roman 10}Characteristic values a = 1859.3980 J [periodcentered] kg^{-1} [periodcentered]K^{-1}",
    "Specific heat: c = a + 4.605 [periodcentered] (t - 20) = a + 4.605 [periodcentered] (60.0000 - 20) = "
    "2043.5980 J [periodcentered] kg^{-1} [periodcentered]K^{-1}",
    "Warming: [Delta@Symbol]t = P [divide] (Q_{c} [periodcentered] c [periodcentered] [rho@Symbol]) = "
    "180.2977 [divide] (1.5206 [periodcentered] 10^{-6} [periodcentered] 2043.5980 [periodcentered] 857.0000) = "
    "67.7034 [degree]C",
    "Oil temperature: t_{c} = t_{0} + [Delta@Symbol]t = 40.0000 + 67.7034 = 107.7034 [degree]C [nonapproxequal] "
    "60.0000 [degree]C [greaterequal] 90 [degree]C [emdash] {Times-Bold 10}not complies",
    std::string("{Helvetica 7}Tarvisco ") + TarviscoVersion,
};

TEST_F(ReportTest, WorkedExampleShowsEveryStepOnFortyTwoLines) {
    UseDictionary(ReportLabels);
    ReportBegin(Here());
    test::WriteSections({}, Here());
    ReportEnd();

    const Lines body = test::BodyLines(ReportFile());
    const Lines afterFrame(body.begin() + Frame.size(), body.end());
    EXPECT_EQ(test::ReadBack(afterFrame), WorkedExampleText);

    // The report lines start at 230 mm and step 5.2 mm down to 16.8 mm; the foot stands at 5 mm.
    Lines positions;
    for (const auto& line : body)
        if (line.rfind("56.69291 ", 0) == 0) positions.push_back(line);
    ASSERT_EQ(positions.size(), 5u + 42u + 1u);
    EXPECT_EQ(positions.back(), "56.69291 14.17323 moveto");
    EXPECT_EQ(positions[5], "56.69291 651.9685 moveto");
    EXPECT_EQ(positions[6], "56.69291 637.22835 moveto");
    EXPECT_EQ(positions[positions.size() - 2], "56.69291 " + PsNumber(MmToPt(16.8)) + " moveto");
    EXPECT_EQ(PsNumber(MmToPt(16.8)), "47.62205");
    EXPECT_EQ(std::count(body.begin(), body.end(), "showpage"), 1);
}

// Ghostscript draws nothing, and reports nothing, for a glyph name its font lacks.
TEST_F(ReportTest, EveryGlyphTheReportShowsExistsInItsFont) {
    const std::string check = dir.write(
        "check.ps", "/glyphshow { dup currentfont /CharStrings get exch known not { (MISSING ) print dup =string cvs "
                    "print ( in ) print currentfont /FontName get =string cvs print (\\n) print } if //glyphshow } "
                    "bind def\n");
    std::string letters = "\x01()";
    for (int byte = 128; byte < 256; ++byte)
        if (GlyphNames()[byte] != "lozenge") letters += static_cast<char>(byte);

    UseDictionary(ReportLabels);
    ReportBegin(Here());
    test::WriteSections({}, Here());
    // The verdicts the example does not reach.
    test::WriteFilmThickness("0.4", "0.8", 0.5, 5.5, 2.5, 3, 0.001, 0.04);
    test::WriteWarming(1859, 2043, 1e-6, 100, 22, 60, 40, 62, 857);
    for (const char* font : {"Helvetica-Bold", "Times-Roman", "Times-Bold"}) {
        PsSetFont(font, 10);
        ReportLine(letters);
    }
    ReportEnd();

    const auto run = test::RunGhostscript({check, ReportFile()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
}

TEST_F(ReportTest, CommaSeparatorChangesTheTextsButNotTheCoordinates) {
    const test::RegionalFormatsScope comma(',');
    test::WorkedExample example;
    example.raH = "0,4"; // the grades as a comma locale lists them
    example.raL = "0,8";
    UseDictionary(ReportLabels);
    ReportBegin(Here());
    test::WriteSections(example, Here());
    ReportEnd();

    Lines expected = WorkedExampleText;
    // Every line but the foot, whose version is no number of the user's.
    for (auto line = expected.begin(); line != expected.end() - 1; ++line)
        for (std::size_t i = 1; i + 1 < line->size(); ++i)
            if ((*line)[i] == '.' && std::isdigit(static_cast<unsigned char>((*line)[i - 1])) &&
                std::isdigit(static_cast<unsigned char>((*line)[i + 1])))
                (*line)[i] = ',';
    ASSERT_NE(expected[20].find("= 0,80 [periodcentered] 10^{-3}"), std::string::npos);
    const Lines body = test::BodyLines(ReportFile());
    EXPECT_EQ(test::ReadBack(Lines(body.begin() + Frame.size(), body.end())), expected);

    for (const auto& line : body) {
        if (line.size() > 7 && line.compare(line.size() - 7, 7, " moveto") == 0) {
            EXPECT_EQ(line.find(','), std::string::npos) << line;
        }
    }
    EXPECT_NE(std::find(body.begin(), body.end(), "56.69291 651.9685 moveto"), body.end());
}

TEST_F(ReportTest, VerdictsFollowTheirThresholds) {
    struct Case {
        const char* what;
        void (*write)();
        const char* shows;
    };
    const Case cases[] = {
        {"clearance within 0.0001", [] { test::WriteClearance(0.00125, 0.00134, 6, 80.023, 79.917); },
         "[approxequal@Symbol] 1.2500 [periodcentered] 10^{-3} [emdash] {Times-Bold 10}complies"},
        {"clearance beyond 0.0001", [] { test::WriteClearance(0.00125, 0.00136, 6, 80.023, 79.917); },
         "[nonapproxequal]1.2500 [periodcentered] 10^{-3} [emdash] {Times-Bold 10}not complies"},
        {"film thicker than the roughness",
         [] { test::WriteFilmThickness("0.4", "0.8", 0.5, 5.5, 2, 3.4999, 0.001, 0.04); },
         "{Times-Bold 10}met{Times-Roman 10}: 5.5000 [greater] 2.0000 + 3.4999"},
        {"film equal to the roughness", [] { test::WriteFilmThickness("0.4", "0.8", 0.5, 5.5, 2.5, 3, 0.001, 0.04); },
         "{Times-Bold 10}unmet{Times-Roman 10}: 5.5000 [lessequal] 2.5000 + 3.0000"},
        {"temperature 2 degrees off", [] { test::WriteWarming(1859, 2043, 1e-6, 100, 22, 60, 40, 62, 857); },
         " [approxequal@Symbol] 60.0000 [degree]C [less] 90 [degree]C [emdash] {Times-Bold 10}complies"},
        {"temperature 2.5 degrees off", [] { test::WriteWarming(1859, 2043, 1e-6, 100, 22.5, 60, 40, 62.5, 857); },
         " [nonapproxequal] 60.0000 [degree]C [less] 90 [degree]C [emdash] {Times-Bold 10}not complies"},
        {"temperature close but at 90", [] { test::WriteWarming(1859, 2043, 1e-6, 100, 50, 89, 40, 90, 857); },
         " [approxequal@Symbol] 89.0000 [degree]C [greaterequal] 90 [degree]C [emdash] {Times-Bold 10}not complies"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportBegin(Here());
        c.write();
        ReportEnd();
        test::ExpectRendersCleanly(ReportFile());
        const Lines body = test::BodyLines(ReportFile());
        const Lines text = test::ReadBack(Lines(body.begin() + Frame.size(), body.end()));
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.back(), std::string("{Helvetica 7}Tarvisco ") + TarviscoVersion);
        const std::string& last = text[text.size() - 2];
        ASSERT_GE(last.size(), std::string(c.shows).size());
        EXPECT_EQ(last.substr(last.size() - std::string(c.shows).size()), c.shows) << last;
    }
}

// The title block prints whatever the user typed as text: parentheses,
// backslashes, markup signs and "%" as glyphs inside strings, a sign the
// report's font lacks as the sign of a missing glyph, and a long text cut at
// its cell's edge, clear of the logos; every further page repeats project and part.
TEST_F(ReportTest, TitleBlockPrintsAnyTextAsTextWithinItsCells) {
    UseDictionary(
        {{"REP:PROJECT", "Project"}, {"REP:PART", "Part"}, {"REP:AUTHOR", "Author"}, {"REP:CHECKER", "Checked by"}});
    ReportTitle title;
    title.project = "Pump (P-12)) \\ 100% ^x_y \\emdash  ( %%EOF";
    title.part = std::string(MaxTitleChars, 'W');
    title.author = "Jiří Novák";
    title.checker = "李\tok";
    ReportBegin(Here(), title);
    ReportLine("first line");
    ReportNewPage("Second page");
    ReportLine("second line");
    ReportEnd();

    const Lines body = test::BodyLines(ReportFile());
    const Lines text = test::ReadBack(body);
    const auto count = [&](const std::string& entry) {
        return std::count_if(text.begin(), text.end(), [&](const std::string& e) { return e.rfind(entry, 0) == 0; });
    };
    const std::string project =
        "Project: Pump (P-12)) [backslash] 100% [asciicircum]x[underscore]y [backslash]emdash  ( %%EOF";
    EXPECT_EQ(count(project + "<?grestore?>"), 2) << ::testing::PrintToString(text);
    EXPECT_EQ(count("Part: " + title.part + "<?grestore?>"), 2);
    EXPECT_EQ(count("Author: Ji[rcaron][iacute] Nov[aacute]k<?grestore?>"), 1);
    EXPECT_EQ(count("Checked by: [lozenge][lozenge]ok<?grestore?>"), 1);
    // Between the date and the first line of the body.
    EXPECT_NE(std::find(body.begin(), body.end(), PsNumber(MmToPt(20)) + " " + PsNumber(MmToPt(240)) + " moveto"),
              body.end());
    EXPECT_NE(std::find(body.begin(), body.end(), "56.69291 651.9685 moveto"), body.end());

    // Each field in a cell of its own: drawn inside a clip no wider than the room left of the
    // logos on the first page, and inside the frame on the next.
    int cells = 0;
    bool firstPage = true;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == "showpage") firstPage = false;
        if (!body[i].ends_with(" rectclip")) continue;
        ++cells;
        double x = 0, y = 0, width = 0, height = 0;
        ASSERT_EQ(std::sscanf(body[i].c_str(), "%lf %lf %lf %lf", &x, &y, &width, &height), 4) << body[i];
        EXPECT_LE(x + width, MmToPt(firstPage ? 168 : 200)) << body[i]; // the logos' strip begins at 477 pt
        ASSERT_GE(i, 1u);
        EXPECT_EQ(body[i - 1], "gsave");
        const auto restore = std::find(body.begin() + static_cast<std::ptrdiff_t>(i), body.end(), "grestore");
        ASSERT_NE(restore, body.end());
        EXPECT_EQ(std::count_if(body.begin() + static_cast<std::ptrdiff_t>(i), restore,
                                [](const std::string& line) { return line.ends_with(" moveto"); }),
                  1);
    }
    EXPECT_EQ(cells, 6);
    // Nothing of the text outside a string: a "%" there would comment out the rest of its line.
    for (const auto& line : body) {
        if (line.find('%') != std::string::npos) {
            EXPECT_TRUE(line.starts_with("(") && line.ends_with(") show")) << line;
        }
    }
    // The TearDown renders it in Ghostscript.
}

// Names from the data document are converted to the report's code page and
// shown as they are: their "\\", "^" and "_" are characters, not markup.
TEST_F(ReportTest, DataTextsAreConvertedAndShownLiterally) {
    const struct {
        const char* what;
        std::string oil;
        std::string shown;
    } cases[] = {
        {"glyph and superscript signs", "Olej (VG 32) \\x ^a", "Olej (VG 32) [backslash]x [asciicircum]a"},
        {"subscript sign", "My_oil", "My[underscore]oil"},
        {"font switch", "\\x@Font", "[backslash]x@Font"},
        {"blank after a sign", "a_ b", "a[underscore] b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WorkedExample example;
        example.lubricationMean = "Tlakové mazání";
        example.oilType = c.oil;
        example.raH = "0_4";
        ReportBegin(Here());
        test::WriteSections(example, Here());
        ReportEnd();
        const Lines body = test::BodyLines(ReportFile());
        const Lines text = test::ReadBack(Lines(body.begin() + Frame.size(), body.end()));
        EXPECT_NE(std::find(text.begin(), text.end(),
                            "Lubrication Mean: Tlakov[eacute] maz[aacute]n[iacute]; oil type: " + c.shown),
                  text.end());
        EXPECT_NE(std::find(text.begin(), text.end(), "Shaft Roughness: R_{aH} = 0[underscore]4 [mu@Symbol]m"),
                  text.end());
        test::ExpectRendersCleanly(ReportFile());
        fs::remove(ReportFile());
    }
}

} // namespace
} // namespace tarvisco
