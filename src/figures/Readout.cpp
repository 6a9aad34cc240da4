// What the pointer reads on a figure: the values of the axes under it.
#include <algorithm>
#include <cmath>

#include "Figures.h"
#include "XYPlot.h"

namespace tarvisco::figures {

namespace {

// "Speed n [1/min]" as "Speed n" and "1/min"; a title without brackets has no unit.
std::pair<QString, QString> NameAndUnit(const QString& title) {
    const qsizetype open = title.lastIndexOf(QStringLiteral(" ["));
    if (open < 0 || !title.endsWith(']')) return {title, QString()};
    return {title.left(open), title.mid(open + 2, title.size() - open - 3)};
}

// The value with the digits its step is worth: fixed for everyday sizes, else in exponent form.
QString Value(double v, double step, char separator) {
    step = std::abs(step);
    if (!(step > 0) || !std::isfinite(step)) step = std::abs(v) / 1e4;
    const double size = std::abs(v);
    QString text;
    if (size != 0 && (size < 0.01 || size >= 1e7)) {
        const int digits =
            std::clamp(static_cast<int>(std::floor(std::log10(size)) - std::floor(std::log10(step))) + 1, 2, 8);
        text = QString::number(v, 'e', digits - 1);
    } else {
        const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
        // no "-0.0" for a value that rounds to zero
        text = QString::number(size < 0.5 * std::pow(10.0, -decimals) ? 0.0 : v, 'f', decimals);
    }
    return text.replace('.', QChar(separator));
}

} // namespace

PlotFrame FrameOf(const plot::XYPlot& plot, const QRectF& area) {
    const plot::PlotLayout layout = plot.Arrange(area);
    PlotFrame frame;
    frame.frame = layout.frame;
    frame.xTitle = plot.x.title;
    frame.yTitle = plot.y.title;
    frame.x = [scale = layout.x](double p) { return scale.Inverse(p); };
    frame.y = [scale = layout.y](double p) { return scale.Inverse(p); };
    return frame;
}

std::optional<PointReading> ReadAt(const Figure& figure, const QRectF& area, const QPointF& at) {
    if (!figure.frames) return std::nullopt;
    for (const PlotFrame& f : figure.frames(area)) {
        if (!f.frame.contains(at) || !f.x || !f.y) continue;
        PointReading reading;
        reading.xTitle = f.xTitle;
        reading.yTitle = f.yTitle;
        reading.x = f.x(at.x());
        reading.y = f.y(at.y());
        if (!std::isfinite(reading.x) || !std::isfinite(reading.y)) return std::nullopt;
        reading.xStep = f.x(at.x() + 1) - reading.x;
        reading.yStep = f.y(at.y() + 1) - reading.y;
        return reading;
    }
    return std::nullopt;
}

QString ReadingText(const PointReading& reading, char separator) {
    const auto one = [separator](const QString& title, double v, double step) {
        const auto [name, unit] = NameAndUnit(title);
        return name + QStringLiteral(" = ") + Value(v, step, separator) + (unit.isEmpty() ? QString() : " " + unit);
    };
    return one(reading.xTitle, reading.x, reading.xStep) + QStringLiteral(",  ") +
           one(reading.yTitle, reading.y, reading.yStep);
}

} // namespace tarvisco::figures
