#include "ChartMarks.h"

#include <cmath>
#include <exception>

namespace tarvisco {

bool PixelOf(const TEmpiricalGraph& graph, double x, double y, double& column, double& row) {
    // The axes' inverses only read their fitted coefficients.
    auto* horizontal = const_cast<TInterpolant*>(graph.HorizontalAxis());
    auto* vertical = const_cast<TInterpolant*>(graph.VerticalAxis());
    if (!horizontal || !vertical || !graph.IsUsable() || !std::isfinite(x) || !std::isfinite(y)) return false;
    try {
        column = horizontal->Argument(static_cast<float>(x));
        row = vertical->Argument(static_cast<float>(y));
    } catch (const std::exception&) {
        return false;
    }
    return std::isfinite(column) && std::isfinite(row) && column >= 0 && row >= 0 && column < graph.Width() &&
           row < graph.Height();
}

std::vector<ChartMark> ChartMarks(const BearingInputs& inputs, const BearingSolution& solution, ChartReader& charts,
                                  const TEmpiricalGraph* const graphs[5]) {
    const Chart flow = FlowChartFor(inputs.meanIdentifier);
    std::vector<ChartMark> marks;
    for (Chart chart : {Chart::LambdaSo, Chart::LambdaFPsi, Chart::LambdaQz, Chart::LambdaQpO, Chart::LambdaQpM}) {
        ChartMark m;
        m.chart = chart;
        m.lambda = solution.lambda;
        const bool isFlow = chart == Chart::LambdaQpO || chart == Chart::LambdaQpM;
        m.used = !isFlow || chart == flow;
        if (std::isfinite(solution.ld))
            if (auto curve = charts.NearestCurve(chart, solution.ld)) m.curve = *curve;
        switch (chart) {
        case Chart::LambdaSo: m.value = solution.So; break;
        case Chart::LambdaFPsi: m.value = solution.fPsi; break;
        case Chart::LambdaQz: m.value = solution.qz; break;
        default:
            if (m.used) {
                m.value = solution.qp;
            } else if (!m.curve.empty() && std::isfinite(m.lambda)) {
                // what the other supply feature would have given
                const Reading r = charts.ReadValue(chart, m.curve, m.lambda);
                if (r.status == ReadingStatus::Ok) m.value = r.value;
            }
        }
        if (chart == Chart::LambdaSo && !std::isfinite(m.lambda)) m.value = solution.So;
        const TEmpiricalGraph* graph = graphs ? graphs[static_cast<int>(chart)] : nullptr;
        if (graph) m.located = PixelOf(*graph, m.lambda, m.value, m.column, m.row);
        marks.push_back(std::move(m));
    }
    return marks;
}

} // namespace tarvisco
