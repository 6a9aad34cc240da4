#pragma once
// The one list of a calculation's pictures, as the analysis window shows them
// and --plots writes them: the five charts read at the method's own clearance,
// then the film and both studies at the clearance in view.
#include <vector>

#include "Analysis.h"
#include "Figures.h"

namespace tarvisco::figures {

struct ChartPictures {
    std::vector<ChartMark> marks;
    std::vector<Figure> figures; // in the marks' order; empty for a chart without a picture
};
// The charts with their readings; their titles name the method's recommended clearance.
ChartPictures MakeChartPictures(const BearingInputs& inputs, const BearingSolution& solution, ChartSetReader& charts,
                                const TextOf& text, char decimalSeparator);

struct ViewPictures {
    FilmView film;
    Figure filmMap, filmMidplane;
    Study speed, load; // empty where the method did not complete at the clearance in view
    Figure speedFigure, loadFigure;
};
// The film and the speed and load studies at the clearance in view, the studies
// with h_lim of each point's own band when the data document's table is given.
ViewPictures MakeViewPictures(const ClearanceInView& view, const FilmLimitTable* filmLimits, ChartReader& charts,
                              const TextOf& text, char decimalSeparator);

} // namespace tarvisco::figures
