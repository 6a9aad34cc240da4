#include "InstallationPlace.h"

#include <cstdlib>
#include <sstream>
#include <string_view>
#include <system_error>

#include "Configuration.h"
#include "SafeFile.h"
#include "Services.h"

namespace fs = std::filesystem;

namespace tarvisco {
namespace {

bool HoldsData(const fs::path& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(folder / DataFileName, ec);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// XDG_DOCUMENTS_DIR="$HOME/..." of user-dirs.dirs; empty when absent.
std::string DocumentsFromUserDirs(const fs::path& file, const std::string& home) {
    const FileRead read = ReadRegularFile(file, MaxTextFileBytes);
    std::istringstream in(read.bytes);
    std::string line;
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) continue;
        const auto end = line.find('"', key.size());
        if (end == std::string::npos) return {};
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // Only absolute folders: a relative one would land wherever the program started.
        return !value.empty() && value.front() == '/' ? value : std::string();
    }
    return {};
}

} // namespace

std::optional<fs::path> FindInstallationFolder(const fs::path& executableFolder) {
    if (executableFolder.empty()) return std::nullopt;
    if (HoldsData(executableFolder)) return executableFolder;
    const fs::path shared = (executableFolder / ".." / "share" / "tarvisco").lexically_normal();
    if (HoldsData(shared)) return shared;
    return std::nullopt;
}

fs::path ExecutableFolder(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) {
        if (!argv0 || !*argv0) return {};
        self = fs::absolute(argv0, ec);
        if (ec) return {};
    }
    return self.lexically_normal().parent_path();
}

UserFolders UserFolders::FromEnvironment() {
    UserFolders user;
    user.home = Environment("HOME");
    user.configHome = Environment("XDG_CONFIG_HOME");
    user.documentsFolder = Environment("XDG_DOCUMENTS_DIR");
    return user;
}

fs::path UserFolders::ConfigFolder() const {
    // The base directory specification ignores relative values.
    const fs::path base =
        !configHome.empty() && fs::path(configHome).is_absolute() ? fs::path(configHome) : fs::path(home) / ".config";
    return base / "tarvisco";
}

fs::path UserFolders::ReportFolder() const {
    std::string documents = documentsFolder;
    if (documents.empty() || !fs::path(documents).is_absolute())
        documents = DocumentsFromUserDirs(ConfigFolder().parent_path() / "user-dirs.dirs", home);
    if (documents.empty()) documents = (fs::path(home) / "Documents").string();
    return fs::path(documents) / "Tarvisco";
}

InstallationPlace PlaceInstallation(const fs::path& folder, const UserFolders& user) {
    InstallationPlace place;
    place.folder = folder;
    const fs::path shipped = (folder.empty() ? fs::path(".") : folder) / SettingsFileName;
    place.settingsFile = folder.empty() ? fs::path(SettingsFileName) : shipped;
    // Marked, not guessed from write permission: root may write anywhere, and
    // so may a user into an installation under their home.
    std::error_code ec;
    if (fs::is_regular_file((folder.empty() ? fs::path(".") : folder) / PortableMarkerName, ec)) return place;

    place.portable = false;
    place.defaultReportFolder = user.ReportFolder();
    const fs::path own = user.ConfigFolder() / SettingsFileName;
    const auto fallBack = [&](const std::string& why) {
        place.settingsFile = shipped;
        place.settingsWarning = "The settings file \"" + Shortened(own.string(), 200) + "\" cannot be used (" + why +
                                "): the shipped settings are used, with reports in \"" +
                                Shortened(place.defaultReportFolder.string(), 200) +
                                "\", and changes to them are not kept";
        return place;
    };
    if (fs::exists(fs::symlink_status(own, ec))) {
        // The user's file, whatever it is: one that cannot be read is not replaced either.
        const TConfiguration settings(own.string());
        if (!settings.LoadStatus()) return fallBack(settings.LoadStatus().description());
        place.settingsFile = own;
        return place;
    }
    fs::create_directories(own.parent_path(), ec);
    if (!ec) fs::copy_file(shipped, own, fs::copy_options::skip_existing, ec);
    // The copy keeps the installation's read-only mode; the user's file is theirs to change.
    if (!ec) fs::permissions(own, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    if (ec) return fallBack(ec.message());
    // The shipped report folder lies within the installation, which the user cannot write.
    TConfiguration settings(own.string());
    settings.SetValue("ReportDir", place.defaultReportFolder.string());
    if (const Status saved = settings.Save(own.string()); !saved) return fallBack(saved.description());
    place.settingsFile = own;
    return place;
}

void ApplyPlaceToSettings(const InstallationPlace& place, TConfiguration& settings) {
    if (place.defaultReportFolder.empty()) return;
    if (!place.SavesSettings() || settings.GetValue("ReportDir").empty())
        settings.SetValue("ReportDir", place.defaultReportFolder.string());
}

bool PrepareReportFolder(const InstallationPlace& place, const std::string& reportDirSetting) {
    if (place.defaultReportFolder.empty() || reportDirSetting.empty()) return true;
    if (fs::path(reportDirSetting).lexically_normal() != place.defaultReportFolder.lexically_normal()) return true;
    std::error_code ec;
    fs::create_directories(place.defaultReportFolder, ec);
    return !ec;
}

} // namespace tarvisco
