#include "Pdf.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "InstallationContext.h"
#include "SafeFile.h"

extern char** environ;

namespace fs = std::filesystem;

namespace tarvisco {

// A report's PDF is a few hundred kilobytes.
constexpr std::size_t MaxPdfBytes = 64u << 20;

std::optional<fs::path> FindProgram(const std::string& name, const std::string& searchPath) {
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    std::string_view rest = searchPath;
    while (true) {
        const auto colon = rest.find(':');
        const fs::path folder(std::string(rest.substr(0, colon)));
        if (folder.is_absolute()) {
            const fs::path candidate = folder / name;
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (colon == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(colon + 1);
    }
}

std::optional<fs::path> FindGhostscript() {
    const char* path = std::getenv("PATH");
    return FindProgram("gs", path ? path : "");
}

fs::path PdfPathFor(const fs::path& postScript) {
    fs::path pdf = postScript;
    pdf.replace_extension(".pdf");
    return pdf;
}

bool AlsoWritePdf(const Installation& installation, bool ghostscriptInstalled) {
    const std::string value = installation.Setting(AlsoWritePdfSetting);
    if (value == "1") return true;
    if (value == "0") return false;
    return ghostscriptInstalled;
}

namespace {

// Whether the file holds a whole PDF: its header, and its end-of-file mark
// among the last bytes (a conversion cut short has none).
bool IsCompletePdf(const fs::path& path) {
    const FileRead read = ReadRegularFile(path, MaxPdfBytes);
    if (!read.ok() || read.bytes.rfind("%PDF-", 0) != 0) return false;
    const std::string_view tail = std::string_view(read.bytes).substr(read.bytes.size() > 64 ? read.bytes.size() - 64 : 0);
    return tail.find("%%EOF") != std::string_view::npos;
}

} // namespace

Status WritePdf(const fs::path& ghostscript, const fs::path& postScript, const fs::path& pdf) {
    std::error_code ec;
    const fs::path input = fs::absolute(postScript, ec);
    if (ec) return Status::Failed(postScript.string() + ": " + ec.message());
    const fs::path output = fs::absolute(pdf, ec);
    if (ec) return Status::Failed(pdf.string() + ": " + ec.message());
    // Ghostscript writes into a file this program created under a name nobody
    // else held; only a whole PDF takes the real name, never replacing what is there.
    std::optional<TemporaryFile> temporary;
    try {
        temporary.emplace(output.parent_path(), output.filename().string());
    } catch (const std::exception& error) {
        return Status::Failed(error.what());
    }
    if (!temporary->Close()) return Status::Failed(pdf.string() + ": " + std::strerror(errno));
    // Ghostscript reads "%d" and friends in an output name as a page number; "%%" is a plain "%".
    std::string outputName;
    for (const char c : temporary->path().string()) outputName += c == '%' ? std::string("%%") : std::string(1, c);

    // Absolute names begin with "/", so none can be read as an option; -f marks the input.
    std::vector<std::string> arguments = {ghostscript.string(), "-q", "-dSAFER",  "-dBATCH", "-dNOPAUSE",
                                          "-sDEVICE=pdfwrite",  "-o", outputName, "-f",      input.string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return Status::Failed(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    // Ghostscript ends as it would have without this program's handlers.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeFds[1]);

    std::string said;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0 && said.size() < 4000) said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    if (spawned != 0) return Status::Failed(ghostscript.string() + ": " + std::strerror(spawned));

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
    const auto failed = [&](const std::string& why) {
        return Status::Failed(pdf.string() + ": Ghostscript failed (" + why + ")" + (said.empty() ? "" : ": " + said));
    };
    if (!WIFEXITED(status)) return failed("stopped");
    if (WEXITSTATUS(status) != 0) return failed("exit status " + std::to_string(WEXITSTATUS(status)));
    if (!IsCompletePdf(temporary->path())) return failed("the PDF is incomplete");
    try {
        // The report's own name was free; a file under the PDF's name was put there by someone else.
        temporary->MoveToFreeName(output.filename().string(), 1);
    } catch (const std::exception& error) {
        return Status::Failed(error.what());
    }
    return Status::Ok();
}

} // namespace tarvisco
