#pragma once
// A design map: the whole calculation over a grid of two inputs, to see where
// the feasible designs are and how far the chosen one sits from the edges.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "InputGrid.h"
#include "OperatingTemperature.h"

namespace tarvisco {

struct DesignMapPoint {
    bool computed = false; // the method reached its end (with the heat balance when asked)
    bool clearanceFails = false, lubricationFails = false, temperatureFails = false;
    double hMin_um = 0, t_C = 0, P_W = 0; // t: the outlet temperature the point ran at
    // Why a point was not computed: what stopped it (InputRejected where the
    // reading refuses its values), or no heat balance.
    StopKind stop = StopKind::None;
    bool noBalance = false;
};

struct DesignMap {
    std::string xTitle, yTitle;
    bool xLogarithmic = false, yLogarithmic = false;
    std::vector<double> x, y;
    std::vector<DesignMapPoint> points;              // x.size() × y.size(), points[i * y.size() + j]
    std::optional<std::pair<double, double>> design; // the inputs' own values of the two axes
    std::optional<std::pair<double, double>> selected; // a point picked on the map, marked
    std::string note; // after the title: what the map was computed at
};

// The map's reading of one point: its stop, its three verdicts, the quantities
// in the order of QuantityNames() (NaN where not reached) and the operating
// temperature when it was asked for.
DesignMapPoint MapPointOf(StopKind stop, bool clearanceMet, bool lubricationMet, bool temperatureMet,
                          std::span<const double> quantities, const OperatingTemperature* operating);

// "l [mm]": an axis by its key and unit.
std::string AxisTitle(const InputKey& key);
// The value of an input in the inputs (a speed in 1/min from ω); NaN when unset.
double InputValue(const BearingInputs& inputs, const InputKey& key);

struct DesignMapRequest {
    BearingInputs base; // complete, as a calculation read it
    GridAxis x, y;
    bool xLogarithmic = false, yLogarithmic = false;
    bool operatingTemperature = false;
};

// Every point of the map, x varying slowest, each the grid's calculation
// there; the titles "l [mm]" and the design at the base's own values. Stops
// with nothing when cancelled() says so (asked between columns).
std::optional<DesignMap> ComputeDesignMap(const DesignMapRequest& request, const Installation& installation,
                                          ChartReader& charts, const std::function<bool()>& cancelled = {});

// The index of the grid value nearest to v (in ratio on a logarithmic axis); values rise or fall.
std::size_t NearestIndex(const std::vector<double>& values, double v, bool logarithmic);

} // namespace tarvisco
