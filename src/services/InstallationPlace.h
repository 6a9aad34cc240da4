#pragma once
// Where an installation's data is found and where the user's own files go.
// The program uses its own installation (never one the current folder happens
// to hold) unless it is told another. A portable installation, marked by the
// file Tarvisco.portable beside its data (as the run script lays it out), keeps
// settings and reports beside its data; any other keeps them in the user's
// configuration and documents folders.
#include <filesystem>
#include <optional>
#include <string>

namespace tarvisco {

// The marker of a portable installation, shipped in its folder.
inline constexpr const char* PortableMarkerName = "Tarvisco.portable";

// The program's own installation: `executableFolder` when it holds the data
// document, else ../share/tarvisco from it. None when neither does.
std::optional<std::filesystem::path> FindInstallationFolder(const std::filesystem::path& executableFolder);

// The folder of the running program (from /proc/self/exe, else from argv[0]).
std::filesystem::path ExecutableFolder(const char* argv0);

// What the user's environment says about their folders; empty when unset.
struct UserFolders {
    std::string home;            // HOME
    std::string configHome;      // XDG_CONFIG_HOME
    std::string documentsFolder; // XDG_DOCUMENTS_DIR (else read from user-dirs.dirs)

    static UserFolders FromEnvironment();
    // $XDG_CONFIG_HOME/tarvisco, or ~/.config/tarvisco.
    std::filesystem::path ConfigFolder() const;
    // "Tarvisco" in the documents folder (XDG user directory, else ~/Documents).
    std::filesystem::path ReportFolder() const;
};

struct InstallationPlace {
    std::filesystem::path folder;       // the installation's data
    std::filesystem::path settingsFile; // the settings in force
    bool portable = true;               // settings and reports beside the data
    // The report folder the program itself chose (installed only); it is
    // created when a report is due, unlike a folder the user typed.
    std::filesystem::path defaultReportFolder;
    // The data are not the program's own installation (another folder was named).
    bool foreign = false;
    // The user's settings file could not be used: the shipped settings are read
    // (with the default report folder) and nothing is saved. Says why.
    std::string settingsWarning;
    bool SavesSettings() const { return settingsWarning.empty(); }
};

// The place of an installation folder. A portable one (marked) keeps its
// settings beside its data. Any other gets its settings from the user's
// configuration folder, created at first use from the shipped default with the
// report folder in the user's documents. When the user's file cannot be
// created or read, the shipped default is read with that report folder, and
// settingsWarning says so.
InstallationPlace PlaceInstallation(const std::filesystem::path& folder, const UserFolders& user);

// Settings as the place wants them: the program's report folder where the
// settings name none or cannot be used.
class TConfiguration;
void ApplyPlaceToSettings(const InstallationPlace& place, TConfiguration& settings);

// Creates the report folder the settings name when it is the program's own
// default; any other folder is left to the user. False when it could not be created.
bool PrepareReportFolder(const InstallationPlace& place, const std::string& reportDirSetting);

} // namespace tarvisco
