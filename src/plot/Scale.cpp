#include "Scale.h"

#include <cmath>

namespace tarvisco::plot {

Ticks LogTicks(double low, double high) {
    Ticks t;
    for (int e = -6; e <= 6; ++e) {
        const double decade = std::pow(10.0, e);
        if (decade >= low * (1 - 1e-9) && decade <= high * (1 + 1e-9)) t.major.push_back(decade);
        for (int k = 2; k <= 9; ++k) {
            const double v = k * decade;
            if (v > low * (1 + 1e-9) && v < high * (1 - 1e-9)) t.minor.push_back(v);
        }
    }
    return t;
}

Ticks LinearTicks(double low, double high, double majorStep, double minorStep) {
    Ticks t;
    const int majors = static_cast<int>(std::lround((high - low) / majorStep));
    for (int k = 0; k <= majors; ++k) t.major.push_back(low + k * majorStep);
    const int minors = static_cast<int>(std::lround((high - low) / minorStep));
    for (int k = 1; k < minors; ++k) {
        const double v = low + k * minorStep;
        if (std::abs(std::remainder(v - low, majorStep)) > 1e-9) t.minor.push_back(v);
    }
    return t;
}

double NiceStep(double span, int count) {
    if (!(span > 0) || !std::isfinite(span) || count < 1) return 1;
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double m = raw / power;
    return (m < 1.5 ? 1 : m < 3.5 ? 2 : m < 7.5 ? 5 : 10) * power;
}

Range NiceRange(double low, double high, int count) {
    if (!std::isfinite(low) || !std::isfinite(high)) return {};
    if (high < low) std::swap(low, high);
    if (high - low < 1e-12 * std::max(1.0, std::abs(high))) {
        // a flat series still gets a readable scale around it
        const double pad = low != 0 ? std::abs(low) * 0.1 : 1;
        low -= pad;
        high += pad;
    }
    const double step = NiceStep(high - low, count);
    return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step, step};
}

Range DecadeRange(double low, double high) {
    if (!(low > 0) || !(high > 0) || !std::isfinite(low) || !std::isfinite(high)) return {1, 10, 1};
    const double a = std::pow(10.0, std::floor(std::log10(low) + 1e-9));
    double b = std::pow(10.0, std::ceil(std::log10(high) - 1e-9));
    if (b <= a) b = a * 10;
    return {a, b, 10};
}

QString NumberText(double v, int decimals) {
    QString s = QString::number(v, 'f', decimals);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

double Scale::Map(double v) const {
    const double t = logarithmic ? std::log10(v / low) / std::log10(high / low) : (v - low) / (high - low);
    return from + t * (to - from);
}

double Scale::Inverse(double p) const {
    const double t = (p - from) / (to - from);
    return logarithmic ? low * std::pow(high / low, t) : low + t * (high - low);
}

std::vector<double> Isotonic(const std::vector<double>& u) {
    struct Block {
        double sum;
        int count;
    };
    std::vector<Block> blocks;
    for (double v : u) {
        blocks.push_back({v, 1});
        while (blocks.size() > 1) {
            Block& b = blocks.back();
            Block& a = blocks[blocks.size() - 2];
            if (a.sum / a.count <= b.sum / b.count) break;
            a.sum += b.sum;
            a.count += b.count;
            blocks.pop_back();
        }
    }
    std::vector<double> out;
    for (const Block& b : blocks) out.insert(out.end(), static_cast<size_t>(b.count), b.sum / b.count);
    return out;
}

std::vector<double> SpreadApart(const std::vector<double>& positions, double gap) {
    std::vector<double> u;
    for (size_t k = 0; k < positions.size(); ++k) u.push_back(positions[k] - gap * k);
    std::vector<double> placed = Isotonic(u);
    for (size_t k = 0; k < placed.size(); ++k) placed[k] += gap * k;
    return placed;
}

} // namespace tarvisco::plot
