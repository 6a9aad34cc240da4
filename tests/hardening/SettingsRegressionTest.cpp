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

} // namespace
} // namespace tarvisco
