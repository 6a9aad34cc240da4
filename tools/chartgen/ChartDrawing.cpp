#include "ChartDrawing.h"

#include <QPainter>

#include "Paint.h"
#include "Scale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace chartgen {
namespace plot = tarvisco::plot;
namespace {

constexpr int marginLeft = 100;
constexpr int marginTop = 80;
constexpr int marginRight = 170;
constexpr int marginBottom = 90;

// One colour per l/d; neighbours in l/d get contrasting hues. No grey, so
// nothing else in the picture (grid, text) can ever match a curve.
const std::map<std::string, unsigned>& curveColours() {
    static const std::map<std::string, unsigned> colours{
        {"0.2", 0xE6194B},  {"0.25", 0x4363D8}, {"0.3", 0x3CB44B},  {"0.35", 0x2F4F4F}, {"0.4", 0xF58231},
        {"0.5", 0x911EB4},  {"0.6", 0x00A0A0},  {"0.75", 0xF032E6}, {"0.9", 0xE0A000},  {"1", 0x9A6324},
        {"1.25", 0x000075}, {"1.5", 0x808000},  {"1.75", 0x800000}, {"2", 0x0082C8},
    };
    return colours;
}

// Legend swatches look like the curve but differ in the last bit of blue, so
// a reading that misses its curve finds nothing instead of the legend.
unsigned legendColour(unsigned rgb) {
    const unsigned blue = rgb & 0xFF;
    return (rgb & 0xFFFF00) | (blue < 255 ? blue + 1 : blue - 1);
}

// Run of one curve on one scan line.
struct Run {
    size_t curve;
    int first, last; // pixel indices along the scan line
    double centre;   // the curve's own position
    double mid() const { return 0.5 * (first + last); }
    int length() const { return last - first + 1; }
};

// Where curves crowd onto the same pixels, moves their runs apart as little
// as possible (least squares on the midpoints), keeping each run's length.
void separate(std::vector<Run>& runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.mid() < b.mid(); });
    const auto overlapping = [&] {
        bool overlap = false;
        for (size_t k = 1; k < runs.size(); ++k) overlap = overlap || runs[k].first <= runs[k - 1].last;
        return overlap;
    };
    if (!overlapping()) return;
    // First the runs that touch a neighbour shrink to the one pixel nearest their curve: where
    // curves converge (f/psi of the longer bearings at high lambda) that is often room enough.
    std::vector<char> touching(runs.size(), 0);
    for (size_t k = 1; k < runs.size(); ++k)
        if (runs[k].first <= runs[k - 1].last) touching[k] = touching[k - 1] = 1;
    for (size_t k = 0; k < runs.size(); ++k)
        if (touching[k]) runs[k].first = runs[k].last = static_cast<int>(std::lround(runs[k].centre));
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.mid() < b.mid(); });
    if (!overlapping()) return;
    std::vector<double> offset(runs.size(), 0.0), u(runs.size());
    for (size_t k = 1; k < runs.size(); ++k)
        offset[k] = offset[k - 1] + 0.5 * (runs[k - 1].length() + runs[k].length());
    for (size_t k = 0; k < runs.size(); ++k) u[k] = runs[k].mid() - offset[k];
    const std::vector<double> v = plot::Isotonic(u);
    for (size_t k = 0; k < runs.size(); ++k) {
        const int len = runs[k].length();
        const double centre = v[k] + offset[k];
        runs[k].first = static_cast<int>(std::lround(centre - 0.5 * (len - 1)));
        runs[k].last = runs[k].first + len - 1;
    }
}

// A run from the curve's positions at both edges of the pixel, lengthened at
// one end if needed so that its midpoint is the curve's own position to the
// nearest half pixel (the reading takes the run's midpoint).
Run makeRun(size_t curve, double edgeA, double edgeB, double centre) {
    Run r{curve, static_cast<int>(std::lround(std::min({edgeA, edgeB, centre}))),
          static_cast<int>(std::lround(std::max({edgeA, edgeB, centre}))), centre};
    const long twice = std::lround(2 * centre);
    if (r.first + r.last < twice) r.last = static_cast<int>(twice - r.first);
    if (r.first + r.last > twice) r.first = static_cast<int>(twice - r.last);
    return r;
}

// Bisection inverse of a rising function on [lo, hi].
double inverse(const std::function<double(double)>& f, double target, double lo, double hi) {
    for (int it = 0; it < 80; ++it) {
        const double mid = 0.5 * (lo + hi);
        if (f(mid) < target)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

ValueAxis logAxis(double low, double high, double anchor, double pixelsPerDecade, QString title) {
    ValueAxis a;
    a.logarithmic = true;
    a.low = low;
    a.high = high;
    a.anchor = anchor;
    a.pixelsPerUnit = pixelsPerDecade;
    a.title = std::move(title);
    plot::Ticks ticks = plot::LogTicks(low, high);
    a.major = std::move(ticks.major);
    a.minor = std::move(ticks.minor);
    return a;
}

} // namespace

std::vector<ChartLayout> chartLayouts() {
    std::vector<ChartLayout> layouts;
    {
        ChartLayout s;
        s.fileName = "bk466-fig7_3.egg";
        s.graphName = "Sommerfeld number So over relative eccentricity";
        s.title = QStringLiteral("Sommerfeld number So over relative eccentricity \u03BB");
        s.subtitle = QStringLiteral("So = F\u00B7\u03C8\u00B2/(d\u00B7l\u00B7\u03B7\u00B7\u03C9); full journal "
                                    "bearing, oil fed at the widest gap, Reynolds cavitation condition");
        s.field = &TablePoint::sommerfeld;
        // 720 rows a decade, a step of 0.32 % in So, which a column of 1/4000 in lambda changes by a
        // quarter to a half at mid lambda and by half to the whole above 0.8; at 180 a heat balance
        // closed up to 0.19 K away at a row's step. Much finer would pass the picture's size limit.
        s.vertical = logAxis(1e-4, 1000, 1, 720, QStringLiteral("Sommerfeld number So"));
        s.scan = Scan::Rows;
        // h_min runs with 1 - lambda: at 0.99 a column of 1/4000 is 2.5 % of it (and of lambda at 0.01)
        s.lambdaPixels = 4000;
        layouts.push_back(s);
    }
    {
        ChartLayout s;
        s.fileName = "bk467-fig7_4.egg";
        s.graphName = "Friction characteristic f/psi over relative eccentricity";
        s.title = QStringLiteral("Friction characteristic f/\u03C8 over relative eccentricity \u03BB");
        s.subtitle = QStringLiteral("friction power P = f/\u03C8\u00B7F\u00B7\u03C8\u00B7v; shear of a full film over "
                                    "the whole circumference plus the pressure-gradient term");
        s.field = &TablePoint::frictionChar;
        // 400 rows a decade: at lambda 0.99 the curves of l/d 1 to 2 lie within 3 % of each other
        s.vertical = logAxis(0.2, 10000, 1, 400, QStringLiteral("friction characteristic f/\u03C8"));
        // f/psi falls like 1/lambda at small lambda and like (1 - lambda)^1.5 at the top: half a
        // column of 1/8000 is 0.6 % of it at lambda 0.01, which keeps the reading within 1 %
        s.lambdaPixels = 8000;
        layouts.push_back(s);
    }
    {
        ChartLayout s;
        s.fileName = "bk467-fig7_5.egg";
        s.graphName = "Side flow number q_z over relative eccentricity";
        s.title = QStringLiteral("Flow number q_z of the side leakage over relative eccentricity \u03BB");
        s.subtitle = QStringLiteral("Q_z = q_z\u00B7r\u00B3\u00B7\u03C8\u00B7\u03C9; flow out of both rims caused by "
                                    "the hydrodynamic pressure");
        s.field = &TablePoint::sideFlow;
        // Logarithmic: q_z runs like lambda at small lambda, where on a linear axis every curve
        // crowds onto the few rows above 0. The tolerance stays that of a linear axis, 0.01.
        s.vertical = logAxis(0.002, 2, 1, 450, QStringLiteral("flow number q_z"));
        s.absoluteTolerance = 0.01;
        layouts.push_back(s);
    }
    {
        ChartLayout s;
        s.fileName = "bk468-fig7_6.egg";
        s.graphName = "Pressure flow number q_p, oil hole opposite the load";
        s.title = QStringLiteral("Pressure flow number q_p of an oil hole over relative eccentricity \u03BB");
        s.subtitle = QStringLiteral("Q_p = q_p\u00B7r\u00B3\u00B7\u03C8\u00B3\u00B7p\u2080/\u03B7; one hole of "
                                    "diameter 0.1\u00B7d, centred opposite the load");
        s.field = &TablePoint::holeFlow;
        s.vertical = logAxis(0.1, 10, 1, 450, QStringLiteral("pressure flow number q_p"));
        layouts.push_back(s);
    }
    {
        ChartLayout s;
        s.fileName = "bk468-fig7_7.egg";
        s.graphName = "Pressure flow number q_p, axial groove opposite the load";
        s.title = QStringLiteral("Pressure flow number q_p of an axial groove over relative eccentricity \u03BB");
        s.subtitle = QStringLiteral("Q_p = q_p\u00B7r\u00B3\u00B7\u03C8\u00B3\u00B7p\u2080/\u03B7; one groove "
                                    "0.1\u00B7d wide and 0.7\u00B7l long, centred opposite the load");
        s.field = &TablePoint::grooveFlow;
        s.vertical = logAxis(0.4, 10, 1, 600, QStringLiteral("pressure flow number q_p"));
        layouts.push_back(s);
    }
    return layouts;
}

ChartGeometry::ChartGeometry(const ChartLayout& layout) : axis_(layout.vertical), lambdaPixels_(layout.lambdaPixels) {
    left_ = marginLeft;
    right_ = left_ + lambdaPixels_;
    width_ = right_ + marginRight;
    const double span = axis_.logarithmic ? std::log10(axis_.high / axis_.anchor) * axis_.pixelsPerUnit
                                          : (axis_.high - axis_.anchor) * axis_.pixelsPerUnit;
    anchorRow_ = marginTop + std::round(span);
    top_ = static_cast<int>(std::lround(row(axis_.high)));
    bottom_ = static_cast<int>(std::lround(row(axis_.low)));
    height_ = bottom_ + marginBottom;
}

double ChartGeometry::column(double lambda) const { return left_ + lambda * lambdaPixels_; }
double ChartGeometry::lambdaAt(double column) const { return (column - left_) / lambdaPixels_; }
double ChartGeometry::row(double value) const {
    return axis_.logarithmic ? anchorRow_ - std::log10(value / axis_.anchor) * axis_.pixelsPerUnit
                             : anchorRow_ - (value - axis_.anchor) * axis_.pixelsPerUnit;
}
double ChartGeometry::valueAt(double row) const {
    return axis_.logarithmic ? axis_.anchor * std::pow(10.0, (anchorRow_ - row) / axis_.pixelsPerUnit)
                             : axis_.anchor + (anchorRow_ - row) / axis_.pixelsPerUnit;
}

DrawnChart drawChart(const ChartLayout& layout, const std::vector<CurveTable>& curves) {
    const ChartGeometry g(layout);
    DrawnChart out;
    out.verticalLogarithmic = layout.vertical.logarithmic;
    out.image = QImage(g.width(), g.height(), QImage::Format_RGB32);
    out.image.fill(Qt::white);

    // markers: every labelled grid line, on exact pixels
    for (int k = 0; k <= 10; ++k)
        out.markers.push_back({static_cast<int>(g.column(k / 10.0) + 0.5), g.bottom(), true, k / 10.0});
    for (double v : layout.vertical.major) {
        const double r = g.row(v);
        if (std::abs(r - std::round(r)) > 1e-6) throw std::logic_error("major grid line off the pixel grid");
        out.markers.push_back({g.left(), static_cast<int>(std::lround(r)), false, v});
    }

    std::vector<std::function<double(double)>> f;
    for (const CurveTable& c : curves) {
        const auto colour = curveColours().find(c.name);
        if (colour == curveColours().end()) throw std::invalid_argument("no colour for curve " + c.name);
        out.components.push_back({c.name, colour->second});
        f.push_back(smoothCurve(c, layout.field, layout.vertical.logarithmic));
    }

    {
        QPainter p(&out.image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        const QColor minorGrid(0xE6, 0xE6, 0xE6), majorGrid(0xB4, 0xB4, 0xB4), ink(0, 0, 0);
        const auto px = [](double v) { return static_cast<int>(std::lround(v)); };
        for (int k = 0; k <= 20; ++k)
            if (k % 2) plot::VerticalLine(p, g.top(), g.bottom(), px(g.column(k / 20.0)), minorGrid);
        for (double v : layout.vertical.minor) plot::HorizontalLine(p, g.left(), g.right(), px(g.row(v)), minorGrid);
        for (int k = 0; k <= 10; ++k) plot::VerticalLine(p, g.top(), g.bottom(), px(g.column(k / 10.0)), majorGrid);
        for (double v : layout.vertical.major) plot::HorizontalLine(p, g.left(), g.right(), px(g.row(v)), majorGrid);
        p.setPen(ink);
        p.drawRect(g.left(), g.top(), g.right() - g.left(), g.bottom() - g.top());

        p.setFont(plot::Font(14));
        for (int k = 0; k <= 10; ++k) {
            const int x = px(g.column(k / 10.0));
            p.drawLine(x, g.bottom(), x, g.bottom() + 5);
            plot::LabelBelow(p, x, g.bottom() + 8, plot::NumberText(k / 10.0));
        }
        for (double v : layout.vertical.major) {
            const int y = px(g.row(v));
            p.drawLine(g.left() - 5, y, g.left(), y);
            plot::LabelLeft(p, g.left() - 8, y, plot::NumberText(v));
        }
        if (layout.vertical.logarithmic) {
            p.setFont(plot::Font(12));
            for (double v : layout.vertical.minor) {
                const double mantissa = v / std::pow(10.0, std::floor(std::log10(v) + 1e-9));
                if (std::abs(mantissa - 2) > 1e-6 && std::abs(mantissa - 5) > 1e-6) continue;
                plot::LabelLeft(p, g.left() - 8, px(g.row(v)), plot::NumberText(v), 62, 16);
            }
        }
        for (double v : {layout.vertical.low, layout.vertical.high}) {
            if (std::find(layout.vertical.major.begin(), layout.vertical.major.end(), v) != layout.vertical.major.end())
                continue;
            p.setFont(plot::Font(12));
            plot::LabelLeft(p, g.left() - 8, px(g.row(v)), plot::NumberText(v), 62, 16);
        }
        p.setFont(plot::Font(16));
        p.drawText(QRect(g.left(), g.bottom() + 36, g.right() - g.left(), 22), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("relative eccentricity \u03BB"));
        plot::VerticalTitle(p, QPoint(20, (g.top() + g.bottom()) / 2), layout.vertical.title);
        p.setFont(plot::Font(17, true));
        p.drawText(QRect(g.left(), 12, g.width() - g.left(), 26), Qt::AlignLeft | Qt::AlignVCenter, layout.title);
        p.setFont(plot::Font(14));
        p.drawText(QRect(g.left(), 40, g.width() - g.left(), 22), Qt::AlignLeft | Qt::AlignVCenter, layout.subtitle);

        // legend
        std::vector<plot::LegendEntry> legend;
        for (const Component& c : out.components)
            legend.push_back({QString::fromStdString(c.name), QColor::fromRgb(legendColour(c.rgb))});
        plot::LegendStyle style;
        style.titleFont = plot::Font(15, true);
        style.entryFont = plot::Font(14);
        plot::Legend(p, QPoint(g.right() + 60, g.top()), QStringLiteral("l/d"), legend, style);

        // curve names at the curve ends, pushed apart where the ends crowd
        std::vector<std::pair<double, size_t>> ends;
        for (size_t k = 0; k < f.size(); ++k) ends.push_back({g.row(f[k](lambdaMax)), k});
        std::sort(ends.begin(), ends.end());
        std::vector<double> at;
        for (const auto& end : ends) at.push_back(end.first);
        const std::vector<double> placed = plot::SpreadApart(at, 15.0);
        p.setFont(plot::Font(12));
        for (size_t k = 0; k < ends.size(); ++k)
            plot::LabelRight(p, static_cast<int>(g.column(lambdaMax)) + 6, px(placed[k]),
                             QString::fromStdString(out.components[ends[k].second].name), 50, 16);
    }

    // curves last, pixel by pixel, so nothing drawn later can cover them
    auto paint = [&](std::vector<Run>& runs, int line) {
        separate(runs);
        for (const Run& r : runs) {
            const QRgb rgb = 0xFF000000u | out.components[r.curve].rgb;
            for (int q = r.first; q <= r.last; ++q) {
                const int x = layout.scan == Scan::Columns ? line : q;
                const int y = layout.scan == Scan::Columns ? q : line;
                if (x >= 0 && y >= 0 && x < out.image.width() && y < out.image.height()) out.image.setPixel(x, y, rgb);
            }
        }
    };
    if (layout.scan == Scan::Columns) {
        // The curve's end value reaches a little beyond each end (and one column more): a lambda read
        // off the So chart at its ends strays by up to a column or two of that chart.
        constexpr double reach = 0.0005;
        const int c0 = static_cast<int>(std::lround(g.column(lambdaMin - reach))) - 1;
        const int c1 = static_cast<int>(std::lround(g.column(lambdaMax + reach))) + 1;
        for (int c = c0; c <= c1; ++c) {
            std::vector<Run> runs;
            for (size_t k = 0; k < f.size(); ++k) {
                const double lo = std::clamp(g.lambdaAt(c - 0.5), lambdaMin, lambdaMax);
                const double hi = std::clamp(g.lambdaAt(c + 0.5), lambdaMin, lambdaMax);
                const double centre = std::clamp(g.lambdaAt(c), lambdaMin, lambdaMax);
                runs.push_back(makeRun(k, g.row(f[k](lo)), g.row(f[k](hi)), g.row(f[k](centre))));
            }
            paint(runs, c);
        }
    } else {
        for (int r = g.top(); r <= g.bottom(); ++r) {
            std::vector<Run> runs;
            for (size_t k = 0; k < f.size(); ++k) {
                const double smin = f[k](lambdaMin), smax = f[k](lambdaMax);
                // rows whose span meets the curve's range, and one more at each end, so that the end
                // values always round onto a drawn row
                if (g.valueAt(r + 1.5) > smax || g.valueAt(r - 1.5) < smin) continue;
                const double s = std::clamp(g.valueAt(r), smin, smax);
                auto col = [&](double value) {
                    value = std::clamp(value, smin, smax);
                    return g.column(inverse(f[k], value, lambdaMin, lambdaMax));
                };
                runs.push_back(makeRun(k, col(g.valueAt(r + 0.5)), col(g.valueAt(r - 0.5)), col(s)));
            }
            paint(runs, r);
        }
    }
    return out;
}

double readChart(const ChartLayout& layout, const DrawnChart& chart, const std::string& curve, double argument) {
    const ChartGeometry g(layout);
    const auto it = std::find_if(chart.components.begin(), chart.components.end(),
                                 [&](const Component& c) { return c.name == curve; });
    if (it == chart.components.end()) throw std::invalid_argument("no curve " + curve);
    const QRgb rgb = 0xFF000000u | it->rgb;
    const QImage& img = chart.image;
    if (layout.scan == Scan::Columns) {
        const int c = static_cast<int>(std::nearbyint(g.column(argument)));
        if (c < 0 || c >= img.width()) return 0;
        int b = img.height() - 1;
        while (b >= 0 && img.pixel(c, b) != rgb) --b;
        if (b < 0) return -std::numeric_limits<double>::infinity();
        int t = b;
        while (t > 0 && img.pixel(c, t - 1) == rgb) --t;
        return g.valueAt(0.5 * (b + t));
    }
    const int r = static_cast<int>(std::nearbyint(g.row(argument)));
    if (r < 0 || r >= img.height()) return 0;
    int l = 0;
    while (l < img.width() && img.pixel(l, r) != rgb) ++l;
    if (l >= img.width()) return -std::numeric_limits<double>::infinity();
    int q = l;
    while (q + 1 < img.width() && img.pixel(q + 1, r) == rgb) ++q;
    return g.lambdaAt(0.5 * (l + q));
}

} // namespace chartgen
