#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Error.h"
#include "PostScript.h"
#include "Report.h"
#include "RegionalFormatsScope.h"
#include "ReportSupport.h"
#include "TempDir.h"

namespace tarvisco {
namespace {

using test::DocumentLines;
using test::ReadFile;

class PostScriptTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (PsDocumentOpen()) {
            try {
                PsEndDocument();
            } catch (const Error&) {}
        }
        SetReportClock({});
    }

    // Writes one document with the given body and returns its lines.
    template <typename Body>
    std::vector<std::string> Document(Body body) {
        PsCreateFile(dir.file("doc.ps"));
        body();
        const std::string path = PsEndDocument();
        const auto lines = DocumentLines(path);
        std::filesystem::remove(path);
        return lines;
    }

    test::TempDir dir;
};

TEST_F(PostScriptTest, HeaderPrologueAndTrailerAreWrittenByteForByte) {
    SetReportClock([] { return test::Moment(2026, 12, 7, 9, 5, 3); });
    const std::string path = dir.file("head.ps");
    PsCreateFile(path);
    PsBeginDocument("Tarvisco.PsGen", "Report");
    PsShowPage();
    PsEndDocument();

    const std::string expected =
        "%!PS-Adobe-2.0\r\n"
        "%%Creator: Tarvisco.PsGen\r\n"
        "%%Title: Report\r\n"
        "%%CreationDate: Mon Dec 7 9:5:3 2026\r\n"
        "%%PageOrder: Ascend\r\n"
        "%%DocumentPaperSizes: a4\r\n"
        "%%EndComments\r\n"
        "% --- Macro Definitions ---\r\n"
        "/textheight { gsave 0 0 moveto (H\xCDpg) true charpath pathbbox exch pop 3 -1 roll pop exch sub grestore } "
        "bind def\r\n"
        "/supershow { textheight /ssbfntsize exch def currentfont /ssbfntbase exch def currentpoint ssbfntsize 0.5 "
        "mul add moveto currentfont 0.7 scalefont setfont show currentpoint ssbfntsize 0.5 mul sub moveto "
        "ssbfntbase setfont } bind def\r\n"
        "/subshow { textheight /ssbfntsize exch def currentfont /ssbfntbase exch def currentpoint ssbfntsize 0.33 "
        "mul sub moveto currentfont 0.7 scalefont setfont show currentpoint ssbfntsize 0.33 mul add moveto "
        "ssbfntbase setfont } bind def\r\n"
        "/symshow { currentfont exch /Symbol findfont textheight scalefont setfont glyphshow setfont } bind def\r\n"
        "/beginsub { currentfont 0.7 scalefont setfont textheight /ssbfntsize exch def currentpoint ssbfntsize "
        "0.33 mul sub moveto } bind def\r\n"
        "/endsub { currentfont 1 0.7 div scalefont setfont\tcurrentpoint ssbfntsize 0.33 mul add moveto } bind "
        "def\r\n"
        "/beginsup { currentfont 0.7 scalefont setfont textheight /ssbfntsize exch def currentpoint ssbfntsize 0.5 "
        "mul add moveto } bind def\r\n"
        "/endsup { currentfont 1 0.7 div scalefont setfont\tcurrentpoint ssbfntsize 0.5 mul sub moveto } bind "
        "def\r\n"
        "/font { /currentfontsize exch def /currentfontname exch def currentfontname findfont currentfontsize "
        "scalefont setfont } bind def\r\n"
        "/nonapproxequal { currentpoint /approxequal symshow currentpoint 4 2 roll textheight 0.07 mul sub exch "
        "textheight 0.2 mul add exch moveto /fraction symshow moveto } bind def\r\n"
        "% --- Page Settings ---\r\n"
        "<< /PageSize [595 842] >> setpagedevice\r\n"
        "% --- Document Output ---\r\n"
        "showpage\r\n"
        "%%Trailer\r\n"
        "%%EOF\r\n";
    EXPECT_EQ(ReadFile(path), expected);
    test::ExpectRendersCleanly(path);
}

TEST_F(PostScriptTest, CreationDateUsesEnglishNamesAndNoLeadingZeros) {
    const struct {
        std::tm moment;
        const char* line;
    } cases[] = {
        {test::Moment(2026, 12, 14, 13, 28, 36), "%%CreationDate: Mon Dec 14 13:28:36 2026"},
        {test::Moment(2027, 1, 3, 0, 0, 0), "%%CreationDate: Sun Jan 3 0:0:0 2027"},
        {test::Moment(2028, 2, 29, 23, 59, 59), "%%CreationDate: Tue Feb 29 23:59:59 2028"},
    };
    for (const auto& c : cases) {
        SetReportClock([&] { return c.moment; });
        const auto lines = Document([] { PsBeginDocument("c", "t"); });
        ASSERT_GT(lines.size(), 3u);
        EXPECT_EQ(lines[3], c.line);
    }
}

TEST_F(PostScriptTest, LineEndsAreAddedUnlessTheTextEndsWithLineFeed) {
    const std::string longLine(3000, 'x'); // longer than any line the report writes
    const std::string path = dir.file("lines.ps");
    PsCreateFile(path);
    PsWriteLine("abc");
    PsWriteLine("");
    PsWriteLine("ends with LF\n");
    PsWriteLine("ends with CR LF\r\n");
    PsWriteLine("tab\tand\rcr");
    PsWriteLine(longLine);
    PsEndDocument();
    EXPECT_EQ(ReadFile(path),
              "abc\r\n\r\nends with LF\nends with CR LF\r\ntab\tand\rcr\r\n" + longLine + "\r\n%%Trailer\r\n%%EOF\r\n");
}

TEST_F(PostScriptTest, WritingWithoutAnOpenDocumentDoesNothing) {
    auto everything = [] {
        PsBeginDocument("c", "t");
        PsWriteLine("x");
        PsSetLineWidth(1);
        PsRectangle(1, 2, 3, 4);
        PsSetFont("Times-Roman", 10);
        EXPECT_FALSE(PsDefineHexImage("missing.hgz", "Img"));
        PsShowPage();
        PsEndDocument();
    };
    EXPECT_FALSE(PsDocumentOpen());
    EXPECT_NO_THROW(everything());

    const std::string path = dir.file("closed.ps");
    PsCreateFile(path);
    EXPECT_TRUE(PsDocumentOpen());
    PsEndDocument();
    EXPECT_FALSE(PsDocumentOpen());
    EXPECT_NO_THROW(everything());
    EXPECT_EQ(ReadFile(path), "%%Trailer\r\n%%EOF\r\n");
}

TEST_F(PostScriptTest, NumbersUseAPointAndAtMostFiveDecimals) {
    const test::RegionalFormatsScope comma(',');
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {18, "18"},
        {0.5, "0.5"},
        {MmToPt(20), "56.69291"},
        {MmToPt(230), "651.9685"},
        {MmToPt(3), "8.50394"},
        {MmToPt(294), "833.38583"},
        {123456.123456, "123456.12346"},
        {2.000004, "2"},
        {0.000004, "0"},
        {1e7, "10000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(PsNumber(c.value), c.text) << c.value;
}

TEST_F(PostScriptTest, DrawingOperationsWriteTheirLines) {
    const auto lines = Document([] {
        PsSetLineWidth(1);
        PsSetFont("Helvetica-Bold", 18);
        PsSetFont("Times-Roman", 10.5);
        PsRectangle(MmToPt(3), MmToPt(3), MmToPt(207), MmToPt(294));
    });
    const std::vector<std::string> expected = {
        "1 setlinewidth",
        "/Helvetica-Bold 18 font",
        "/Times-Roman 10.5 font",
        "newpath",
        "8.50394 8.50394 moveto",
        "586.77165 8.50394 lineto",
        "586.77165 833.38583 lineto",
        "8.50394 833.38583 lineto",
        "closepath",
        "stroke",
        "%%Trailer",
        "%%EOF",
    };
    EXPECT_EQ(lines, expected);
}

// The data lines of a hex image: two lowercase digits and a blank per byte, 160 bytes a line.
std::vector<std::string> HexLines(const std::string& bytes) {
    std::vector<std::string> lines;
    static const char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 160 == 0) lines.emplace_back();
        const auto b = static_cast<unsigned char>(bytes[i]);
        lines.back() += std::string{digits[b >> 4], digits[b & 15], ' '};
    }
    return lines;
}

TEST_F(PostScriptTest, HexImageIsWrittenIn160ByteLines) {
    std::string pattern;
    for (int i = 0; i < 500; ++i) pattern += static_cast<char>((i * 37) & 0xFF);
    const struct {
        const char* what;
        std::string content;
        std::size_t dataLines;
    } cases[] = {
        {"empty", "", 0},
        {"one byte, a line feed", "\n", 1},
        {"exactly one line", pattern.substr(0, 160), 1},
        {"exactly two lines", pattern.substr(0, 320), 2},
        {"one byte into a third line", pattern.substr(0, 321), 3},
        {"all byte values",
         [] {
             std::string all;
             for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
             return all;
         }(),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string image = dir.file("image.hgz");
        test::WriteZlib(image, c.content);
        bool written = false;
        const auto lines = Document([&] { written = PsDefineHexImage(image, "Img"); });
        EXPECT_TRUE(written);
        std::vector<std::string> expected = {"/Img <"};
        for (const auto& line : HexLines(c.content)) expected.push_back(line);
        expected.insert(expected.end(), {"> def", "%%Trailer", "%%EOF"});
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(expected.size(), c.dataLines + 4);
        if (c.content == "\n") {
            EXPECT_EQ(lines[1], "0a ");
        }
        if (c.content.size() >= 160) {
            EXPECT_EQ(lines[1].size(), 480u);
        }
    }
}

TEST_F(PostScriptTest, MissingImageFileWritesNothing) {
    bool written = true;
    const auto lines = Document([&] { written = PsDefineHexImage(dir.file("absent.hgz"), "Img"); });
    EXPECT_FALSE(written);
    EXPECT_EQ(lines, (std::vector<std::string>{"%%Trailer", "%%EOF"}));
}

TEST_F(PostScriptTest, BrokenImageDataRaiseAnErrorAndWriteNoPartOfTheImage) {
    std::string valid(400, 'a');
    const std::string truncatedFile = dir.file("truncated.hgz");
    test::WriteZlib(truncatedFile, valid);
    const std::string packed = ReadFile(truncatedFile);
    std::ofstream(truncatedFile, std::ios::binary) << packed.substr(0, packed.size() - 6);

    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"not compressed at all", dir.write("plain.hgz", "this is not a zlib stream")},
        {"empty file", dir.write("empty.hgz", "")},
        {"stream cut short", truncatedFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PsCreateFile(dir.file("broken.ps"));
        PsWriteLine("before");
        try {
            PsDefineHexImage(c.file, "Img");
            ADD_FAILURE() << "no error raised";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
        const std::string path = PsEndDocument();
        const auto lines = DocumentLines(path);
        std::filesystem::remove(path);
        EXPECT_EQ(lines, (std::vector<std::string>{"before", "%%Trailer", "%%EOF"}));
    }
}

TEST_F(PostScriptTest, FileThatCannotBeCreatedRaisesErrorNamingIt) {
    const std::string path = (dir.path() / "no such folder" / "r.ps").string();
    try {
        PsCreateFile(path);
        FAIL() << "no error raised";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + path + "\": No such file or directory");
    }
    EXPECT_FALSE(PsDocumentOpen());
}

// An unfinished document is no document: a second one drops it, and nothing
// of it is left under its name or any other.
TEST_F(PostScriptTest, CreatingASecondFileDropsTheUnfinishedOne) {
    const std::string first = dir.file("first.ps");
    const std::string second = dir.file("second.ps");
    PsCreateFile(first);
    PsWriteLine("unfinished");
    PsCreateFile(second);
    PsWriteLine("new");
    EXPECT_EQ(PsEndDocument(), second);
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(ReadFile(second), "new\r\n%%Trailer\r\n%%EOF\r\n");

    // A failed creation also leaves no document open, and the earlier one dropped.
    PsCreateFile(first);
    EXPECT_THROW(PsCreateFile(dir.file("missing/x.ps")), Error);
    EXPECT_FALSE(PsDocumentOpen());
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The folder goes while the document is written: the error names the file,
// and nothing is left behind.
TEST_F(PostScriptTest, WriteErrorIsReportedWhenTheDocumentEnds) {
    const std::filesystem::path folder = dir.path() / "going";
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "r.ps").string();
    PsCreateFile(path);
    for (int i = 0; i < 100; ++i) PsWriteLine("a line that cannot be stored");
    std::filesystem::remove_all(folder);
    try {
        PsEndDocument();
        FAIL() << "the lost lines went unnoticed";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("\"" + path + "\""), std::string::npos) << e.what();
    }
    EXPECT_FALSE(PsDocumentOpen());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(PostScriptTest, GlyphTableNamesTheWindows1250Letters) {
    const auto& names = GlyphNames();
    const struct {
        unsigned char byte;
        const char* name;
    } cases[] = {
        {0x8A, "Scaron"},  {0x8D, "Tcaron"},  {0x9E, "zcaron"},  {0xC4, "Adieresis"}, {0xC7, "Ccedilla"},
        {0xCD, "Iacute"},  {0xD9, "Uring"},   {0xE8, "ccaron"},  {0xEF, "dcaron"},    {0xF9, "uring"},
        {0xFD, "yacute"},  {0x00, "lozenge"}, {0x09, "lozenge"}, {0x1A, "lozenge"},   {0x80, "lozenge"},
        {0xFF, "lozenge"}, {0xE4, "lozenge"},
    };
    for (const auto& c : cases) EXPECT_EQ(names[c.byte], c.name) << int(c.byte);
    EXPECT_EQ(std::count(names.begin(), names.end(), "lozenge"), 256 - 33);
}

} // namespace
} // namespace tarvisco
