// Settings lines the program cannot use survive a save untouched.
#include <string>

#include <gtest/gtest.h>

#include "Configuration.h"
#include "TempDir.h"

namespace tarvisco {
namespace {

TEST(SettingsRegression, LinesWithoutANameSurviveASave) {
    test::TempDir dir;
    const std::string path =
        dir.write("Tarvisco.ini", "[tarvisco]\r\n=abc\r\n = spaced\r\nLanguage=english\r\n[other]\r\n=x\r\n");
    TConfiguration config(path);
    config.SetValue("ReportDir", "C:\\reports");
    ASSERT_TRUE(config.Save(path));
    EXPECT_EQ(dir.read("Tarvisco.ini"),
              "[tarvisco]\r\n=abc\r\n = spaced\r\nLanguage=english\r\nReportDir=C:\\reports\r\n[other]\r\n=x\r\n");
}

// Lines the save does not change come back byte for byte, whatever their ends;
// the lines it writes end like the file's.
TEST(SettingsRegression, UntouchedLinesKeepTheirBytes) {
    const struct {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"stray carriage returns", "y\n|x\n\r\r", "y\n|x\n\r\r\n\n[tarvisco]\nReportDir=r\n"},
        {"a line feed line in a CR LF file", "[a]\r\nk=v\n[tarvisco]\r\nLanguage=cs\r\n",
         "[a]\r\nk=v\n[tarvisco]\r\nLanguage=cs\r\nReportDir=r\r\n"},
        {"a carriage return inside a value", "[tarvisco]\nx=a\r \nLanguage = cs\n",
         "[tarvisco]\nx=a\r \nLanguage = cs\nReportDir=r\n"},
        {"byte order mark", "\xEF\xBB\xBF[tarvisco]\nReportDir=old\n", "\xEF\xBB\xBF[tarvisco]\nReportDir=r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir.write("Tarvisco.ini", c.before);
        TConfiguration config(path);
        config.SetValue("ReportDir", "r");
        ASSERT_TRUE(config.Save(path));
        EXPECT_EQ(dir.read("Tarvisco.ini"), c.after);
        EXPECT_EQ(TConfiguration(path).GetValue("ReportDir"), "r");
    }
}

} // namespace
} // namespace tarvisco
