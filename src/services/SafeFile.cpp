#include "SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Error.h"

namespace tarvisco {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::make_error_code(static_cast<std::errc>(error)).message(); }

// Closes a descriptor when the scope ends.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool WriteAll(int fd, const std::string& bytes) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

std::string RandomSuffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 10; ++i) suffix += digits[generator() % 36];
    return suffix;
}

// "report-20261214-132836.ps", 3 -> "report-20261214-132836-3.ps".
std::string NumberedName(const std::string& name, int number) {
    if (number <= 1) return name;
    const fs::path path(name);
    return path.stem().string() + "-" + std::to_string(number) + path.extension().string();
}

// Gives `from` the name `to` unless that name exists; false with EEXIST when it does.
bool MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    // A file system without the no-replace rename: a hard link fails just as well on a taken name.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// The file a chain of links leads to (the path itself when it is no link).
fs::path FollowLinks(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

} // namespace

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t mb = 1u << 20;
    if (bytes % mb == 0) return std::to_string(bytes / mb) + " MB";
    return std::to_string(bytes) + " bytes";
}

std::string Shortened(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t cut = maxBytes;
    // Not inside a UTF-8 sequence: back up over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "\xE2\x80\xA6";
}

FileRead ReadRegularFile(const fs::path& path, std::size_t limit) {
    FileRead read;
    const auto refuse = [&](std::string why) {
        read.outcome = FileRead::Outcome::Refused;
        read.reason = std::move(why);
        return read;
    };
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return read;
        return refuse(ErrnoText(errno));
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return refuse(ErrnoText(errno));
    if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
    const std::string tooLarge = "larger than " + SizeText(limit) + ", more than such a file can hold";
    if (static_cast<std::uintmax_t>(info.st_size) > limit) return refuse(tooLarge);
    // The size may change while reading (or be 0 for a generated file): the limit holds all the same.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return refuse(ErrnoText(errno));
        }
        if (got == 0) break;
        if (bytes.size() + static_cast<std::size_t>(got) > limit) return refuse(tooLarge);
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    read.outcome = FileRead::Outcome::Read;
    read.bytes = std::move(bytes);
    return read;
}

NewFileInFolder::NewFileInFolder(const fs::path& folder, const std::string& name) : folder_(folder), name_(name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = folder_ / (".tarvisco-" + RandomSuffix() + ".tmp");
        // Exclusive: an existing name, a planted link included, is never opened.
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) return;
        if (errno != EEXIST) break;
    }
    const int error = errno;
    temp_.clear();
    throw Error("Unable to create file \"" + Shortened((folder_ / name_).string(), 200) + "\": " + ErrnoText(error));
}

NewFileInFolder::~NewFileInFolder() { Discard(); }

void NewFileInFolder::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

fs::path NewFileInFolder::Publish(const std::string& bytes) {
    const auto fail = [&](const fs::path& path, int error) {
        Discard();
        throw Error("Unable to write file \"" + Shortened(path.string(), 200) + "\": " + ErrnoText(error));
    };
    const fs::path first = folder_ / name_;
    if (fd_ < 0) fail(first, EBADF);
    if (!WriteAll(fd_, bytes) || ::fdatasync(fd_) != 0) fail(first, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(first, errno);
    for (int number = 1; number <= 9999; ++number) {
        const fs::path path = folder_ / NumberedName(name_, number);
        if (MoveWithoutReplacing(temp_, path)) {
            temp_.clear();
            return path;
        }
        if (errno != EEXIST) fail(path, errno);
    }
    fail(first, EEXIST);
    return {}; // not reached
}

Status ReplaceFileContents(const fs::path& target, const std::string& bytes) {
    const fs::path real = FollowLinks(target);
    std::error_code ec;
    const fs::file_status status = fs::status(real, ec);
    const bool exists = !ec && fs::exists(status);
    if (exists && !fs::is_regular_file(status)) return Status::Failed("not a regular file");

    std::string pattern =
        (real.parent_path().empty() ? fs::path(".") : real.parent_path()) / (real.filename().string() + ".XXXXXX");
    Descriptor temp{::mkostemp(pattern.data(), O_CLOEXEC)};
    if (temp.fd < 0) return Status::Failed(ErrnoText(errno));
    const auto fail = [&](int error) {
        ::unlink(pattern.c_str());
        return Status::Failed(ErrnoText(error));
    };
    if (exists && ::fchmod(temp.fd, static_cast<mode_t>(status.permissions()) & 07777) != 0) return fail(errno);
    if (!WriteAll(temp.fd, bytes) || ::fdatasync(temp.fd) != 0) return fail(errno);
    const int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0) return fail(errno);
    if (::rename(pattern.c_str(), real.c_str()) != 0) return fail(errno);
    return Status::Ok();
}

} // namespace tarvisco
