#pragma once
// tarvisco-calc --plots DIR: the pictures of the analysis window for the one
// calculation, as PNG and SVG.
#include <filesystem>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace tarvisco {
struct Installation;
struct BearingInputs;
} // namespace tarvisco

namespace tarvisco::cli {

void AddPlotsOption(CLI::App& app, std::string& folder);

// Writes the pictures of the state the calculation ran at into folder; the error when not.
std::optional<std::string> WritePlots(const std::filesystem::path& folder, const BearingInputs& state,
                                      const Installation& installation);

} // namespace tarvisco::cli
