#include <algorithm>
#include <utility>
#include <cmath>

#include "ColourMap.h"
#include "Figures.h"
#include "Paint.h"
#include "XYPlot.h"

namespace tarvisco::figures {
namespace {

void NotSolved(QPainter& p, const QRectF& area, const QString& why) {
    p.fillRect(area, Qt::white);
    p.setPen(Qt::black);
    p.setFont(plot::Font(14, false, false));
    p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, why);
}

// Where a value lies between two grid points of a rising grid: the lower index and the fraction.
std::pair<size_t, double> Bracket(const std::vector<double>& grid, double v) {
    if (grid.size() < 2 || v <= grid.front()) return {0, 0};
    if (v >= grid.back()) return {grid.size() - 2, 1};
    const size_t k = static_cast<size_t>(std::upper_bound(grid.begin(), grid.end(), v) - grid.begin()) - 1;
    return {k, (v - grid[k]) / (grid[k + 1] - grid[k])};
}

// The pressure at an angle (degrees) and at row r of rows across the width, top row at the
// positive rim; bilinear between the solver's grid points, which need not be evenly spaced.
// The angle wraps round: past the last grid angle the field runs back into the first.
double FieldAt(const FilmView& film, double theta, int r, int rows) {
    const std::vector<double>& t = film.theta_deg;
    const std::vector<double>& z = film.z_mm;
    const size_t nz = z.size();
    const double zAt = z.back() - (r + 0.5) / rows * (z.back() - z.front());
    const std::pair<size_t, double> zb = Bracket(z, zAt);
    const size_t j = zb.first;
    const double fz = zb.second;
    const auto at = [&](size_t i) {
        const double a = film.field_MPa[i * nz + j], b = film.field_MPa[i * nz + std::min(j + 1, nz - 1)];
        return a + fz * (b - a);
    };
    size_t i0, i1;
    double ft;
    if (theta >= t.front() && theta <= t.back()) {
        const auto [i, f] = Bracket(t, theta);
        i0 = i, i1 = std::min(i + 1, t.size() - 1), ft = f;
    } else {
        // between the last angle and the first one a turn later
        const double span = t.front() + 360 - t.back();
        const double past = theta > t.back() ? theta - t.back() : theta + 360 - t.back();
        i0 = t.size() - 1, i1 = 0, ft = span > 0 ? past / span : 0;
    }
    return at(i0) + ft * (at(i1) - at(i0));
}

} // namespace

namespace {
QString Titled(const QString& title, const QString& clearance) {
    return clearance.isEmpty() ? title : title + QStringLiteral(" ") + clearance;
}
} // namespace

Figure FilmMapFigure(const FilmView& film, const TextOf& text, char sep, const QString& clearance) {
    Figure f{QStringLiteral("film-pressure-field"), QSize(960, 440), {}, true};
    if (!film.solved) {
        const QString why = text("The film could not be solved at this operating point");
        f.draw = [why](QPainter& p, const QRectF& area) { NotSolved(p, area, why); };
        return f;
    }
    double high = 0;
    for (double v : film.field_MPa) high = std::max(high, v);
    const QImage field = plot::FieldImage(
        720, 180, [&](int c, int r) { return FieldAt(film, (c + 0.5) / 2, r, 180); }, 0, high);
    plot::XYPlot plot;
    plot.title = Titled(text("Pressure in the film over the unwrapped bearing"), clearance);
    plot.x = {text("angle from the widest gap in the direction of rotation") + QStringLiteral(" [°]"), false, 0.0,
              360.0};
    const double halfWidth = film.z_mm.empty() ? 1 : std::abs(film.z_mm.front());
    plot.y = {text("across the bearing") + QStringLiteral(" [mm]"), false, -halfWidth, halfWidth};
    const QString peak = QStringLiteral("p_max = %1 MPa").arg(Number(film.pMax_MPa, 2, sep));
    const double loadDeg = film.point.loadAngle * 180 / 3.14159265358979323846;
    // the colour scale keeps its width right of the plot
    const auto plotAreaOf = [](const QRectF& area) {
        return QRectF(area.left(), area.top(), area.width() - 130, area.height());
    };
    f.frames = [plot, plotAreaOf](const QRectF& area) { return std::vector<PlotFrame>{FrameOf(plot, plotAreaOf(area))}; };
    f.draw = [=](QPainter& p, const QRectF& area) {
        const QRectF plotArea = plotAreaOf(area);
        plot.Draw(p, plotArea);
        const plot::PlotLayout l = plot.Arrange(plotArea);
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.drawImage(l.frame, field);
        p.setClipRect(l.frame);
        // the load direction and the peak
        const double lx = l.x.Map(std::fmod(loadDeg + 360, 360));
        p.setPen(QPen(Qt::white, 1.5, Qt::DashLine));
        p.drawLine(QPointF(lx, l.frame.top()), QPointF(lx, l.frame.bottom()));
        p.setFont(plot::Font(12, false, false));
        plot::HaloText(p, QRectF(lx + 4, l.frame.top() + 4, 200, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       text("load direction"));
        const QPointF at(l.x.Map(film.pMaxAngle_deg), l.y.Map(0));
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, 7, 7);
        const bool toLeft = at.x() > l.frame.center().x();
        plot::HaloText(p,
                       toLeft ? QRectF(at.x() - 260, at.y() - 30, 250, 20) : QRectF(at.x() + 10, at.y() - 30, 250, 20),
                       (toLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, peak);
        p.setClipping(false);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(l.frame);
        p.restore();
        const QRectF bar(plotArea.right() + 20, l.frame.top() + 30, 22, l.frame.height() - 30);
        plot::ColourBar(p, bar, 0, high, QStringLiteral("p [MPa]"));
    };
    return f;
}

Figure FilmMidplaneFigure(const FilmView& film, const TextOf& text, char sep, const QString& clearance) {
    Figure f{QStringLiteral("film-midplane-pressure"), QSize(960, 400), {}, true};
    if (!film.solved) {
        const QString why = text("The film could not be solved at this operating point");
        f.draw = [why](QPainter& p, const QRectF& area) { NotSolved(p, area, why); };
        return f;
    }
    plot::XYPlot plot;
    plot.title = Titled(text("Pressure along the mid-plane"), clearance);
    plot.x = {text("angle from the widest gap in the direction of rotation") + QStringLiteral(" [°]"), false, 0.0,
              360.0};
    plot.y = {text("pressure") + QStringLiteral(" p [MPa]"), false, 0.0, std::nullopt};
    plot::Series s;
    s.name = text("mid-plane");
    for (size_t i = 0; i < film.theta_deg.size(); ++i) s.points.emplace_back(film.theta_deg[i], film.midplane_MPa[i]);
    plot.series.push_back(std::move(s));
    plot.levels.push_back({Qt::Horizontal, film.meanPressure_MPa,
                           QStringLiteral("p̄ = F/(l·d) = %1 MPa").arg(Number(film.meanPressure_MPa, 2, sep)),
                           QColor(0x30, 0x80, 0x30)});
    plot.marks.push_back(
        {QPointF(film.pMaxAngle_deg, film.pMax_MPa),
         QStringLiteral("p_max = %1 MPa %2 %3°")
             .arg(Number(film.pMax_MPa, 2, sep), text("at"), Number(film.pMaxAngle_deg, 0, sep)),
         QColor(0xC0, 0x20, 0x20)});
    f.frames = [plot](const QRectF& area) { return std::vector<PlotFrame>{FrameOf(plot, area)}; };
    f.draw = [plot](QPainter& p, const QRectF& area) { plot.Draw(p, area); };
    return f;
}

} // namespace tarvisco::figures
