#include "Study.h"

#include <algorithm>
#include <cmath>

#include "Numbers.h"
#include "OperatingTemperature.h"

namespace tarvisco {
namespace {

StudyPoint Solved(const BearingInputs& base, ChartReader& charts, Study::Over over, double factor) {
    BearingInputs in = base;
    StudyPoint point;
    point.factor = factor;
    if (over == Study::Over::Speed) {
        in.omega_rad_s = base.omega_rad_s * factor;
        point.value = RadPerSecToRevPerMin(in.omega_rad_s);
    } else {
        in.F_N = base.F_N * factor;
        point.value = in.F_N;
    }
    const OperatingTemperature found = SolveOperatingTemperature(in, charts);
    point.converged = found.Converged() && found.solution.Complete();
    if (point.converged) {
        point.hMin_um = found.solution.hMin_um;
        point.t_C = found.t_C;
    }
    return point;
}

std::optional<double> Crossing(const std::vector<StudyPoint>& points, double limit) {
    if (!std::isfinite(limit)) return std::nullopt;
    for (size_t k = 1; k < points.size(); ++k) {
        const StudyPoint &a = points[k - 1], &b = points[k];
        if (!a.converged || !b.converged) continue;
        const double da = a.hMin_um - limit, db = b.hMin_um - limit;
        if (da == 0) return a.value;
        if ((da < 0) != (db < 0)) return a.value + (b.value - a.value) * da / (da - db);
    }
    return std::nullopt;
}

Study Run(const BearingInputs& inputs, ChartReader& charts, const StudyRange& range, Study::Over over) {
    Study study;
    study.over = over;
    study.hLimit_um = inputs.RzH_um + inputs.RzL_um;
    const int n = std::max(range.points, 2);
    study.points.reserve(n);
    for (int k = 0; k < n; ++k) {
        const double factor = range.from + (range.to - range.from) * k / (n - 1);
        study.points.push_back(Solved(inputs, charts, over, factor));
    }
    study.operating = Solved(inputs, charts, over, 1.0);
    study.transition = Crossing(study.points, study.hLimit_um);
    return study;
}

} // namespace

Study SpeedStudy(const BearingInputs& inputs, ChartReader& charts, const StudyRange& range) {
    return Run(inputs, charts, range, Study::Over::Speed);
}

Study LoadStudy(const BearingInputs& inputs, ChartReader& charts, const StudyRange& range) {
    return Run(inputs, charts, range, Study::Over::Load);
}

} // namespace tarvisco
