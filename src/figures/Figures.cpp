#include "Figures.h"

namespace tarvisco::figures {

// The pictures themselves are drawn in ChartFigure.cpp, FilmFigures.cpp, StudyFigures.cpp and MapFigure.cpp.
const std::vector<std::string>& FigureTextKeys() {
    static const std::vector<std::string> keys{
        "not used by this lubrication mean",
        "The film could not be solved at this operating point",
        "Pressure in the film over the unwrapped bearing",
        "angle from the widest gap in the direction of rotation",
        "across the bearing",
        "load direction",
        "Pressure along the mid-plane",
        "pressure",
        "mid-plane",
        "Speed",
        "External Load",
        "Minimum oil film thickness over speed",
        "Minimum oil film thickness over load",
        "Outlet temperature over speed",
        "Outlet temperature over load",
        "outlet temperature",
        "transition speed",
        "transition load",
        "operating point",
        "No thermal equilibrium was found over this range",
        "Design map",
        "design",
        "Legend",
        "clearance not met",
        "lubrication not met",
        "temperature not met",
        "beyond the charts or no heat balance",
        "where the charts end",
        "point picked",
        "at",
        "the method's recommended clearance",
        "smallest clearance of",
        "mean clearance of",
        "largest clearance of",
    };
    return keys;
}

QString ClearanceTitle(const ClearanceInView& view, const TextOf& text, char sep) {
    QString which;
    switch (view.shown) {
    case ClearanceChoice::Recommended: which = text("the method's recommended clearance"); break;
    case ClearanceChoice::Min: which = text("smallest clearance of"); break;
    case ClearanceChoice::Mean: which = text("mean clearance of"); break;
    case ClearanceChoice::Max: which = text("largest clearance of"); break;
    }
    if (view.shown != ClearanceChoice::Recommended) which += QStringLiteral(" ") + QString::fromStdString(view.fit);
    return text("at") + QStringLiteral(" ψ = %1 ‰ (%2)").arg(Number(view.psi * 1000, 3, sep), which);
}

} // namespace tarvisco::figures
