// Files the user or the system can spoil under the running program: the report
// folder, the disk, the logos and the settings file. Each case checks the text
// the user is shown and that no file written before was damaged.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Calculation.h"
#include "Ghostscript.h"

namespace tarvisco::hardening {
namespace {

namespace fs = std::filesystem;

const std::string ReportFailed = "The calculation report could not be written: ";

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Whether Ghostscript reads the whole document without an error.
testing::AssertionResult GhostscriptParses(const fs::path& file) {
    const test::GhostscriptRun run = test::RunGhostscript({file.string()});
    if (run.exitCode == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << file << " (exit code " << run.exitCode << "): " << run.output;
}

// The immutable attribute stops even root from creating files in a folder,
// which permission bits do not. Cleared again on destruction.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const fs::path& folder) : folder_(folder) { set_ = Flag(true); }
    ~ImmutableFolder() {
        if (set_) Flag(false);
    }
    bool set() const { return set_; }

private:
    bool Flag(bool on) {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    fs::path folder_;
    bool set_ = false;
};

class ReportFaults : public Installation {
protected:
    fs::path reports() const { return dir.path() / "reports"; }

    // A first calculation that writes its report normally.
    std::string FirstReport() {
        Window window;
        const ComputeResult result = Calculate(1, window);
        EXPECT_TRUE(result.completed) << result.errorMessage;
        EXPECT_TRUE(window.errors.empty());
        return ReadBytes(reports() / ReportName(1));
    }

    // The second calculation fails at the report: the text shown, nothing
    // announced as this calculation's report.
    void ExpectCreateFailure(const fs::path& folder, const std::string& why) {
        Window window;
        const ComputeResult result = Calculate(2, window);
        EXPECT_EQ(result.stop, StopKind::Stopped);
        EXPECT_FALSE(result.completed);
        ASSERT_EQ(window.errors.size(), 1u);
        EXPECT_EQ(window.errors[0],
                  ReportFailed + "Unable to create file " + Quoted(folder / ReportName(2)) + ": " + why);
        EXPECT_TRUE(window.reportNames.empty()) << "the window was given " << window.reportNames[0];
    }
};

TEST_F(ReportFaults, MissingFolderIsNamedAndNotCreated) {
    const std::string first = FirstReport();
    const fs::path missing = dir.path() / "no such folder";
    SetReportFolder(missing);
    ExpectCreateFailure(missing, "No such file or directory");
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(ReadBytes(reports() / ReportName(1)), first);
}

TEST_F(ReportFaults, FolderRemovedBetweenTwoCalculations) {
    FirstReport();
    fs::remove_all(reports());
    ExpectCreateFailure(reports(), "No such file or directory");
    EXPECT_FALSE(fs::exists(reports()));
}

// A "folder" that is a regular file: the path to the report leads through a
// file. The file itself is left as it was.
TEST_F(ReportFaults, FolderThatIsAFile) {
    const std::string first = FirstReport();
    const fs::path file = dir.path() / "reports.txt";
    dir.write("reports.txt", "not a folder\n");
    SetReportFolder(file);
    ExpectCreateFailure(file, "Not a directory");
    EXPECT_EQ(ReadBytes(file), "not a folder\n");
    EXPECT_EQ(ReadBytes(reports() / ReportName(1)), first);
}

TEST_F(ReportFaults, ReadOnlyFolder) {
    const std::string first = FirstReport();
    ImmutableFolder readOnly(reports());
    if (!readOnly.set()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
    ExpectCreateFailure(reports(), "Operation not permitted");
    EXPECT_EQ(FilesIn(reports()), std::vector<std::string>{ReportName(1)});
    EXPECT_EQ(ReadBytes(reports() / ReportName(1)), first);
}

// The disk fills while the report is written (here: a file size limit of a
// few bytes). The error shows when the report is finished and names it;
// nothing of the report is left, nor offered to the window.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit previous_{};
    void (*handler_)(int) = nullptr;
};

TEST_F(ReportFaults, FullDiskIsReportedWithTheFileNameAndLeavesNothing) {
    const std::string first = FirstReport();
    Window window;
    ComputeResult result;
    {
        const FileSizeLimit full(1000);
        result = Calculate(2, window);
    }
    EXPECT_EQ(result.stop, StopKind::Stopped);
    EXPECT_FALSE(result.completed);
    ASSERT_EQ(window.errors.size(), 1u);
    EXPECT_EQ(window.errors[0], ReportFailed + "Unable to write file " + Quoted(reports() / ReportName(2)) + ": " +
                                    std::make_error_code(std::errc::file_too_large).message());
    EXPECT_TRUE(window.reportNames.empty() || window.reportNames.back().empty())
        << "the window keeps " << window.reportNames.back();
    EXPECT_TRUE(result.reportFileName.empty());
    EXPECT_TRUE(result.reportPath.empty());
    EXPECT_EQ(FilesIn(reports()), std::vector<std::string>{ReportName(1)});
    EXPECT_EQ(ReadBytes(reports() / ReportName(1)), first);

    // A later calculation writes its report again.
    Window later;
    EXPECT_TRUE(Calculate(3, later).completed);
    EXPECT_TRUE(later.errors.empty());
    EXPECT_TRUE(GhostscriptParses(reports() / ReportName(3)));
}

// A link planted under the coming report name (report names are predictable)
// is not followed: the file it names keeps its bytes, the report takes the next name.
TEST_F(ReportFaults, LinkPlantedUnderTheReportNameIsNotFollowed) {
    const fs::path victim = dir.path() / "victim.txt";
    dir.write("victim.txt", "precious\n");
    fs::create_symlink(victim, reports() / ReportName(2));
    fs::create_symlink("/dev/full", reports() / ("report-20261214-132802-2.ps"));
    Window window;
    const ComputeResult result = Calculate(2, window);
    EXPECT_TRUE(result.completed) << result.errorMessage;
    EXPECT_EQ(result.reportFileName, "report-20261214-132802-3.ps");
    EXPECT_EQ(window.reportNames.back(), "report-20261214-132802-3.ps");
    EXPECT_EQ(ReadBytes(victim), "precious\n");
    EXPECT_TRUE(fs::is_symlink(reports() / ReportName(2)));
    EXPECT_TRUE(GhostscriptParses(reports() / "report-20261214-132802-3.ps"));
}

// A logos file that is not a zlib stream ends the calculation with an error
// naming the file; no report is left behind, and the window is given none.
TEST_F(ReportFaults, LogosThatAreNotZlib) {
    const std::string first = FirstReport();
    const std::string stream = ReadBytes("eull-en.hgz");
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"text", "these are not the logos\n", "incorrect header check"},
        {"empty file", "", "the data end before the compressed stream does"},
        {"cut stream", stream.substr(0, stream.size() / 2), "the data end before the compressed stream does"},
    };
    int second = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("eull-en.hgz", c.bytes);
        Window window;
        const ComputeResult result = Calculate(second, window);
        EXPECT_EQ(result.stop, StopKind::Stopped);
        ASSERT_EQ(window.errors.size(), 1u);
        EXPECT_EQ(window.errors[0], ReportFailed + "Invalid compressed data in \"eull-en.hgz\": " + c.reason);
        EXPECT_TRUE(window.reportNames.empty());
        EXPECT_EQ(FilesIn(reports()), std::vector<std::string>{ReportName(1)});
        ++second;
    }
    EXPECT_EQ(ReadBytes(reports() / ReportName(1)), first);
}

class SettingsFaults : public Installation {};

// The settings file was made read-only while the program ran: shutdown says
// so, naming the file, and leaves the file and its folder as they were.
TEST_F(SettingsFaults, ReadOnlyFileAtShutdown) {
    const std::string before = dir.read("Tarvisco.ini");
    fs::permissions(dir.path() / "Tarvisco.ini",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Configuration->SetValue("Language", "czech");
    const Status stopped = StopServices();
    EXPECT_FALSE(stopped);
    EXPECT_EQ(stopped.description(), "Cannot write the settings file \"Tarvisco.ini\": the file is read-only");
    EXPECT_EQ(dir.read("Tarvisco.ini"), before);
    EXPECT_EQ(FilesIn(dir.path()),
              (std::vector<std::string>{"Tarvisco.dax", "Tarvisco.ini", "Tarvisco.lnx", "eull-en.hgz", "reports"}));
    EXPECT_EQ(Configuration, nullptr);
}

} // namespace
} // namespace tarvisco::hardening
