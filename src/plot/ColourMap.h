#pragma once
// A perceptually even colour scale for fields, and its labelled bar.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>

namespace tarvisco::plot {

// t in [0, 1] from dark blue through green to yellow; clamped.
QColor FieldColour(double t);

// An image of columns x rows cells; value(column, row) is mapped from [low, high].
// Row 0 is the top of the image.
QImage FieldImage(int columns, int rows, const std::function<double(int, int)>& value, double low, double high);

// A vertical bar of the colour scale with ticks and the title beside it.
void ColourBar(QPainter& p, const QRectF& bar, double low, double high, const QString& title, int fontSize = 12);

} // namespace tarvisco::plot
