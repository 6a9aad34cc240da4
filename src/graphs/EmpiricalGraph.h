#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Interpolation.h"

namespace tarvisco {

struct TPixelColor {
    std::uint16_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
    friend bool operator==(const TPixelColor&, const TPixelColor&) = default;
};

enum TMarkerOrientation : int { moNone = 0, moHorizontal = 1, moVertical = 2 };

struct TEmpiricalGraphMarker {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    TMarkerOrientation Orientation = moNone;
    double Value = 0;
};

struct TEmpiricalGraphComponent {
    TPixelColor Color;
    std::string Name;
};

// Outcome of one chart reading, so the calculation can tell a real reading
// from one that fell outside the picture or met no curve.
enum class ReadingStatus { Ok, NotUsable, OutsidePicture, CurveNotFound };
struct Reading {
    double value = 0;
    ReadingStatus status = ReadingStatus::NotUsable;
};

// A chart: a picture with one colour per curve and markers that calibrate
// its two axes. Readings scan one pixel column or row of the picture.
class TEmpiricalGraph {
public:
    TEmpiricalGraph();
    ~TEmpiricalGraph();

    // Conversion and decompression errors of the document raise tarvisco::Error
    // naming the file and what was wrong.
    void LoadFromFile(const std::string& fileName);

    void AddMarker(std::int32_t x, std::int32_t y, TMarkerOrientation orientation, double value);
    void AddComponent(const std::string& name, const std::string& colorText);
    std::int32_t CountMarkers(TMarkerOrientation orientation) const;
    void SetInterpolationKinds(const std::string& horizontalText, const std::string& verticalText);
    void BuildCalibrations();
    bool IsUsable() const;

    std::int32_t ComponentCount() const;
    const TEmpiricalGraphComponent* Component(std::int32_t index) const;

    // Ordinate of the named curve at abscissa x: 0 when unusable or outside the
    // picture, -infinity when the curve does not cross the column.
    double Value(const std::string& componentName, double x);
    // Abscissa at which the named curve reaches ordinate y (same conventions).
    double Argument(const std::string& componentName, double y);
    Reading ReadValue(const std::string& componentName, double x);
    Reading ReadArgument(const std::string& componentName, double y);

    const std::string& Name() const;
    std::int32_t Width() const;
    std::int32_t Height() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The chart set, filled by LoadEmpiricalGraphs in this order.
extern std::unique_ptr<TEmpiricalGraph> LambdaSoGraph;
extern std::unique_ptr<TEmpiricalGraph> LambdaFPsiGraph;
extern std::unique_ptr<TEmpiricalGraph> LambdaQzGraph;
extern std::unique_ptr<TEmpiricalGraph> LambdaQpOGraph;
extern std::unique_ptr<TEmpiricalGraph> LambdaQpMGraph;

// Progress of the chart loading: range 0..100, step 20, one step (and one
// repaint request) after each file.
class ChartLoadProgress {
public:
    virtual ~ChartLoadProgress() = default;
    virtual void SetRange(int minimum, int maximum, int step) = 0;
    virtual void StepAndRepaint() = 0;
};

bool LoadEmpiricalGraphs(ChartLoadProgress* progress);
void FreeEmpiricalGraphs();

} // namespace tarvisco
