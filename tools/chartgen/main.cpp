// Computes the bearing characteristics and writes the five chart documents.
//
//   tarvisco-chartgen --data DIR --table FILE [--previews DIR] [--full-previews DIR] [--cache FILE]
//   tarvisco-chartgen --study      grid study and comparison with the closed forms

#include "ChartDocument.h"
#include "ChartDrawing.h"
#include "ChartTable.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>

using namespace chartgen;

namespace {

// An empty path means that the output was not asked for. Only dataDir is required, and only when
// study is false.
struct Options {
    std::string dataDir, tablePath, previewDir, fullPreviewDir, cachePath;
    bool study = false;
};

// Binary mode keeps the line ends as they are in the text on every platform.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// The drawing points and the evenly spaced check points of every curve, solved together.
void solveAll(std::vector<CurveTable>& drawing, std::vector<CurveTable>& check) {
    const std::vector<double> draw = drawingLambdas(), chk = checkLambdas();
    // The set sorts the merged list, as solveCurve demands, and drops exact duplicates, so a
    // lambda found in both lists is solved once.
    std::set<double> all(draw.begin(), draw.end());
    all.insert(chk.begin(), chk.end());
    const std::vector<double> lambdas(all.begin(), all.end());
    for (double ld : chartRatios()) {
        const CurveTable full = solveCurve(ld, lambdas, chartGrid());
        CurveTable d{full.lengthOverDiameter, full.name, {}}, c{full.lengthOverDiameter, full.name, {}};
        for (const TablePoint& p : full.points) {
            // Comparing doubles for equality works because solveCurve stores each lambda
            // unchanged. A point that belongs to both lists is copied into both tables, and both
            // keep the rising order.
            if (std::find(draw.begin(), draw.end(), p.lambda) != draw.end()) d.points.push_back(p);
            if (std::find(chk.begin(), chk.end(), p.lambda) != chk.end()) c.points.push_back(p);
        }
        // Both vectors grow by one curve per ratio, so equal indices mean equal l/d. verify
        // depends on that pairing.
        drawing.push_back(std::move(d));
        check.push_back(std::move(c));
        std::fprintf(stderr, "l/d %s solved\n", full.name.c_str());
    }
}

void saveCache(const std::string& path, const std::vector<CurveTable>& drawing, const std::vector<CurveTable>& check) {
    std::ofstream out(path);
    // 17 significant digits bring a double back exactly, which keeps the l/d comparison in
    // loadCache and the lambdas intact.
    out.precision(17);
    for (int set = 0; set < 2; ++set)
        for (const CurveTable& c : set ? check : drawing)
            for (const TablePoint& p : c.points)
                out << set << ' ' << c.lengthOverDiameter << ' ' << p.lambda << ' ' << p.sommerfeld << ' '
                    << p.frictionChar << ' ' << p.sideFlow << ' ' << p.holeFlow << ' ' << p.grooveFlow << ' '
                    << p.attitude << '\n';
}

// Rebuilds both tables from the rows of saveCache; a new curve starts whenever l/d differs from
// that of the last curve in the same table, so the rows of a curve must stay together. The file
// records neither the grid nor the lambda lists, so it has to be removed after a change to those
// for the table to be solved anew. Returns true only if both tables received points.
bool loadCache(const std::string& path, std::vector<CurveTable>& drawing, std::vector<CurveTable>& check) {
    std::ifstream in(path);
    if (!in) return false;
    int set;
    double ld;
    TablePoint p;
    while (in >> set >> ld >> p.lambda >> p.sommerfeld >> p.frictionChar >> p.sideFlow >> p.holeFlow >> p.grooveFlow >>
           p.attitude) {
        std::vector<CurveTable>& target = set ? check : drawing;
        if (target.empty() || target.back().lengthOverDiameter != ld) target.push_back({ld, ratioName(ld), {}});
        target.back().points.push_back(p);
    }
    return !drawing.empty() && !check.empty();
}

// Bisection inverse of a rising function on [lambdaMin, lambdaMax].
double lambdaOf(const std::function<double(double)>& f, double value) {
    // Each pass halves the bracket, and 80 passes shrink the span of 0.98 below the resolution of
    // a double. A value beyond the range of f ends up at the nearer limit instead of failing.
    double lo = lambdaMin, hi = lambdaMax;
    for (int it = 0; it < 80; ++it) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) < value ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// Reads every curve back at the check points, the same acceptance as the
// loader test, so a bad picture never gets written. Each check point is also
// moved to both edges of the pixel line that its reading scans: the reading
// stays, the truth moves with the curve's own slope, so the worst error of an
// argument anywhere between the columns (or rows) is checked as well.
bool verify(const ChartLayout& layout, const DrawnChart& chart, const std::vector<CurveTable>& drawing,
            const std::vector<CurveTable>& check) {
    const ChartGeometry g(layout);
    double worst = 0;
    std::string where;
    bool ok = true;
    int failures = 0;
    for (size_t k = 0; k < check.size(); ++k) {
        const CurveTable& c = check[k];
        // The reference curve comes from the drawing points, while the truth below comes from the
        // separately solved check points.
        const auto f = smoothCurve(drawing[k], layout.field, layout.vertical.logarithmic);
        for (const TablePoint& p : c.points) {
            const double truth = p.*layout.field;
            // 0 tests the reading at the check point itself. The other two stop just short of half
            // a pixel, so that rounding still picks the same row or column.
            for (double edge : {0.0, -0.499, 0.499}) {
                double error = 0;
                if (layout.scan == Scan::Rows) {
                    // Reading along rows goes from value to lambda, so this branch needs a curve
                    // that rises over the whole range: both the clamp and the bisection in
                    // lambdaOf rely on lo being the smaller end.
                    const double lo = f(lambdaMin), hi = f(lambdaMax);
                    const double so = std::clamp(g.valueAt(std::nearbyint(g.row(truth)) - edge), lo, hi);
                    // Only the difference of two inverse readings is added to the solved lambda,
                    // so an offset of the spline at the check point largely cancels. With p.lambda
                    // 0.500 and inverses of 0.503 at so and 0.501 at the truth, 0.502 is expected.
                    const double expected = p.lambda + lambdaOf(f, so) - lambdaOf(f, std::clamp(truth, lo, hi));
                    const double lambda = readChart(layout, chart, c.name, edge == 0 ? truth : so);
                    error = std::abs(lambda - expected) / 0.005; // 0.5 % of the lambda span
                } else {
                    const double at =
                        std::clamp(g.lambdaAt(std::nearbyint(g.column(p.lambda)) + edge), lambdaMin, lambdaMax);
                    // The middle pass reads at the exact lambda, not at the centre of its column,
                    // so rounding to a column is part of what is tested.
                    const double x = edge == 0 ? p.lambda : at;
                    const double value = readChart(layout, chart, c.name, x);
                    if (layout.vertical.logarithmic) {
                        // On a logarithmic axis the truth moves by the ratio of the spline values:
                        // a truth of 2.00 with f rising from 2.02 to 2.04 gives about 2.02. For
                        // edge 0 the ratio is 1 and the truth stays.
                        const double expected = truth * f(x) / f(p.lambda);
                        // error is measured in units of the tolerance, with 1.0 as the limit. A
                        // positive absoluteTolerance replaces the relative limit of 1 %; without
                        // it, 2.01 read for 2.00 gives 0.5.
                        error = layout.absoluteTolerance > 0 ? std::abs(value - expected) / layout.absoluteTolerance
                                                             : std::abs(value / expected - 1) / 0.01;
                    } else {
                        const double expected = truth + f(x) - f(p.lambda);
                        // On a linear axis the shift is added instead, and the tolerance is 0.5 %
                        // of the axis range.
                        error = std::abs(value - expected) / (0.005 * (layout.vertical.high - layout.vertical.low));
                    }
                }
                // NaN compares false with everything, so without this it would be missing from the
                // worst value and from the printed failures. The large number makes it count as a
                // clear failure.
                if (!std::isfinite(error)) error = 1e9;
                if (error > worst) {
                    worst = error;
                    where = c.name + " at lambda " + std::to_string(p.lambda) + (edge == 0 ? "" : " (pixel edge)");
                }
                // The counter advances only for readings out of tolerance, and the short circuit
                // ends the messages after five; the check itself goes on over all points.
                if (error > 1.0 && ++failures <= 5)
                    std::fprintf(stderr, "%s: l/d %s, lambda %.6f%s: reading off by %.0f %% of the tolerance\n",
                                 layout.fileName.c_str(), c.name.c_str(), p.lambda, edge == 0 ? "" : " (pixel edge)",
                                 100 * error);
                ok = ok && error <= 1.0;
            }
        }
    }
    std::fprintf(stderr, "%s: worst reading uses %.0f %% of the tolerance (%s)\n", layout.fileName.c_str(), 100 * worst,
                 where.c_str());
    return ok;
}

// Gets the table from the cache or the solver, then draws, verifies and writes one chart after the
// other. A chart that fails verification is skipped and turns the exit code to 1, but the rest are
// still processed; a failed write of the table or a document ends the run at once. Previews are
// saved for rejected charts too, so the picture can be looked at.
int generate(const Options& o) {
    std::vector<CurveTable> drawing, check;
    // --cache keeps the solved table between runs while the drawing is worked on
    if (!o.cachePath.empty() && loadCache(o.cachePath, drawing, check)) {
        std::fprintf(stderr, "table read from %s\n", o.cachePath.c_str());
    } else {
        solveAll(drawing, check);
        if (!o.cachePath.empty()) saveCache(o.cachePath, drawing, check);
    }
    // The CSV holds the evenly spaced check points, not the points that the curves are drawn
    // through.
    if (!o.tablePath.empty() && !writeFile(o.tablePath, toCsv(check))) return 1;
    bool ok = true;
    for (const ChartLayout& layout : chartLayouts()) {
        const DrawnChart chart = drawChart(layout, drawing);
        if (!verify(layout, chart, drawing, check)) {
            std::fprintf(stderr, "%s: readings out of tolerance, document not written\n", layout.fileName.c_str());
            ok = false;
        } else if (!writeFile(o.dataDir + "/" + layout.fileName, chartDocument(layout.graphName, chart))) {
            std::fprintf(stderr, "cannot write %s\n", layout.fileName.c_str());
            return 1;
        }
        // Cuts at the first dot, so a name such as "a.b.c" would give the stem "a".
        const std::string stem = layout.fileName.substr(0, layout.fileName.find('.'));
        if (!o.fullPreviewDir.empty()) chart.image.save(QString::fromStdString(o.fullPreviewDir + "/" + stem + ".png"));
        if (!o.previewDir.empty()) {
            // The wide charts are drawn again at the others' scale, so the preview stays legible; a chart
            // read along its rows has them as dense as its columns, so both shrink alike.
            ChartLayout look = layout;
            // Example: a chart 2000 pixels wide is redrawn at 1000, and if it is scanned by rows
            // its pixelsPerUnit is halved as well. Only this copy changes; the written document
            // keeps the full resolution.
            look.lambdaPixels = std::min(layout.lambdaPixels, 1000);
            if (layout.scan == Scan::Rows)
                look.vertical.pixelsPerUnit = layout.vertical.pixelsPerUnit * look.lambdaPixels / layout.lambdaPixels;
            const QImage image =
                look.lambdaPixels == layout.lambdaPixels ? chart.image : drawChart(look, drawing).image;
            // The minimum keeps an image narrower than 1000 pixels from being enlarged.
            image.scaledToWidth(std::min(image.width(), 1000), Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB888)
                .save(QString::fromStdString(o.previewDir + "/" + stem + ".png"));
        }
    }
    return ok ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Grid study and closed forms

double butenschoenSo(double bd, double e) {
    // For bd above 0, a2 lies below -1, so with e below 1 both e - 1 and a2 + e are negative:
    // their quotient is positive and the denominator does not reach zero. For bd = 1 and e = 0.5,
    // a2 is about -1.575 and the quotient about 0.465.
    const double a1 = 1.1642 - 1.9456 * bd + 7.1161 * bd * bd - 10.1073 * std::pow(bd, 3) + 5.0141 * std::pow(bd, 4);
    const double a2 =
        -1.000026 - 0.023634 * bd - 0.4215 * bd * bd - 0.038817 * std::pow(bd, 3) - 0.090551 * std::pow(bd, 4);
    const double pi = std::numbers::pi;
    return bd * bd * e / (2 * std::pow(1 - e * e, 2)) * std::sqrt(pi * pi * (1 - e * e) + 16 * e * e) * a1 * (e - 1) /
           (a2 + e);
}

// Returns radians: the arctangent falls from near pi/2 at small e to 0 at e = 1, and the
// polynomial in e, with coefficients linear in bd, corrects it.
double butenschoenAttitude(double bd, double e) {
    const double pi = std::numbers::pi;
    const double a3 = 1.152624 - 0.104565 * bd, a4 = -2.5905 + 0.798745 * bd, a5 = 8.73393 - 2.3291 * bd,
                 a6 = -13.3414 + 3.424337 * bd, a7 = 6.6294 - 1.591732 * bd;
    return std::atan(pi * std::sqrt(1 - e * e) / (2 * e)) *
           (a3 + a4 * e + a5 * e * e + a6 * e * e * e + a7 * std::pow(e, 4));
}

double holeFlowClosedForm(double ld, double filmAtHole) {
    // The logarithm below needs dl under 1, so ld has to exceed 0.1. The chart ratios keep to
    // that: 0.2 gives 0.5 and 2.0 gives 0.05.
    const double dl = 0.1 / ld; // d_L / B
    const double qL = 1.204 + 0.368 * dl - 1.046 * dl * dl + 1.942 * dl * dl * dl;
    // The film enters with its cube, so a film twice as thick passes eight times the flow. That
    // makes the choice of filmAtHole decisive for the comparison in study.
    return 8 * std::numbers::pi / 48 * std::pow(filmAtHole, 3) / (std::log(1 / dl) * qL);
}

// Prints its findings to standard output and writes no file. Each ratio is solved on the chart
// grid and on the doubled one; the table shows the values of the finer grid and the deviation of
// the chart grid from them.
int study() {
    const std::vector<double> lambdas{0.01, 0.02, 0.05, 0.1, 0.2,  0.3,  0.4,  0.5,
                                      0.6,  0.7,  0.8,  0.9, 0.95, 0.97, 0.98, 0.99};
    std::map<std::string, double> worstGrid;
    std::printf("grid study: %dx%d against %dx%d (intervals around x mid-plane to rim)\n", chartGrid().circumferential,
                chartGrid().axial, chartGrid().Doubled().circumferential, chartGrid().Doubled().axial);
    std::printf("%6s %6s | %9s %9s %9s %9s %9s | %9s %9s %9s %9s %9s\n", "l/d", "lambda", "So", "f/psi", "q_z", "q_pO",
                "q_pM", "dSo%", "df/psi%", "dq_z%", "dq_pO%", "dq_pM%");
    std::map<std::string, double> worstDin;
    std::map<std::string, std::string> worstDinAt;
    // Keeps the difference of largest magnitude together with its sign and place. A key seen for
    // the first time starts from 0 through the map's default value.
    auto note = [&](const std::string& key, double diff, const std::string& at) {
        if (std::abs(diff) > std::abs(worstDin[key])) {
            worstDin[key] = diff;
            worstDinAt[key] = at;
        }
    };
    for (double ld : chartRatios()) {
        const CurveTable base = solveCurve(ld, lambdas, chartGrid());
        const CurveTable fine = solveCurve(ld, lambdas, chartGrid().Doubled());
        for (size_t k = 0; k < lambdas.size(); ++k) {
            const TablePoint &a = base.points[k], &b = fine.points[k];
            auto rel = [](double x, double y) { return 100 * (x / y - 1); };
            const double d[5] = {rel(a.sommerfeld, b.sommerfeld), rel(a.frictionChar, b.frictionChar),
                                 rel(a.sideFlow, b.sideFlow), rel(a.holeFlow, b.holeFlow),
                                 rel(a.grooveFlow, b.grooveFlow)};
            const char* names[5] = {"So", "f/psi", "q_z", "q_pO", "q_pM"};
            // Unlike the closed-form differences, these are kept as magnitudes, merged over all
            // ratios and lambdas.
            for (int q = 0; q < 5; ++q) worstGrid[names[q]] = std::max(worstGrid[names[q]], std::abs(d[q]));
            std::printf("%6s %6.3f | %9.5g %9.5g %9.5g %9.5g %9.5g | %9.3f %9.3f %9.3f %9.3f %9.3f\n",
                        base.name.c_str(), lambdas[k], b.sommerfeld, b.frictionChar, b.sideFlow, b.holeFlow,
                        b.grooveFlow, d[0], d[1], d[2], d[3], d[4]);
            // to_string gives six decimals, and four characters are enough for this list: 0.95
            // becomes "0.950000" and then "0.95".
            const std::string at = "l/d " + base.name + " lambda " + std::to_string(lambdas[k]).substr(0, 4);
            const double e = lambdas[k];
            // Ratios above 1 are left out of the So, friction and attitude comparison; the hole
            // formula further down is applied to every ratio.
            if (ld <= 1.0) {
                const double soB = butenschoenSo(ld, e);
                const double betaB0 = butenschoenAttitude(ld, e);
                // This reference is built from the closed-form So and attitude, so the deviations
                // of both carry over into the friction comparison.
                const double fB0 = std::numbers::pi / (soB * std::sqrt(1 - e * e)) + 0.5 * e * std::sin(betaB0);
                std::printf("        closed forms: So %+.2f %%  f/psi %+.2f %%  attitude %+.2f deg\n",
                            rel(a.sommerfeld, soB), rel(a.frictionChar, fB0),
                            (a.attitude - betaB0) * 180 / std::numbers::pi);
                note("So vs Butenschoen", rel(a.sommerfeld, soB), at);
                const double betaB = butenschoenAttitude(ld, e);
                const double fB = std::numbers::pi / (soB * std::sqrt(1 - e * e)) + 0.5 * e * std::sin(betaB);
                note("f/psi vs closed form", rel(a.frictionChar, fB), at);
                note("attitude vs Butenschoen (deg)", (a.attitude - betaB) * 180 / std::numbers::pi, at);
            }
            // The formula is tried with two films: the widest one, 1 + e, and the one at the hole,
            // which sits away from the widest gap by the attitude angle. For e = 0.5 and 60
            // degrees these are 1.5 and 1.25, whose cubes are 3.375 and about 1.95.
            note("q_pO vs hole formula, film (1+e)", rel(a.holeFlow, holeFlowClosedForm(ld, 1 + e)), at);
            note("q_pO vs hole formula, film at the hole",
                 rel(a.holeFlow, holeFlowClosedForm(ld, 1 + e * std::cos(a.attitude))), at);
        }
    }
    // The ends of the charts once more against a grid four times as fine: at lambda 0.99 the
    // film is thin (0.01 of the clearance) over about 0.14 rad around the narrowest gap.
    std::printf("\nthe ends against %dx%d: chart grid and doubled grid, change in %%\n",
                4 * chartGrid().circumferential, 4 * chartGrid().axial);
    std::printf("%6s %6s | %9s %9s %9s %9s %9s | grid\n", "l/d", "lambda", "So", "f/psi", "q_z", "q_pO", "q_pM");
    for (double ld : {0.2, 1.0, 2.0}) {
        const std::vector<double> ends{0.01, 0.99};
        // Doubling twice gives the fourfold grid, which serves as the reference for both levels
        // below. Differences that shrink from "chart" to "doubled" show that the solution settles
        // as the grid is refined.
        const CurveTable fine = solveCurve(ld, ends, chartGrid().Doubled().Doubled());
        for (int level = 0; level < 2; ++level) {
            const CurveTable c = solveCurve(ld, ends, level ? chartGrid().Doubled() : chartGrid());
            for (size_t k = 0; k < ends.size(); ++k) {
                const TablePoint &a = c.points[k], &b = fine.points[k];
                auto rel = [](double x, double y) { return 100 * (x / y - 1); };
                std::printf("%6s %6.3f | %9.4f %9.4f %9.4f %9.4f %9.4f | %s\n", c.name.c_str(), ends[k],
                            rel(a.sommerfeld, b.sommerfeld), rel(a.frictionChar, b.frictionChar),
                            rel(a.sideFlow, b.sideFlow), rel(a.holeFlow, b.holeFlow), rel(a.grooveFlow, b.grooveFlow),
                            level ? "doubled" : "chart");
            }
        }
    }

    std::printf("\nlargest change on halving the grid:");
    for (const auto& [k, v] : worstGrid) std::printf("  %s %.3f %%", k.c_str(), v);
    std::printf("\nlargest difference from the closed forms (solver / closed form - 1, %%):\n");
    for (const auto& [k, v] : worstDin) std::printf("  %-40s %8.2f  at %s\n", k.c_str(), v, worstDinAt[k].c_str());
    return 0;
}

} // namespace

// Exit codes: 0 for success, 1 when generate could not write a file or rejected a chart, 2 for
// wrong arguments.
int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves i past it. An option at the very end yields an
        // empty string, so a trailing --data leads to the usage message.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--data")
            o.dataDir = next();
        else if (a == "--table")
            o.tablePath = next();
        else if (a == "--previews")
            o.previewDir = next();
        else if (a == "--full-previews")
            o.fullPreviewDir = next();
        else if (a == "--study")
            o.study = true;
        else if (a == "--cache")
            o.cachePath = next();
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    // The study needs neither an output directory nor Qt, so it branches off before both. It also
    // wins over any output options given with it.
    if (o.study) return study();
    if (o.dataDir.empty()) {
        std::fprintf(stderr, "usage: tarvisco-chartgen --data DIR [--table FILE] [--previews DIR] | --study\n");
        return 2;
    }
    // Has to come before the QGuiApplication, whose constructor picks the platform plugin.
    // "offscreen" lets the tool run without a display, and a platform already set in the
    // environment is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must stay alive while generate draws, since Qt needs the application object for fonts and
    // text painting.
    QGuiApplication app(argc, argv);
    return generate(o);
}
