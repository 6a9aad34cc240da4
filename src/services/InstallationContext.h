#pragma once
// What one installation gives the core: the data document, the dictionary, the
// settings and the user's regional formats. The edges (window, command line,
// tests) build it; the core reads nothing process-wide.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Configuration.h"
#include "DataFeeder.h"
#include "Regional.h"
#include "Translation.h"

namespace tarvisco {

struct Installation {
    // Where the installation's files lie; empty: the current folder.
    std::filesystem::path folder;
    // The data are another folder's, not the program's own installation: the
    // report names the folder.
    bool foreignData = false;
    const TDataFeeder* data = nullptr;
    const TTranslator* dictionary = nullptr;
    const TConfiguration* settings = nullptr;
    RegionalFormats formats;

    // Window text (UTF-8) of a key, or the key itself.
    std::string Text(const std::string& key) const;
    // Report text (Windows-1250) of a key, or the key itself.
    std::string ReportText(const std::string& key) const;
    // One attribute of the data document ("" when absent or not loaded).
    std::string Data(const std::string& path, const std::string& filter, const std::string& attribute) const;
    // One attribute of the record whose `key` attribute is exactly `value`;
    // nullopt when no record has that value (or nothing is loaded).
    std::optional<std::string> Record(const std::string& path, const std::string& key, const std::string& value,
                                      const std::string& attribute) const;
    std::string Setting(const std::string& name) const;
    char DecimalSeparator() const { return formats.decimalSeparator; }
    // A file of the installation: relative names within its folder.
    std::filesystem::path File(const std::string& name) const;
};

// The installation of the process-wide services and regional formats, in the
// current folder: what the desktop program starts with.
Installation CurrentInstallation();

// An installation read from a folder without changing the current one: the
// settings, the dictionary (in the settings' language or the one given) and the
// data document, owned here and lent out through `context`. The settings come
// from `settingsFile` when one is given (an installed program's user file).
struct OpenedInstallation {
    std::unique_ptr<TConfiguration> settings;
    std::unique_ptr<TTranslator> dictionary;
    std::unique_ptr<TDataFeeder> data;
    Installation context;
};
OpenedInstallation OpenInstallation(const std::filesystem::path& folder,
                                    const std::optional<std::string>& language = std::nullopt,
                                    RegionalFormats formats = {}, const std::filesystem::path& settingsFile = {});

} // namespace tarvisco
