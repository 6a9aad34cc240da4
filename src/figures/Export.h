#pragma once
#include <QString>

#include <optional>
#include <vector>

#include "Figures.h"

namespace tarvisco::figures {

// Writes the figure at its natural size; the error text when it could not be written.
std::optional<QString> SavePng(const Figure& figure, const QString& path);
std::optional<QString> SaveSvg(const Figure& figure, const QString& path);
QImage Render(const Figure& figure, double scale = 1);

// Every picture of one calculation on the global chart set: the five charts,
// the film (when it solves) and both studies, as PNG and SVG into folder.
// Returns the files written, or the first error.
struct Written {
    std::vector<QString> files;
    std::optional<QString> error;
};
Written WriteFigures(const QString& folder, const BearingInputs& inputs, const TextOf& text, char decimalSeparator);

} // namespace tarvisco::figures
