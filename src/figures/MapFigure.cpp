#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

#include "Figures.h"
#include "Paint.h"
#include "XYPlot.h"

namespace tarvisco::figures {

namespace {

struct Criterion {
    const char* name;
    bool DesignMapPoint::*fails;
    QColor colour;
    Qt::BrushStyle hatch;
};

const Criterion Criteria[] = {
    {"clearance not met", &DesignMapPoint::clearanceFails, QColor(0xC0, 0x30, 0x30), Qt::BDiagPattern},
    {"lubrication not met", &DesignMapPoint::lubricationFails, QColor(0x1F, 0x5F, 0xA8), Qt::FDiagPattern},
    {"temperature not met", &DesignMapPoint::temperatureFails, QColor(0xD0, 0x70, 0x00), Qt::HorPattern},
};

struct Contoured {
    const char* name;
    double DesignMapPoint::*value;
    QColor colour;
    Qt::PenStyle style;
    const char* unit;
};

const Contoured Contours[] = {
    {"h_min", &DesignMapPoint::hMin_um, QColor(0x20, 0x20, 0x20), Qt::SolidLine, "µm"},
    {"t", &DesignMapPoint::t_C, QColor(0xA0, 0x40, 0x00), Qt::DashLine, "°C"},
    {"P", &DesignMapPoint::P_W, QColor(0x10, 0x70, 0x30), Qt::DotLine, "W"},
};

// Cell edges halfway between neighbouring grid values, in pixels.
std::vector<double> Edges(const std::vector<double>& centres) {
    std::vector<double> edges(centres.size() + 1);
    for (std::size_t i = 1; i < centres.size(); ++i) edges[i] = (centres[i - 1] + centres[i]) / 2;
    const double half = centres.size() > 1 ? (centres[1] - centres[0]) / 2 : 10;
    edges.front() = centres.front() - half;
    edges.back() = centres.back() + (centres.size() > 1 ? (centres.back() - centres[centres.size() - 2]) / 2 : 10);
    return edges;
}

// About five round levels over the finite values, and the decimals their labels need.
struct ContourLevels {
    std::vector<double> values;
    int decimals = 0;
};
ContourLevels Levels(const std::vector<double>& values) {
    double low = INFINITY, high = -INFINITY;
    for (const double v : values)
        if (std::isfinite(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    ContourLevels levels;
    if (!(low < high)) return levels;
    const double step = plot::NiceStep(high - low, 5);
    levels.decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    for (double k = std::ceil(low / step); k * step < high; ++k)
        if (k * step > low) levels.values.push_back(k * step);
    return levels;
}

// The segments of one level on the lattice of points (marching squares).
std::vector<QLineF> Isoline(const std::vector<double>& value, const std::vector<double>& px,
                            const std::vector<double>& py, double level) {
    std::vector<QLineF> lines;
    const std::size_t nx = px.size(), ny = py.size();
    const auto at = [&](std::size_t i, std::size_t j) { return value[i * ny + j]; };
    for (std::size_t i = 0; i + 1 < nx; ++i)
        for (std::size_t j = 0; j + 1 < ny; ++j) {
            const std::array<QPointF, 4> corner = {QPointF(px[i], py[j]), QPointF(px[i + 1], py[j]),
                                                   QPointF(px[i + 1], py[j + 1]), QPointF(px[i], py[j + 1])};
            const std::array<double, 4> v = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            if (!std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); })) continue;
            std::vector<QPointF> crossings;
            for (int k = 0; k < 4; ++k) {
                const double a = v[k], b = v[(k + 1) % 4];
                if ((a < level) == (b < level)) continue;
                const double s = (level - a) / (b - a);
                crossings.push_back(corner[k] + s * (corner[(k + 1) % 4] - corner[k]));
            }
            // Four crossings (a saddle) pair up in order round the square.
            for (std::size_t c = 0; c + 1 < crossings.size(); c += 2) lines.emplace_back(crossings[c], crossings[c + 1]);
        }
    return lines;
}

} // namespace

Figure DesignMapFigure(const DesignMap& map, const TextOf& text, char sep) {
    Figure f{QStringLiteral("design-map"), QSize(1180, 800), {}, true};
    const auto lowHigh = [](const std::vector<double>& v) {
        const auto [low, high] = std::minmax_element(v.begin(), v.end());
        return std::pair(*low, *high);
    };
    plot::XYPlot frame;
    frame.title = text("Design map");
    if (!map.note.empty()) frame.title += QStringLiteral(" ") + QString::fromStdString(map.note);
    const auto [xLow, xHigh] = lowHigh(map.x);
    const auto [yLow, yHigh] = lowHigh(map.y);
    frame.x = {QString::fromStdString(map.xTitle), map.xLogarithmic, xLow, xHigh};
    frame.y = {QString::fromStdString(map.yTitle), map.yLogarithmic, yLow, yHigh};
    if (map.design) frame.marks.push_back({QPointF(map.design->first, map.design->second), text("design"), Qt::black});
    // The legend keeps its width; the frame takes the rest.
    const double legendWidth = 330;
    const auto plotAreaOf = [legendWidth](const QRectF& area) {
        return QRectF(area.left(), area.top(), area.width() - legendWidth, area.height());
    };
    f.frames = [frame, plotAreaOf](const QRectF& area) {
        return std::vector<PlotFrame>{FrameOf(frame, plotAreaOf(area))};
    };
    f.draw = [map, text, sep, frame, plotAreaOf, legendWidth](QPainter& p, const QRectF& area) {
        const QRectF plotArea = plotAreaOf(area);
        const plot::PlotLayout layout = frame.Arrange(plotArea);
        std::vector<double> px, py;
        for (const double v : map.x) px.push_back(layout.x.Map(v));
        for (const double v : map.y) py.push_back(layout.y.Map(v));
        const std::vector<double> ex = Edges(px), ey = Edges(py);
        const std::size_t ny = map.y.size();
        const auto cell = [&](std::size_t i, std::size_t j) {
            return QRectF(QPointF(ex[i], ey[j]), QPointF(ex[i + 1], ey[j + 1])).normalized();
        };

        frame.Draw(p, plotArea);
        p.save();
        p.setClipRect(layout.frame);
        p.setPen(Qt::NoPen);
        const QColor offColour(0xB0, 0xB0, 0xB0, 150);
        for (std::size_t i = 0; i < map.x.size(); ++i)
            for (std::size_t j = 0; j < ny; ++j) {
                const DesignMapPoint& q = map.points[i * ny + j];
                if (!q.computed) {
                    p.fillRect(cell(i, j), offColour);
                    continue;
                }
                for (const Criterion& c : Criteria)
                    if (q.*c.fails) p.fillRect(cell(i, j), QBrush(c.colour, c.hatch));
            }
        // Where the charts end: the border between computed points and the others.
        const QPen chartsEnd(QColor(0x80, 0x20, 0x90), 3.5);
        p.setPen(chartsEnd);
        const auto computed = [&](std::size_t i, std::size_t j) { return map.points[i * ny + j].computed; };
        for (std::size_t i = 0; i < map.x.size(); ++i)
            for (std::size_t j = 0; j < ny; ++j) {
                if (i + 1 < map.x.size() && computed(i, j) != computed(i + 1, j))
                    p.drawLine(QLineF(ex[i + 1], ey[j], ex[i + 1], ey[j + 1]));
                if (j + 1 < ny && computed(i, j) != computed(i, j + 1))
                    p.drawLine(QLineF(ex[i], ey[j + 1], ex[i + 1], ey[j + 1]));
            }
        p.setFont(plot::Font(12, false, false));
        for (const Contoured& c : Contours) {
            std::vector<double> values;
            for (const DesignMapPoint& q : map.points) values.push_back(q.computed ? q.*c.value : NAN);
            const ContourLevels levels = Levels(values);
            for (const double level : levels.values) {
                const std::vector<QLineF> lines = Isoline(values, px, py, level);
                if (lines.empty()) continue;
                p.setPen(QPen(c.colour, 1.5, c.style));
                for (const QLineF& line : lines) p.drawLine(line);
                const QPointF at = lines[lines.size() / 2].center();
                plot::HaloText(p, QRectF(at.x() - 50, at.y() - 9, 100, 18), Qt::AlignCenter,
                               QStringLiteral("%1 %2").arg(c.name, Number(level, levels.decimals, sep)), c.colour);
            }
        }
        p.restore();
        // a design outside the ranges typed is not drawn over the axes
        if (map.design && layout.frame.adjusted(-1, -1, 1, 1).contains(QPointF(
                              layout.x.Map(map.design->first), layout.y.Map(map.design->second)))) {
            const QPointF at(layout.x.Map(map.design->first), layout.y.Map(map.design->second));
            p.setPen(QPen(Qt::black, 2));
            p.setBrush(Qt::white);
            p.drawEllipse(at, 6, 6);
        }
        if (map.selected) {
            // the point picked on the map: a cross in a ring, apart from the design's plain ring
            const QPointF at(layout.x.Map(map.selected->first), layout.y.Map(map.selected->second));
            for (const auto& [colour, width] : {std::pair(QColor(Qt::white), 4.5), std::pair(QColor(Qt::black), 2.0)}) {
                p.setPen(QPen(colour, width));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(at, 8, 8);
                p.drawLine(at - QPointF(12, 0), at + QPointF(12, 0));
                p.drawLine(at - QPointF(0, 12), at + QPointF(0, 12));
            }
        }

        // The legend: a swatch of each region and a line of each contour.
        double y = area.top() + 40;
        const double x = area.right() - legendWidth + 10;
        p.setFont(plot::Font(13, true, false));
        p.setPen(Qt::black);
        p.drawText(QRectF(x, y - 28, legendWidth - 20, 22), Qt::AlignLeft | Qt::AlignVCenter, text("Legend"));
        p.setFont(plot::Font(12, false, false));
        const auto entry = [&](const QString& name, const std::function<void(const QRectF&)>& swatch) {
            const QRectF box(x, y, 34, 18);
            swatch(box);
            p.setPen(Qt::black);
            p.drawText(QRectF(x + 42, y - 2, legendWidth - 60, 22), Qt::AlignLeft | Qt::AlignVCenter, name);
            y += 26;
        };
        for (const Criterion& c : Criteria)
            entry(text(c.name), [&](const QRectF& box) {
                p.fillRect(box, Qt::white);
                p.fillRect(box, QBrush(c.colour, c.hatch));
                p.setPen(c.colour);
                p.setBrush(Qt::NoBrush);
                p.drawRect(box);
            });
        entry(text("beyond the charts or no heat balance"), [&](const QRectF& box) {
            p.fillRect(box, offColour);
        });
        entry(text("where the charts end"), [&](const QRectF& box) {
            p.setPen(QPen(QColor(0x80, 0x20, 0x90), 3.5));
            p.drawLine(QLineF(box.left(), box.center().y(), box.right(), box.center().y()));
        });
        for (const Contoured& c : Contours)
            entry(QStringLiteral("%1 [%2]").arg(c.name, c.unit), [&](const QRectF& box) {
                p.setPen(QPen(c.colour, 1.5, c.style));
                p.drawLine(QLineF(box.left(), box.center().y(), box.right(), box.center().y()));
            });
        if (map.design)
            entry(text("design"), [&](const QRectF& box) {
                p.setPen(QPen(Qt::black, 2));
                p.setBrush(Qt::white);
                p.drawEllipse(box.center(), 6, 6);
            });
        if (map.selected)
            entry(text("point picked"), [&](const QRectF& box) {
                const QPointF at = box.center();
                p.setPen(QPen(Qt::black, 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(at, 8, 8);
                p.drawLine(at - QPointF(12, 0), at + QPointF(12, 0));
                p.drawLine(at - QPointF(0, 12), at + QPointF(0, 12));
            });
    };
    return f;
}

} // namespace tarvisco::figures
