#include "CalculationFigures.h"

namespace tarvisco::figures {

ChartPictures MakeChartPictures(const BearingInputs& inputs, const BearingSolution& solution, ChartSetReader& charts,
                                const TextOf& text, char separator) {
    const QString clearance =
        ClearanceTitle(InView(ClearanceChoice::Recommended, inputs, solution, nullptr), text, separator);
    const TEmpiricalGraph* graphs[5];
    for (int i = 0; i < 5; ++i) graphs[i] = charts.Graph(static_cast<Chart>(i));
    ChartPictures out;
    out.marks = ChartMarks(inputs, solution, charts, graphs);
    for (const ChartMark& mark : out.marks) {
        const TEmpiricalGraph* graph = graphs[static_cast<int>(mark.chart)];
        out.figures.push_back(graph && graph->HasPicture()
                                  ? ChartFigure(*graph, mark, text, separator, clearance)
                                  : Figure{ChartFigureName(mark.chart), {}, {}});
    }
    return out;
}

ViewPictures MakeViewPictures(const ClearanceInView& view, const FilmLimitTable* filmLimits, ChartReader& charts,
                              const TextOf& text, char separator) {
    const QString clearance = ClearanceTitle(view, text, separator);
    ViewPictures out;
    out.film = SolveFilm(view.inputs, view.solution);
    out.filmMap = FilmMapFigure(out.film, text, separator, clearance);
    out.filmMidplane = FilmMidplaneFigure(out.film, text, separator, clearance);
    if (view.solution.Complete()) {
        out.speed = SpeedStudy(view.studyInputs, charts);
        out.load = LoadStudy(view.studyInputs, charts);
        if (filmLimits) {
            ApplyFilmLimits(out.speed, view.studyInputs, *filmLimits);
            ApplyFilmLimits(out.load, view.studyInputs, *filmLimits);
        }
    }
    out.speedFigure = StudyFigure(out.speed, text, separator, clearance);
    out.loadFigure = StudyFigure(out.load, text, separator, clearance);
    return out;
}

} // namespace tarvisco::figures
