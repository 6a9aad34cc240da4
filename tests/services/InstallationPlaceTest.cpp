// Finding the installation data and the user's folders.
#include <gtest/gtest.h>

#include <filesystem>

#include <functional>

#include <sys/stat.h>

#include "Configuration.h"
#include "Files.h"
#include "InstallationPlace.h"
#include "SafeFile.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using namespace tarvisco;
using tarvisco::test::ReadFile;
using tarvisco::test::TempDir;
using tarvisco::test::WriteFile;

namespace {

// A tree with the data document where a case puts it: "here", "bin", "share/tarvisco".
struct Tree {
    TempDir dir;
    fs::path here() const { return dir.path() / "here"; }
    fs::path bin() const { return dir.path() / "bin"; }
    fs::path share() const { return dir.path() / "share" / "tarvisco"; }
    explicit Tree(std::initializer_list<const char*> withData) {
        for (const fs::path& folder : {here(), bin(), share()}) fs::create_directories(folder);
        for (const char* where : withData) dir.write(std::string(where) + "/Tarvisco.dax", "<data/>");
    }
};

} // namespace

// The program's own installation only: a current folder that holds data (a
// project folder received from someone) is never taken by chance.
TEST(InstallationPlaceTest, BesideTheProgramThenShared) {
    struct Case {
        std::initializer_list<const char*> withData;
        const char* expected; // "" when none is found
    };
    const Case cases[] = {
        {{"here", "bin", "share/tarvisco"}, "bin"},
        {{"bin", "share/tarvisco"}, "bin"},
        {{"here", "share/tarvisco"}, "share/tarvisco"},
        {{"here"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const Tree tree(c.withData);
        const auto found = FindInstallationFolder(tree.bin());
        if (*c.expected) {
            ASSERT_TRUE(found) << c.expected;
            EXPECT_TRUE(fs::equivalent(*found, tree.dir.path() / c.expected)) << found->string();
        } else {
            EXPECT_FALSE(found) << found->string();
        }
    }
    // A folder merely named like the data document is no installation.
    const Tree tree({});
    fs::create_directories(tree.bin() / "Tarvisco.dax");
    EXPECT_FALSE(FindInstallationFolder(tree.bin()));
    EXPECT_FALSE(FindInstallationFolder({}));
}

TEST(InstallationPlaceTest, UserFoldersFollowTheEnvironment) {
    TempDir dir;
    const std::string home = dir.path().string();
    EXPECT_EQ(UserFolders({home, "", ""}).ConfigFolder(), dir.path() / ".config" / "tarvisco");
    EXPECT_EQ(UserFolders({home, "/cfg", ""}).ConfigFolder(), fs::path("/cfg/tarvisco"));
    // A relative XDG_CONFIG_HOME is ignored, not taken from wherever the program started.
    EXPECT_EQ(UserFolders({home, "cfg", ""}).ConfigFolder(), dir.path() / ".config" / "tarvisco");

    EXPECT_EQ(UserFolders({home, "", ""}).ReportFolder(), dir.path() / "Documents" / "Tarvisco");
    EXPECT_EQ(UserFolders({home, "", "/docs"}).ReportFolder(), fs::path("/docs/Tarvisco"));
    // The user's directory file, as desktops write it, with $HOME.
    fs::create_directories(dir.path() / ".config");
    dir.write(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Plocha\"\n"
                                        "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
    EXPECT_EQ(UserFolders({home, "", ""}).ReportFolder(), dir.path() / "Dokumenty" / "Tarvisco");
    dir.write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"relative/docs\"\n");
    EXPECT_EQ(UserFolders({home, "", ""}).ReportFolder(), dir.path() / "Documents" / "Tarvisco");
}

// Portable is what the folder's marker says, not what the process may write:
// root may write anywhere, and a user into an installation under their home.
TEST(InstallationPlaceTest, OnlyAMarkedFolderIsPortable) {
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked" : "not marked");
        TempDir dir;
        fs::create_directories(dir.path() / "inst");
        dir.write("inst/Tarvisco.ini", "[tarvisco]\nLanguage=english\nReportDir=reports\n");
        if (marked) dir.write("inst/Tarvisco.portable", "portable\n");
        const UserFolders user{dir.file("home"), "", ""};
        const InstallationPlace place = PlaceInstallation(dir.path() / "inst", user);
        EXPECT_EQ(place.portable, marked);
        EXPECT_TRUE(place.settingsWarning.empty()) << place.settingsWarning;
        if (marked) {
            EXPECT_EQ(place.settingsFile, dir.path() / "inst" / "Tarvisco.ini");
            EXPECT_TRUE(place.defaultReportFolder.empty());
            EXPECT_FALSE(fs::exists(dir.path() / "home"));
        } else {
            EXPECT_EQ(place.settingsFile, user.ConfigFolder() / "Tarvisco.ini");
            EXPECT_EQ(place.defaultReportFolder, user.ReportFolder());
            EXPECT_EQ(ReadFile(place.settingsFile), "[tarvisco]\nLanguage=english\nReportDir=" +
                                                        user.ReportFolder().string() + "\n");
        }
    }
}

// A user settings file that cannot be used gives way to the shipped settings,
// with the reports in the user's folder (never the installation's), and says so.
TEST(InstallationPlaceTest, UnusableUserSettingsFallBackToTheShippedOnes) {
    const struct {
        const char* what;
        std::function<void(const fs::path& file)> spoil;
        const char* why;
    } cases[] = {
        {"FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"too large", [](const fs::path& file) { WriteFile(file, std::string(MaxTextFileBytes + 1, ';')); },
         "larger than 4 MB"},
        {"folder", [](const fs::path& file) { fs::create_directories(file); }, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        fs::create_directories(dir.path() / "inst");
        dir.write("inst/Tarvisco.ini", "[tarvisco]\nLanguage=english\nReportDir=reports\n");
        const UserFolders user{dir.file("home"), "", ""};
        fs::create_directories(user.ConfigFolder());
        c.spoil(user.ConfigFolder() / "Tarvisco.ini");
        const InstallationPlace place = PlaceInstallation(dir.path() / "inst", user);
        EXPECT_FALSE(place.portable);
        EXPECT_EQ(place.settingsFile, dir.path() / "inst" / "Tarvisco.ini");
        EXPECT_FALSE(place.SavesSettings());
        EXPECT_NE(place.settingsWarning.find((user.ConfigFolder() / "Tarvisco.ini").string()), std::string::npos)
            << place.settingsWarning;
        EXPECT_NE(place.settingsWarning.find(c.why), std::string::npos) << place.settingsWarning;
        EXPECT_NE(place.settingsWarning.find(user.ReportFolder().string()), std::string::npos) << place.settingsWarning;

        TConfiguration settings(place.settingsFile.string());
        ApplyPlaceToSettings(place, settings);
        EXPECT_EQ(settings.GetValue("ReportDir"), user.ReportFolder().string());
        EXPECT_EQ(settings.GetValue("Language"), "english");
    }
    // A usable file that names no report folder gets the user's.
    TempDir dir;
    const UserFolders user{dir.file("home"), "", ""};
    fs::create_directories(user.ConfigFolder());
    fs::create_directories(dir.path() / "inst");
    dir.write("inst/Tarvisco.ini", "[tarvisco]\nReportDir=reports\n");
    WriteFile(user.ConfigFolder() / "Tarvisco.ini", "[tarvisco]\nLanguage=czech\n");
    const InstallationPlace place = PlaceInstallation(dir.path() / "inst", user);
    EXPECT_TRUE(place.SavesSettings()) << place.settingsWarning;
    TConfiguration settings(place.settingsFile.string());
    ApplyPlaceToSettings(place, settings);
    EXPECT_EQ(settings.GetValue("ReportDir"), user.ReportFolder().string());
    EXPECT_EQ(settings.GetValue("Language"), "czech");
}

TEST(InstallationPlaceTest, OnlyTheProgramsOwnReportFolderIsCreated) {
    TempDir dir;
    InstallationPlace place;
    place.portable = false;
    place.defaultReportFolder = dir.path() / "Documents" / "Tarvisco";
    EXPECT_TRUE(PrepareReportFolder(place, (dir.path() / "elsewhere").string()));
    EXPECT_FALSE(fs::exists(dir.path() / "elsewhere"));
    EXPECT_TRUE(PrepareReportFolder(place, (dir.path() / "Documents" / "." / "Tarvisco").string()));
    EXPECT_TRUE(fs::is_directory(place.defaultReportFolder));
}
