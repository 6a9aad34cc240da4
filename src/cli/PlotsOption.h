#pragma once
// tarvisco-calc --plots DIR: the pictures of the analysis window for the one
// calculation, as PNG and SVG.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Sweep.h"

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

// The picture of a design map: its columns collect every point while the map
// runs (they add no cells to the CSV), Write draws it afterwards.
class MapPlotter {
public:
    virtual ~MapPlotter() = default;
    virtual std::shared_ptr<const ColumnGroup> Collector() const = 0;
    virtual std::optional<std::string> Write(const std::filesystem::path& folder) const = 0;
};
// design: the inputs' own values of the two axes, when they have them. Null in a build without pictures.
std::unique_ptr<MapPlotter> NewMapPlotter(const std::vector<SweepAxis>& axes,
                                          std::optional<std::pair<double, double>> design,
                                          const Installation& installation);

} // namespace tarvisco::cli
