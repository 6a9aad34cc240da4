#pragma once
// The calculation over a grid of typed inputs. Each point puts its values into
// inputs read once and runs the pure method; a point whose values the reading
// would refuse is not computed here: the command line reads it the whole way
// for the single run's words, the design map leaves it blank.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Calculate.h"
#include "InputTable.h"
#include "InstallationContext.h"

namespace tarvisco {

// The shortest text that reads back as the same number ("80", "1.5e-05"); "" for NaN.
std::string ShortestNumberText(double value);

// `steps` values from `from` to `to`, evenly spaced or in equal ratios, the
// ends exactly as given. Needs steps >= 1 (from == to when 1) and, in equal
// ratios, both ends above zero.
std::vector<double> GridValues(double from, double to, std::size_t steps, bool logarithmic);

// One input varied over its values.
struct GridAxis {
    const InputKey* key = nullptr; // a number: key->member is set
    std::vector<double> values;
};

struct GridRequest {
    std::vector<GridAxis> axes; // the first varies slowest
    bool operatingTemperature = false;
    bool viscosityFromLaw = false; // the base's oil data are the law's at a state found earlier
};

class InputGrid {
public:
    // Judges every value as reading it typed would (its range; a speed in 1/min
    // converted as the window converts it).
    InputGrid(GridRequest request, const Installation& installation);
    ~InputGrid();
    InputGrid(const InputGrid&) = delete;
    InputGrid& operator=(const InputGrid&) = delete;

    // The inputs every point starts from, complete as a calculation read them;
    // none when they could not be read (then no point is computed here).
    void SetBase(std::optional<BearingInputs> base);

    std::size_t PointCount() const;
    const std::vector<GridAxis>& Axes() const;
    // The first value of an axis that its range admits (the first value when
    // none does): where the base of a grid is best read.
    double FirstAdmitted(std::size_t axis) const;
    // The values of a point in the order of the axes.
    void Place(std::size_t index, std::vector<double>& values) const;
    // Every value of the point is one the reading takes, and there is a base.
    bool Direct(std::size_t index) const;

    // One thread's state; each thread makes its own.
    struct Worker {
        BearingInputs work; // the base with the grid's fields of the latest point
        CalculationRequest request;
        Calculation calculation;
    };
    std::unique_ptr<Worker> MakeWorker() const;

    // The calculation at the point, or null when the reading would refuse it: a
    // value outside its range, a second oil point that fixes no line, l/d beyond
    // the charts, a state found outside its edits' ranges. The result lives in
    // the worker until its next point.
    const Calculation* Calculate(std::size_t index, Worker& worker, ChartReader& charts) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tarvisco
