#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Error.h"
#include "Files.h"
#include "SafeFile.h"
#include "TempDir.h"

namespace tarvisco {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReadRegularFile, ReadsOnlyRegularFilesUpToTheLimit) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir.file("zero"));
    fs::create_symlink(dir.write("target", "linked"), dir.file("link"));
    const struct {
        const char* what;
        std::string path;
        std::size_t limit;
        FileRead::Outcome outcome;
        std::string bytesOrReason;
    } cases[] = {
        {"regular file", dir.write("plain", "abc"), 10, FileRead::Outcome::Read, "abc"},
        {"exactly the limit", dir.write("full", "0123456789"), 10, FileRead::Outcome::Read, "0123456789"},
        {"empty file", dir.write("empty", ""), 10, FileRead::Outcome::Read, ""},
        {"link to a regular file", dir.file("link"), 10, FileRead::Outcome::Read, "linked"},
        {"missing", dir.file("none"), 10, FileRead::Outcome::Missing, ""},
        {"one byte over", dir.write("over", "0123456789a"), 10, FileRead::Outcome::Refused, "larger than 10 bytes"},
        {"over a megabyte limit", dir.write("big", std::string(1025, 'x')), 1024, FileRead::Outcome::Refused,
         "larger than 1024 bytes"},
        // Neither waits for a writer nor reads without end.
        {"FIFO", fifo, 10, FileRead::Outcome::Refused, "not a regular file"},
        {"link to /dev/zero", dir.file("zero"), MaxTextFileBytes, FileRead::Outcome::Refused, "not a regular file"},
        {"folder", dir.path().string(), 10, FileRead::Outcome::Refused, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FileRead read = ReadRegularFile(c.path, c.limit);
        EXPECT_EQ(read.outcome, c.outcome);
        if (c.outcome == FileRead::Outcome::Read) EXPECT_EQ(read.bytes, c.bytesOrReason);
        if (c.outcome == FileRead::Outcome::Refused)
            EXPECT_EQ(read.reason.rfind(c.bytesOrReason, 0), 0u) << read.reason;
    }
    EXPECT_EQ(ReadRegularFile(dir.write("mb", ""), MaxTextFileBytes).outcome, FileRead::Outcome::Read);
    EXPECT_EQ(SizeText(MaxTextFileBytes), "4 MB");
}

TEST(Shortened, KeepsShortTextsAndCutsLongOnesBetweenCharacters) {
    EXPECT_EQ(Shortened("short", 10), "short");
    EXPECT_EQ(Shortened(std::string(10, 'a'), 10), std::string(10, 'a'));
    EXPECT_EQ(Shortened(std::string(100000000, 'k'), 80), std::string(80, 'k') + "\xE2\x80\xA6");
    // "é" is two bytes: the cut backs up to before it rather than split it.
    EXPECT_EQ(Shortened("abc\xC3\xA9z", 4), "abc\xE2\x80\xA6");
}

TEST(NewFileInFolder, TakesTheFirstFreeNameAndNeverReplacesOrFollows) {
    TempDir dir;
    const fs::path victim = dir.write("victim", "keep me");
    fs::create_symlink(victim, dir.file("planted.ps"));
    dir.write("taken.ps", "first");
    dir.write("taken-2.ps", "second");
    const struct {
        const char* what;
        std::string name;
        std::string published;
    } cases[] = {
        {"free name", "free.ps", "free.ps"},
        {"a link planted under the name is left alone", "planted.ps", "planted-2.ps"},
        {"taken twice", "taken.ps", "taken-3.ps"},
        {"no extension", "noext", "noext"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewFileInFolder file(dir.path(), c.name);
        EXPECT_EQ(file.Publish("new " + c.name), dir.path() / c.published);
        EXPECT_EQ(ReadFile(dir.path() / c.published), "new " + c.name);
    }
    EXPECT_EQ(ReadFile(victim), "keep me");
    EXPECT_EQ(ReadFile(dir.path() / "taken.ps"), "first");
    EXPECT_EQ(ReadFile(dir.path() / "taken-2.ps"), "second");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "planted.ps"));
    // Nothing temporary stays behind.
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"free.ps", "noext", "planted-2.ps", "planted.ps",
                                                           "taken-2.ps", "taken-3.ps", "taken.ps", "victim"}));
}

TEST(NewFileInFolder, LeavesNothingWhenDiscardedOrFailed) {
    TempDir dir;
    {
        NewFileInFolder discarded(dir.path(), "report.ps");
        EXPECT_EQ(Names(dir.path()).size(), 1u); // the temporary file, under no report's name
        discarded.Discard();
    }
    { NewFileInFolder dropped(dir.path(), "report.ps"); } // never published
    EXPECT_TRUE(Names(dir.path()).empty());

    // The folder goes away while the file is written: an error naming the file, and no file.
    const fs::path folder = dir.path() / "gone";
    fs::create_directory(folder);
    NewFileInFolder file(folder, "report.ps");
    fs::remove_all(folder);
    try {
        file.Publish("text");
        FAIL() << "no error raised";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find((folder / "report.ps").string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(folder));

    // A folder that cannot hold the file is named in the error.
    try {
        NewFileInFolder missing(dir.path() / "no such folder", "report.ps");
        FAIL() << "no error raised";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to create file \"" +
                                             (dir.path() / "no such folder" / "report.ps").string() +
                                             "\": No such file or directory");
    }
}

TEST(ReplaceFileContents, WritesTheLinkedFileAndNeverFollowsAPlantedTemporaryName) {
    TempDir dir;
    const fs::path real = dir.write("real.ini", "old");
    ::chmod(real.c_str(), 0640);
    fs::create_symlink("real.ini", dir.file("settings.ini"));
    // Where an older save put its temporary file: a link planted there is never written through.
    const fs::path victim = dir.write("victim", "keep me");
    fs::create_symlink(victim, dir.file("settings.ini.tmp"));
    fs::create_symlink(victim, dir.file("real.ini.tmp"));

    ASSERT_TRUE(ReplaceFileContents(dir.file("settings.ini"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir.file("settings.ini")));
    EXPECT_EQ(ReadFile(real), "new");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(ReadFile(victim), "keep me");

    // A new file is created; a folder in the way is refused and kept.
    ASSERT_TRUE(ReplaceFileContents(dir.file("fresh.ini"), "fresh"));
    EXPECT_EQ(ReadFile(dir.file("fresh.ini")), "fresh");
    fs::create_directory(dir.file("folder.ini"));
    EXPECT_FALSE(ReplaceFileContents(dir.file("folder.ini"), "x"));
    EXPECT_TRUE(fs::is_directory(dir.file("folder.ini")));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"folder.ini", "fresh.ini", "real.ini", "real.ini.tmp",
                                                           "settings.ini", "settings.ini.tmp", "victim"}));
}

} // namespace
} // namespace tarvisco
