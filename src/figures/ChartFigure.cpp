#include <QFontMetricsF>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <map>
#include <memory>
#include <tuple>

#include "Figures.h"
#include "Numbers.h"
#include "Paint.h"

namespace tarvisco::figures {
namespace {

QRgb ToRgb(const TPixelColor& c) { return qRgb(c.Red / 257, c.Green / 257, c.Blue / 257); }

// The picture with every pixel but the curve's faded towards white, and the
// curve widened by a pixel each way. Built once per chart and curve.
QImage Highlighted(const TEmpiricalGraph& graph, const std::string& curve) {
    static QMutex lock;
    static std::map<std::tuple<const TEmpiricalGraph*, std::string, std::string, int, int>, QImage> cache;
    const auto key = std::make_tuple(&graph, graph.Name(), curve, graph.Width(), graph.Height());
    QMutexLocker locked(&lock);
    if (const auto it = cache.find(key); it != cache.end()) return it->second;

    const int w = graph.Width(), h = graph.Height();
    QImage image = plot::NewImage(QSize(w, h));
    std::optional<TPixelColor> colour;
    std::vector<TPixelColor> others;
    for (std::int32_t i = 0; i < graph.ComponentCount(); ++i)
        if (const TEmpiricalGraphComponent* c = graph.Component(i)) {
            if (c->Name == curve)
                colour = c->Color;
            else
                others.push_back(c->Color);
        }
    // Drawn run by run: a chart is a few hundred thousand runs but millions of pixels.
    struct Span {
        int row, first, count;
    };
    std::vector<Span> curveSpans;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        graph.ForEachSpanOfRow(y, [&](std::int32_t first, std::int32_t count, const TPixelColor& px) {
            QRgb rgb = ToRgb(px);
            if (colour && px == *colour) {
                curveSpans.push_back({y, first, count});
            } else if (colour && std::find(others.begin(), others.end(), px) != others.end()) {
                // the other curves stay, pale, behind the one read; grid and texts are untouched
                rgb = qRgb(255 - (255 - qRed(rgb)) * 2 / 5, 255 - (255 - qGreen(rgb)) * 2 / 5,
                           255 - (255 - qBlue(rgb)) * 2 / 5);
            }
            std::fill(line + first, line + first + count, rgb);
        });
    }
    // the curve widened by a pixel each way
    if (colour) {
        const QRgb rgb = ToRgb(*colour);
        for (const Span& span : curveSpans)
            for (int y = std::max(span.row - 1, 0); y <= std::min(span.row + 1, h - 1); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                std::fill(line + std::max(span.first - 1, 0), line + std::min(span.first + span.count + 1, w), rgb);
            }
    }
    if (cache.size() > 16) cache.clear();
    cache.emplace(key, image);
    return image;
}

const char* QuantityOf(Chart chart) {
    switch (chart) {
    case Chart::LambdaSo: return "So";
    case Chart::LambdaFPsi: return "f/ψ";
    case Chart::LambdaQz: return "q_z";
    default: return "q_p";
    }
}

// The axes as the chart's calibration reads them, sampled at every pixel (the
// figure outlives the chart it was drawn from), over the span of its markers.
std::function<std::vector<PlotFrame>(const QRectF&)> CalibratedFrames(const TEmpiricalGraph& graph, Chart chart) {
    const TInterpolant* horizontal = graph.HorizontalAxis();
    const TInterpolant* vertical = graph.VerticalAxis();
    const int w = graph.Width(), h = graph.Height();
    if (!horizontal || !vertical || !horizontal->Fitted() || !vertical->Fitted() || w <= 0 || h <= 0) return {};
    auto columns = std::make_shared<std::vector<double>>(static_cast<size_t>(w));
    auto rows = std::make_shared<std::vector<double>>(static_cast<size_t>(h));
    for (int c = 0; c < w; ++c) (*columns)[static_cast<size_t>(c)] = horizontal->ValueAt(static_cast<float>(c));
    for (int r = 0; r < h; ++r) (*rows)[static_cast<size_t>(r)] = vertical->ValueAt(static_cast<float>(r));
    double left = w, right = 0, top = h, bottom = 0;
    // vertical marker lines calibrate the horizontal axis at their columns, horizontal ones the vertical axis
    for (const TEmpiricalGraphMarker& m : graph.Markers()) {
        if (m.Orientation == moVertical) left = std::min<double>(left, m.X), right = std::max<double>(right, m.X);
        if (m.Orientation == moHorizontal) top = std::min<double>(top, m.Y), bottom = std::max<double>(bottom, m.Y);
    }
    if (!(left < right && top < bottom)) return {};
    const QRectF calibrated(QPointF(left, top), QPointF(right, bottom));
    const QSizeF size(w, h);
    const QString yTitle = QString::fromUtf8(QuantityOf(chart));
    return [columns, rows, calibrated, size, yTitle](const QRectF& area) {
        // the picture is scaled into the area: its pixels there, and back
        const double sx = area.width() / size.width(), sy = area.height() / size.height();
        const auto along = [](const std::vector<double>& table, double pixel) {
            if (!(pixel >= 0) || pixel > double(table.size() - 1)) return std::nan("");
            const size_t k = std::min(static_cast<size_t>(pixel), table.size() - 2);
            return table[k] + (pixel - double(k)) * (table[k + 1] - table[k]);
        };
        PlotFrame frame;
        frame.frame = QRectF(area.left() + calibrated.left() * sx, area.top() + calibrated.top() * sy,
                             calibrated.width() * sx, calibrated.height() * sy);
        frame.xTitle = QStringLiteral("λ");
        frame.yTitle = yTitle;
        frame.x = [columns, area, sx, along](double p) { return along(*columns, (p - area.left()) / sx); };
        frame.y = [rows, area, sy, along](double p) { return along(*rows, (p - area.top()) / sy); };
        return std::vector<PlotFrame>{frame};
    };
}

} // namespace

QString Number(double value, int decimals, char separator) {
    if (!std::isfinite(value)) return QStringLiteral("–");
    return QString::fromStdString(FormatFixed(value, decimals, separator));
}

QString ChartFigureName(Chart chart) {
    switch (chart) {
    case Chart::LambdaSo: return QStringLiteral("chart-lambda-so");
    case Chart::LambdaFPsi: return QStringLiteral("chart-lambda-fpsi");
    case Chart::LambdaQz: return QStringLiteral("chart-lambda-qz");
    case Chart::LambdaQpO: return QStringLiteral("chart-lambda-qp-hole");
    case Chart::LambdaQpM: return QStringLiteral("chart-lambda-qp-groove");
    }
    return {};
}

QImage ChartImage(const TEmpiricalGraph& graph, const ChartMark& mark, const TextOf& text, char separator) {
    if (!graph.HasPicture() || graph.Width() <= 0 || graph.Height() <= 0) return {};
    QImage image = Highlighted(graph, mark.curve);
    if (!mark.located) return image;
    // The marks go on a copy of the cached picture: made here, where it can fail.
    const QSize size = image.size();
    if (!image.bits()) throw std::runtime_error("not enough memory for a picture of " + std::to_string(size.width()) +
                                                " \xC3\x97 " + std::to_string(size.height()) + " pixels");

    // the frame's left and bottom edges from the calibration markers
    int left = 0, bottom = graph.Height() - 1;
    bool haveLeft = false, haveBottom = false;
    for (const TEmpiricalGraphMarker& m : graph.Markers()) {
        if (m.Orientation == moHorizontal && (!haveLeft || m.X < left)) left = m.X, haveLeft = true;
        if (m.Orientation == moVertical && (!haveBottom || m.Y > bottom)) bottom = m.Y, haveBottom = true;
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QPointF at(mark.column, mark.row);
    const QColor ink = mark.used ? QColor(0xD0, 0x10, 0x10) : QColor(0x70, 0x70, 0x70);
    // In proportion to the picture's height: the view fits a chart's height, however wide it is.
    const double s = std::max(1.0, image.height() / 1000.0);
    for (const QColor& c : {QColor(Qt::white), ink}) {
        p.setPen(QPen(c, (c == QColor(Qt::white) ? 5 : 2) * s, c == QColor(Qt::white) ? Qt::SolidLine : Qt::DashLine));
        p.drawLine(QPointF(at.x(), bottom), at);
        p.drawLine(QPointF(left, at.y()), at);
    }
    p.setPen(QPen(ink, 3 * s));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, 9 * s, 9 * s);
    const QString quantity = QString::fromUtf8(QuantityOf(mark.chart));
    const int valueDecimals = mark.value >= 100 ? 1 : mark.value >= 10 ? 2 : 3;
    QString label = QStringLiteral("λ = %1,  %2 = %3   (l/d = %4)")
                        .arg(Number(mark.lambda, 3, separator), quantity, Number(mark.value, valueDecimals, separator),
                             QString::fromStdString(mark.curve));
    if (!mark.used) label += QStringLiteral("  ") + text("not used by this lubrication mean");
    p.setFont(plot::Font(static_cast<int>(22 * s), true, false));
    const bool toLeft = at.x() > image.width() * 0.55;
    const bool below = at.y() < image.height() * 0.25;
    const QRectF box = toLeft ? QRectF(at.x() - 16 * s - 900 * s, at.y() + (below ? 16 : -50) * s, 900 * s, 34 * s)
                              : QRectF(at.x() + 16 * s, at.y() + (below ? 16 : -50) * s, 900 * s, 34 * s);
    plot::HaloText(p, box, (toLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, label, ink);
    return image;
}

Figure ChartFigure(const TEmpiricalGraph& graph, const ChartMark& mark, const TextOf& text, char separator,
                   const QString& clearance) {
    QImage image = ChartImage(graph, mark, text, separator);
    if (!clearance.isEmpty() && !image.isNull()) {
        // over the picture's top margin, where the charts carry no curve
        if (!mark.located) image = image.copy(); // the cached picture itself otherwise
        // in proportion to the picture's height, so that it reads where the view fits the chart's height
        const int size = std::max(22, image.height() / 40);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        const QFont font = plot::Font(size, true, false);
        p.setFont(font);
        // above the reading, which the view shows first, and within the picture
        const double width = std::min(QFontMetricsF(font).horizontalAdvance(clearance) + 2.0 * size,
                                      double(image.width() - 2 * size));
        const double centre = mark.located ? mark.column : image.width() / 2.0;
        const double left = std::clamp(centre - width / 2, double(size), image.width() - size - width);
        plot::HaloText(p, QRectF(left, size / 2, width, size * 1.6), Qt::AlignHCenter | Qt::AlignVCenter, clearance,
                       QColor(0x20, 0x20, 0x20));
    }
    Figure f{ChartFigureName(mark.chart), image.size(),
             [image](QPainter& p, const QRectF& area) { p.drawImage(area, image); }};
    if (mark.located) f.focus = QPointF(mark.column, mark.row);
    f.frames = CalibratedFrames(graph, mark.chart);
    return f;
}

} // namespace tarvisco::figures
