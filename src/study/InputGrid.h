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
#include "Lookups.h"
#include "InstallationContext.h"

namespace tarvisco {

// The shortest text that reads back as the same number ("80", "1.5e-05"); "" for NaN.
std::string ShortestNumberText(double value);

// An axis as a description: `count` values from `from` to `to`, evenly spaced
// or in equal ratios, the ends exactly as given. A value is made when asked,
// so that an axis of a million points costs nothing before its first point.
// Needs count >= 1 (from == to when 1) and, in equal ratios, both ends above zero.
struct GridSpan {
    double from = 0, to = 0;
    std::size_t count = 1;
    bool logarithmic = false;

    double Value(std::size_t i) const;
    // Every value, for an axis small enough to hold (a map's picture).
    std::vector<double> Values() const;
};

// One input varied over its values.
struct GridAxis {
    const InputKey* key = nullptr; // a number: key->member is set
    GridSpan span;
};

struct GridRequest {
    std::vector<GridAxis> axes; // the first varies slowest
    bool operatingTemperature = false;
};

// One value of an axis as the reading judges it.
struct GridValue {
    // Its place on the axis (none yet: the largest size_t).
    std::size_t index = static_cast<std::size_t>(-1);
    bool inRange = false; // passes its range (and for n, the conversion)
    bool valid = false;   // and everything the reading derives from it, on a base
    double field = 0;     // what the method's input becomes (omega for n)
    ToleranceZone hole, shaft;
};

class InputGrid {
public:
    // Reads the ranges of the axes' inputs once; each value is judged when its
    // point is asked for, as reading it typed would (its range; a speed in 1/min
    // converted as the window converts it; a diameter's tolerance zones).
    InputGrid(GridRequest request, const Installation& installation);
    ~InputGrid();
    InputGrid(const InputGrid&) = delete;
    InputGrid& operator=(const InputGrid&) = delete;

    // The inputs every point starts from, complete as a calculation read them
    // (viscosityFromLaw: their oil data are a state found earlier); none when
    // they could not be read (then no point is computed here).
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
        // Per axis, the values judged lately, each in slot index % size: an
        // inner axis is judged once, not once per value of the outer ones.
        std::vector<std::vector<GridValue>> judged;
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
