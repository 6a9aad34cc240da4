#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Error.h"
#include "Markup.h"
#include "PostScript.h"
#include "RegionalFormatsScope.h"
#include "ReportSupport.h"
#include "TempDir.h"

namespace tarvisco {
namespace {

class MarkupTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (PsDocumentOpen()) PsEndDocument();
    }

    // The command lines that showing the markup writes.
    std::vector<std::string> Commands(const std::string& markup) {
        PsCreateFile(dir.file("markup.ps"));
        PsShowMarkup(markup);
        const std::string path = PsEndDocument();
        auto lines = test::DocumentLines(path);
        std::filesystem::remove(path);
        lines.resize(lines.size() - 2); // the trailer
        return lines;
    }

    test::TempDir dir;
};

using Lines = std::vector<std::string>;

TEST_F(MarkupTest, TextsBecomeOneCommandPerLine) {
    const std::string symbolFont = "currentfont /Symbol findfont currentfontsize scalefont setfont";
    const struct {
        const char* what;
        std::string markup;
        Lines commands;
    } cases[] = {
        {"empty text", "", {}},
        {"plain text", "abc = 1", {"(abc = 1) show"}},
        {"parentheses are glyphs", "a(b)", {"(a) show", "/parenleft glyphshow", "(b) show", "/parenright glyphshow"}},
        {"digits end a glyph name", "\\lambda2", {"/lambda glyphshow", "(2) show"}},
        {"glyph with font",
         ": \\omega@Symbol  = ",
         {"(: ) show", symbolFont, "/omega glyphshow setfont", "( = ) show"}},
        {"two @ split at the first",
         "\\x@Font@Two",
         {"currentfont /Font@Two findfont currentfontsize scalefont setfont", "/x glyphshow setfont"}},
        {"superscript runs to a blank", "x^2y", {"(x) show", "(2y) supershow"}},
        {"script runs and the number formatters' blank",
         "R_aH ^0.97  = ",
         {"(R) show", "(aH) subshow", "(0.97) supershow", "( = ) show"}},
        {"one blank consumed after a run",
         "s^-1  \\arrowdblright@Symbol",
         {"(s) show", "(-1) supershow", "( ) show", symbolFont, "/arrowdblright glyphshow setfont"}},
        {"glyph eats one blank", "\\periodcentered K^-1", {"/periodcentered glyphshow", "(K) show", "(-1) supershow"}},
        {"a backslash ends a run", "^x\\y z", {"(x) supershow", "/y glyphshow", "(z) show"}},
        {"an underscore ends a glyph name", "\\a_b", {"/a glyphshow", "(b) subshow"}},
        {"trailing backslash", "ab\\", {"(ab) show"}},
        {"backslash and blank", "a\\ b", {"(a) show", "(b) show"}},
        {"backslash before a parenthesis", "\\(", {"/parenleft glyphshow"}},
        {"empty superscript", "a^ b^", {"(a) show", "(b) show"}},
        {"empty subscript at the end", "a_", {"(a) show"}},
        {"tab shows a lozenge", "a\tb", {"(a) show", "/lozenge glyphshow", "(b) show"}},
        {"control character ends a run", "x^2\x01y", {"(x) show", "(2) supershow", "/lozenge glyphshow", "(y) show"}},
        {"Windows-1250 letter",
         "a\xE8"
         "b",
         {"(a) show", "/ccaron glyphshow", "(b) show"}},
        {"byte without a letter", "\x80", {"/lozenge glyphshow"}},
        {"high bytes stay inside a run", "_\xE8x", {"(\xE8x) subshow"}},
        {"parentheses inside a run are escaped", "_a(b)", {"(a\\(b\\)) subshow"}},
        {"unbalanced run", "^)", {"(\\)) supershow"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Commands(c.markup), c.commands) << c.what;
}

// Any text gives a valid document: a run beyond PostScript's string limit
// is shown in pieces, a glyph name beyond its name limit as a lozenge.
TEST_F(MarkupTest, LongRunsAndNamesStayWithinPostScriptsLimits) {
    const std::string limit(65535, 'a');
    const std::string escaped = std::string(65534, 'b') + "(";
    const struct {
        const char* what;
        std::string markup;
        Lines commands;
    } cases[] = {
        {"exactly the limit", limit, {"(" + limit + ") show"}},
        {"one over", limit + "c", {"(" + limit + ") show", "(c) show"}},
        {"a superscript run", "^" + limit + "cd", {"(" + limit + ") supershow", "(cd) supershow"}},
        {"escapes do not count", "_" + escaped, {"(" + std::string(65534, 'b') + "\\() subshow"}},
        {"glyph name at the limit", "\\" + std::string(127, 'g'), {"/" + std::string(127, 'g') + " glyphshow"}},
        {"glyph name over it", "\\" + std::string(128, 'g'), {"/lozenge glyphshow"}},
        {"font name over it", "\\x@" + std::string(128, 'F'), {"/lozenge glyphshow"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Commands(c.markup), c.commands) << c.what;

    // A 200 000-byte run renders.
    PsCreateFile(dir.file("long.ps"));
    PsBeginDocument("c", "t");
    PsSetFont("Times-Roman", 10);
    PsWriteLine("0 400 moveto");
    PsShowMarkup(std::string(200000, 'w'));
    PsShowPage();
    test::ExpectRendersCleanly(PsEndDocument());
}

TEST_F(MarkupTest, LiteralTextShowsEveryByteAsItIs) {
    const struct {
        const char* what;
        std::string text;
        Lines commands;
    } cases[] = {
        {"plain", "Oil 1", {"(Oil 1) show"}},
        {"underscore", "My_oil", {"(My) show", "/underscore glyphshow", "(oil) show"}},
        {"circumflex", "x^2", {"(x) show", "/asciicircum glyphshow", "(2) show"}},
        {"backslash and font", "\\x@Font", {"/backslash glyphshow", "(x@Font) show"}},
        {"blank after a sign stays", "a_ b", {"(a) show", "/underscore glyphshow", "( b) show"}},
        {"parentheses", "(a)", {"/parenleft glyphshow", "(a) show", "/parenright glyphshow"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Commands(LiteralText(c.text)), c.commands) << c.what;
}

TEST_F(MarkupTest, TextAtMovesFirstEvenForAnEmptyText) {
    const std::string path = dir.file("at.ps");
    PsCreateFile(path);
    PsTextAt("", MmToPt(20), MmToPt(230));
    PsTextAt("x", 10.5, 0);
    PsEndDocument();
    EXPECT_EQ(test::DocumentLines(path),
              (Lines{"56.69291 651.9685 moveto", "10.5 0 moveto", "(x) show", "%%Trailer", "%%EOF"}));
}

TEST_F(MarkupTest, FormattersUseTheUsersDecimalSeparator) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* f4;
        const char* f3;
        const char* f2;
    } cases[] = {
        {40, "40.0000", "40.000", "40.00"},
        {0.035, "0.0350", "0.035", "0.04"},
        {0.8, "0.8000", "0.800", "0.80"},
        {4.605, "4.6050", "4.605", "4.61"},
        {954.92965855, "954.9297", "954.930", "954.93"},
        {-1.5, "-1.5000", "-1.500", "-1.50"},
        {-0.00001, "0.0000", "0.000", "0.00"},
        {0, "0.0000", "0.000", "0.00"},
        {1e20, "100000000000000000000.0000", "100000000000000000000.000", "100000000000000000000.00"},
        {nan, "NAN", "NAN", "NAN"},
        {-inf, "-INF", "-INF", "-INF"},
    };
    for (const char separator : {'.', ','}) {
        const test::RegionalFormatsScope regional(separator);
        auto local = [separator](std::string s) {
            for (char& ch : s)
                if (ch == '.') ch = separator;
            return s;
        };
        for (const auto& c : cases) {
            EXPECT_EQ(FormatFixed4(c.value), local(c.f4)) << c.value;
            EXPECT_EQ(FormatFixed3(c.value), local(c.f3)) << c.value;
            EXPECT_EQ(FormatFixed2(c.value), local(c.f2)) << c.value;
        }
    }
}

TEST_F(MarkupTest, PowerOfTenFormShowsFiveSignificantDigits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0012, "1.2000 \\periodcentered  10^-3 "},      {206000, "2.0600 \\periodcentered  10^5 "},
        {3.5, "3.5000 \\periodcentered  10^0 "},          {0, "0.0000 \\periodcentered  10^0 "},
        {-0.0, "0.0000 \\periodcentered  10^0 "},         {-0.00125207, "-1.2521 \\periodcentered  10^-3 "},
        {-250, "-2.5000 \\periodcentered  10^2 "},        {9.99996, "1.0000 \\periodcentered  10^1 "},
        {1.5e-300, "1.5000 \\periodcentered  10^-300 "},  {nan, "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatPower10(c.value), c.text) << c.value;

    const test::RegionalFormatsScope comma(',');
    EXPECT_EQ(FormatPower10(0.0012), "1,2000 \\periodcentered  10^-3 ");
    // The trailing blank ends the exponent and is consumed: what follows is shown directly.
    EXPECT_EQ(Commands(FormatPower10(0.0012) + " Pa"),
              (Lines{"(1,2000 ) show", "/periodcentered glyphshow", "( 10) show", "(-3) supershow", "( Pa) show"}));
}

// Replaces the prologue's showing procedures by ones that print what they get,
// so the test sees exactly which text the document shows.
const char* const Tracer = "/show { (S:) print print (|) print } def\r\n"
                           "/supershow { (U:) print print (|) print } def\r\n"
                           "/subshow { (D:) print print (|) print } def\r\n"
                           "/glyphshow { (G:) print =string cvs print (|) print } def\r\n";

TEST_F(MarkupTest, AnyTextGivesAWellFormedProgramShowingExactlyThatText) {
    const struct {
        std::string markup;
        std::string shown;
    } cases[] = {
        {"x_a(b y^)) z^\\w", "S:x|D:a(b|S:y|U:))|S:z|G:w|"},
        {"^(((", "U:(((|"},
        {"_) show (pwned) print (", "D:)|S:show |G:parenleft|S:pwned|G:parenright|S: print |G:parenleft|"},
        {"a\\)b\\\\", "S:a|G:parenright|S:b|"},
        {"_%comment ^}{", "D:%comment|U:}{|"},
        {"\xC8"
         "_\xE8(",
         "G:Ccaron|D:\xE8(|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        // The real prologue shows it without a PostScript error ...
        PsCreateFile(dir.file("page.ps"));
        PsBeginDocument("c", "t");
        PsSetFont("Times-Roman", 10);
        PsTextAt(c.markup, 100, 100);
        PsShowPage();
        const std::string page = PsEndDocument();
        test::ExpectRendersCleanly(page);
        std::filesystem::remove(page);

        // ... and the strings that reach the showing procedures are exactly the text's.
        PsCreateFile(dir.file("traced.ps"));
        PsWriteLine(Tracer);
        PsSetFont("Times-Roman", 10);
        PsShowMarkup(c.markup);
        const std::string traced = PsEndDocument();
        std::string fontMacro = dir.write("font.ps", "/font { exch findfont exch scalefont setfont } def\n"
                                                     "/currentfontsize 10 def\n");
        const auto run = test::RunGhostscript({fontMacro, traced});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output, c.shown);
        std::filesystem::remove(traced);
    }
}

} // namespace
} // namespace tarvisco
