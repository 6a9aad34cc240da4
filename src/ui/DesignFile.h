#pragma once
// A design as a file: the window's inputs in the [input] section of an INI
// file, keyed by the inputs' component names, as tarvisco-calc reads it.
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "InputFile.h"

namespace tarvisco {

// The keys of a design file, in the window's keyboard order.
const std::vector<std::string>& DesignKeys();

struct DesignValues {
    std::vector<std::pair<std::string, std::string>> values; // known keys, in the file's order
    QStringList unknownKeys;                                 // "line: key", never silently dropped
    bool oilStateFound = false; // the oil data are the state of the operating temperature found
    DesignInfo info;            // the report's title and the analysis' choices
};

// Reads the [input] section with the calculator's own reader (a regular file,
// bounded, UTF-8). nullopt with the reason in error when the file cannot be
// read, has no [input] section or gives an input twice; unknown keys are listed.
std::optional<DesignValues> ReadDesignFile(const QString& path, QString& error);

// Writes the values as one [input] section, and what the design keeps beside
// them as a [design] section, replacing the file only once it is complete.
// False with the reason in error when it cannot be written.
bool WriteDesignFile(const QString& path, const std::vector<std::pair<std::string, std::string>>& values,
                     QString& error, bool oilStateFound = false, const DesignInfo& info = {});

} // namespace tarvisco
