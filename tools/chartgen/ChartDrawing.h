#pragma once
// Drawing one chart: frame, grid, labels, legend and the curves, each curve
// in its own exact colour without antialiasing, laid out so that a reading
// scanning a column (or, on the lambda-So chart, a row) meets every curve's
// own run of pixels.

#include "ChartTable.h"

#include <QImage>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace chartgen {

struct ValueAxis {
    bool logarithmic = false;
    double low = 0, high = 1;  // frame ends
    double anchor = 0;         // a value on a major line; it sits on an integer pixel
    double pixelsPerUnit = 1;  // per unit (linear) or per decade (logarithmic)
    std::vector<double> major; // labelled grid lines; each carries a marker
    std::vector<double> minor; // plain grid lines
    QString title;
};

enum class Scan { Columns, Rows };

struct ChartLayout {
    std::string fileName;  // document in the installation folder
    std::string graphName; // name attribute of the document
    QString title;
    QString subtitle;
    double TablePoint::*field = nullptr;
    ValueAxis vertical;
    int lambdaPixels = 1000; // columns per unit of lambda
    Scan scan = Scan::Columns;
    double absoluteTolerance = 0; // a reading's largest error in the value itself, instead of 1 %; 0: none
};

// The five charts of the installation, in loading order.
std::vector<ChartLayout> chartLayouts();

struct Marker {
    int x = 0, y = 0;
    bool vertical = false; // a vertical grid line: lambda at column x
    double value = 0;
};

struct Component {
    std::string name;
    unsigned rgb = 0; // 0xRRGGBB
};

struct DrawnChart {
    QImage image; // Format_RGB32; curves carry their exact colours
    std::vector<Marker> markers;
    std::vector<Component> components;
    bool verticalLogarithmic = false;
};

// Geometry shared by drawing and reading back.
class ChartGeometry {
public:
    explicit ChartGeometry(const ChartLayout& layout);
    double column(double lambda) const;
    double lambdaAt(double column) const;
    double row(double value) const;
    double valueAt(double row) const;
    int width() const { return width_; }
    int height() const { return height_; }
    int left() const { return left_; }
    int right() const { return right_; }
    int top() const { return top_; }
    int bottom() const { return bottom_; }

private:
    const ValueAxis& axis_;
    int lambdaPixels_;
    int left_, right_, top_, bottom_, width_, height_;
    double anchorRow_;
};

DrawnChart drawChart(const ChartLayout& layout, const std::vector<CurveTable>& curves);

// Reads a drawn chart the way the calculation does (nearest column or row,
// first run from the bottom or from the left, run midpoint); -inf when the
// curve does not cross the line.
double readChart(const ChartLayout& layout, const DrawnChart& chart, const std::string& curve, double argument);

} // namespace chartgen
