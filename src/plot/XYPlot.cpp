#include "XYPlot.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Paint.h"

namespace plot {
namespace {

const QColor minorGrid(0xEC, 0xEC, 0xEC), majorGrid(0xC8, 0xC8, 0xC8);

struct Extent {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void Add(double v, bool logarithmic) {
        if (!std::isfinite(v) || (logarithmic && v <= 0)) return;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    bool Empty() const { return !(low <= high); }
};

Range AxisRange(const Axis& axis, Extent e) {
    if (axis.low) e.Add(*axis.low, axis.logarithmic);
    if (axis.high) e.Add(*axis.high, axis.logarithmic);
    if (e.Empty()) e = axis.logarithmic ? Extent{1, 10} : Extent{0, 1};
    Range r = axis.logarithmic ? DecadeRange(e.low, e.high) : NiceRange(e.low, e.high);
    if (axis.low) r.low = *axis.low;
    if (axis.high) r.high = *axis.high;
    return r;
}

Ticks AxisTicks(const Axis& axis, const Range& r) {
    if (axis.logarithmic) return LogTicks(r.low, r.high);
    Ticks t = LinearTicks(r.low, r.high, r.step, r.step / 2);
    // fixed ends need not lie on a step
    if (axis.low || axis.high) {
        t = {};
        const double step = NiceStep(r.high - r.low, 5);
        for (double v = std::ceil(r.low / step - 1e-9) * step; v <= r.high + 1e-9 * step; v += step)
            t.major.push_back(std::abs(v) < 1e-12 * step ? 0 : v);
    }
    return t;
}

int Decimals(const Ticks& t, bool logarithmic) {
    int decimals = 0;
    for (double v : t.major) {
        const double a = std::abs(v);
        if (a == 0) continue;
        const int d = logarithmic
                          ? static_cast<int>(std::ceil(-std::log10(a) - 1e-9))
                          : static_cast<int>(std::ceil(
                                -std::log10(t.major.size() > 1 ? std::abs(t.major[1] - t.major[0]) : a) - 1e-9));
        decimals = std::max(decimals, d);
    }
    return std::clamp(decimals, 0, 6);
}

} // namespace

PlotLayout XYPlot::Arrange(const QRectF& area) const {
    Extent ex, ey;
    for (const Series& s : series)
        for (const QPointF& q : s.points) {
            if (!std::isfinite(q.x()) || !std::isfinite(q.y())) continue;
            ex.Add(q.x(), x.logarithmic);
            ey.Add(q.y(), y.logarithmic);
        }
    for (const Level& l : levels) (l.orientation == Qt::Horizontal ? ey : ex).Add(l.value, false);
    for (const Mark& m : marks) {
        ex.Add(m.at.x(), x.logarithmic);
        ey.Add(m.at.y(), y.logarithmic);
    }
    const Range rx = AxisRange(x, ex);
    Range ry = AxisRange(y, ey);
    // room above the highest curve or line for its label
    if (!y.high && !y.logarithmic && !ey.Empty() && ry.high - ey.high < 0.04 * (ry.high - ry.low)) ry.high += ry.step;
    PlotLayout l;
    const double unit = fontSize;
    const double left = area.left() + 5.5 * unit, right = area.right() - 1.5 * unit;
    const double top = area.top() + (title.isEmpty() ? 1.0 : 2.4) * unit, bottom = area.bottom() - 3.6 * unit;
    l.frame = QRectF(QPointF(left, top), QPointF(right, bottom));
    l.x = Scale{x.logarithmic, rx.low, rx.high, left, right};
    l.y = Scale{y.logarithmic, ry.low, ry.high, bottom, top};
    l.xTicks = AxisTicks(x, rx);
    l.yTicks = AxisTicks(y, ry);
    return l;
}

void XYPlot::Draw(QPainter& p, const QRectF& area) const {
    const PlotLayout l = Arrange(area);
    const QRectF& f = l.frame;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(area, Qt::white);
    const auto inside = [&](double px, bool horizontal) {
        return horizontal ? px >= f.left() - 0.5 && px <= f.right() + 0.5
                          : px >= f.top() - 0.5 && px <= f.bottom() + 0.5;
    };
    // grid
    for (int pass = 0; pass < 2; ++pass) {
        p.setPen(QPen(pass ? majorGrid : minorGrid, 1));
        for (double v : pass ? l.xTicks.major : l.xTicks.minor)
            if (const double px = l.x.Map(v); inside(px, true))
                p.drawLine(QPointF(px, f.top()), QPointF(px, f.bottom()));
        for (double v : pass ? l.yTicks.major : l.yTicks.minor)
            if (const double py = l.y.Map(v); inside(py, false))
                p.drawLine(QPointF(f.left(), py), QPointF(f.right(), py));
    }
    // tick labels
    p.setPen(Qt::black);
    p.setFont(Font(fontSize - 1, false, false));
    const int dx = Decimals(l.xTicks, x.logarithmic), dy = Decimals(l.yTicks, y.logarithmic);
    for (double v : l.xTicks.major)
        if (const double px = l.x.Map(v); inside(px, true))
            p.drawText(QRectF(px - 40, f.bottom() + 4, 80, fontSize + 4), Qt::AlignHCenter | Qt::AlignTop,
                       NumberText(v, dx));
    for (double v : l.yTicks.major)
        if (const double py = l.y.Map(v); inside(py, false))
            p.drawText(QRectF(f.left() - 4.2 * fontSize - 6, py - fontSize, 4.2 * fontSize, 2 * fontSize),
                       Qt::AlignRight | Qt::AlignVCenter, NumberText(v, dy));
    // titles
    p.setFont(Font(fontSize, false, false));
    p.drawText(QRectF(f.left(), f.bottom() + fontSize + 8, f.width(), fontSize + 8), Qt::AlignHCenter | Qt::AlignTop,
               x.title);
    p.save();
    p.translate(area.left() + 2, f.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-f.height() / 2, 0, f.height(), fontSize + 8), Qt::AlignHCenter | Qt::AlignTop, y.title);
    p.restore();
    if (!title.isEmpty()) {
        // A long title (one that names its clearance, say) in a narrow plot gets a smaller type, then an ellipsis.
        int size = fontSize + 1;
        QFont font = Font(size, true, false);
        while (size > fontSize - 3 && QFontMetricsF(font).horizontalAdvance(title) > f.width())
            font = Font(--size, true, false);
        p.setFont(font);
        p.drawText(QRectF(f.left(), area.top() + 2, f.width(), 1.6 * fontSize), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(title, Qt::ElideRight, f.width()));
    }

    p.setClipRect(f.adjusted(-1, -1, 1, 1));
    // limit lines, then curves over them
    p.setFont(Font(fontSize - 1, false, false));
    std::vector<std::pair<double, const Level*>> rightLabels;
    for (const Level& lv : levels) {
        p.setPen(QPen(lv.colour, 1.5, lv.style));
        if (lv.orientation == Qt::Horizontal) {
            const double py = l.y.Map(lv.value);
            p.drawLine(QPointF(f.left(), py), QPointF(f.right(), py));
            if (!lv.label.isEmpty()) rightLabels.push_back({py, &lv});
        } else {
            const double px = l.x.Map(lv.value);
            p.drawLine(QPointF(px, f.top()), QPointF(px, f.bottom()));
            // the label on the side of the line with room for it
            const bool leftOfLine = px > f.center().x();
            if (!lv.label.isEmpty())
                HaloText(p,
                         leftOfLine ? QRectF(px - 404, f.top() + 4, 400, fontSize + 4)
                                    : QRectF(px + 4, f.top() + 4, 400, fontSize + 4),
                         (leftOfLine ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, lv.label, lv.colour.darker(130));
        }
    }
    // labels of horizontal lines stacked apart at the left end, above their lines
    std::sort(rightLabels.begin(), rightLabels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    {
        std::vector<double> at;
        // above its line, or below it where the frame ends above
        for (const auto& [py, lv] : rightLabels)
            at.push_back(py - fontSize < f.top() + 2 ? py + fontSize : py - fontSize);
        const std::vector<double> placed = SpreadApart(at, fontSize + 5);
        for (size_t k = 0; k < rightLabels.size(); ++k)
            HaloText(p, QRectF(f.left() + 6, placed[k] - fontSize / 2.0 - 2, f.width() / 2, fontSize + 4),
                     Qt::AlignLeft | Qt::AlignVCenter, rightLabels[k].second->label,
                     rightLabels[k].second->colour.darker(130));
    }
    for (const Series& s : series) {
        QPainterPath path;
        bool open = false;
        for (const QPointF& q : s.points) {
            const bool ok = std::isfinite(q.x()) && std::isfinite(q.y()) && (!x.logarithmic || q.x() > 0) &&
                            (!y.logarithmic || q.y() > 0);
            if (!ok) {
                open = false;
                continue;
            }
            const QPointF at(l.x.Map(q.x()), l.y.Map(q.y()));
            if (open)
                path.lineTo(at);
            else
                path.moveTo(at);
            open = true;
        }
        p.setPen(QPen(s.colour, s.width, s.style, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    for (const Mark& m : marks) {
        const QPointF at(l.x.Map(m.at.x()), l.y.Map(m.at.y()));
        p.setPen(QPen(Qt::white, 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, 6, 6);
        p.setPen(QPen(m.colour, 2));
        p.setBrush(QColor(255, 255, 255));
        p.drawEllipse(at, 6, 6);
        p.setBrush(m.colour);
        p.drawEllipse(at, 2.5, 2.5);
        if (!m.label.isEmpty()) {
            // beside the point, on the side with room
            const bool leftSide = at.x() > f.center().x();
            // above the point unless the curves run up through where the label would stand
            const double probe = at.x() + (leftSide ? -120 : 120);
            bool curveAbove = false;
            double nearest = 1e300;
            for (const Series& s : series)
                for (const QPointF& q : s.points) {
                    if (!std::isfinite(q.x()) || !std::isfinite(q.y())) continue;
                    const double px = l.x.Map(q.x());
                    if (std::abs(px - probe) < nearest) {
                        nearest = std::abs(px - probe);
                        curveAbove = l.y.Map(q.y()) < at.y();
                    }
                }
            double top = curveAbove ? at.y() + 10 : at.y() - fontSize - 12;
            // never cut by the frame: to the other side when it would stick out
            if (top + fontSize + 4 > f.bottom() - 2) top = at.y() - fontSize - 12;
            if (top < f.top() + 2) top = at.y() + 10;
            const QRectF box =
                leftSide ? QRectF(at.x() - 310, top, 300, fontSize + 4) : QRectF(at.x() + 10, top, 300, fontSize + 4);
            HaloText(p, box, (leftSide ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, m.label, m.colour);
        }
    }
    p.setClipping(false);
    // legend in the top right corner
    std::vector<LegendEntry> entries;
    for (const Series& s : series)
        if (!s.name.isEmpty()) entries.push_back({s.name, s.colour, s.style});
    // one curve is named by the title already
    if (entries.size() > 1) {
        LegendStyle st;
        st.entryFont = Font(fontSize - 1, false, false);
        st.lineSwatch = true;
        st.swatchThickness = 2;
        st.swatchLength = 24;
        st.firstRow = 12;
        st.rowStep = fontSize + 6;
        st.textHeight = fontSize + 4;
        const QFontMetricsF fm(st.entryFont);
        double widest = 0;
        for (const LegendEntry& e : entries) widest = std::max(widest, fm.horizontalAdvance(e.name));
        st.textWidth = static_cast<int>(std::ceil(widest)) + 4;
        const double w = st.swatchLength + st.textGap + st.textWidth + 12;
        const double h = st.firstRow + (entries.size() - 1) * st.rowStep + st.rowStep / 2.0 + 4;
        const QRectF box(f.right() - w - 6, f.top() + 6, w, h);
        p.setPen(QPen(majorGrid, 1));
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRect(box);
        p.setPen(Qt::black);
        Legend(p, box.topLeft().toPoint() + QPoint(6, 0), QString(), entries, st);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(f);
    p.restore();
}

} // namespace plot
