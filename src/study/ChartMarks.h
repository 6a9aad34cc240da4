#pragma once
// Where the calculation read each chart: the curve, the reading, and its place
// in the chart's picture, for drawing the reading over the picture.
#include <string>
#include <vector>

#include "Model.h"
#include "Solve.h"

namespace tarvisco {

struct ChartMark {
    Chart chart = Chart::LambdaSo;
    bool used = false;                    // the calculation read this chart (only one of the two q_p charts is)
    std::string curve;                    // the curve read: the l/d nearest to the bearing's
    double lambda = BearingInputs::Unset; // abscissa of the reading
    double value = BearingInputs::Unset;  // the chart's quantity there
    bool located = false;                 // the reading lies on the picture
    double column = 0, row = 0;           // ... at this pixel position
};

// One mark per chart in the chart set's order. graphs gives the picture of a
// chart for the pixel position (null: not located). Readings not reached by
// the solution stay unset.
std::vector<ChartMark> ChartMarks(const BearingInputs& inputs, const BearingSolution& solution, ChartReader& charts,
                                  const TEmpiricalGraph* const graphs[5]);

// Pixel position of (x, y) through the picture's axis calibrations; false when
// an axis cannot be inverted there or the point lies off the picture.
bool PixelOf(const TEmpiricalGraph& graph, double x, double y, double& column, double& row);

} // namespace tarvisco
