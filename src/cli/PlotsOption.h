#pragma once
// tarvisco-calc --plots DIR: the pictures of the analysis window for the one
// calculation, as PNG and SVG.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace tarvisco {
struct Installation;
struct OperatingTemperature;
} // namespace tarvisco

namespace tarvisco::cli {

void AddPlotsOption(CLI::App& app, std::string& folder);

// Reads the inputs as the calculation did (the input file's texts, read once,
// for it may have been a pipe, with the command line's overrides, and the
// operating temperature found, when there is one) and writes the pictures into
// folder; the error when not.
std::optional<std::string> WritePlots(const std::filesystem::path& folder,
                                      const std::map<std::string, std::string>& fileTexts,
                                      const std::map<std::string, std::string>& overrides,
                                      const Installation& installation, const OperatingTemperature* operating);

} // namespace tarvisco::cli
