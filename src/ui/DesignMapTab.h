#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <memory>
#include <optional>

#include "DesignMap.h"
#include "FigureView.h"

class QGridLayout;

namespace tarvisco {

class DesignMapWorker;
struct DesignMapResult;

// The analysis window's design map: the whole calculation over a grid of two
// inputs around the design, computed on a thread of its own from the first time
// the tab is shown and again for each newer calculation while it is shown. A
// click picks a point: its figures, and its two values for the main window.
class TDesignMapTab : public QWidget {
    Q_OBJECT
public:
    explicit TDesignMapTab(QWidget* parent = nullptr);
    ~TDesignMapTab() override;

    // A newer calculation: the state it ran at is the map's base.
    void Follow(const BearingInputs& state);
    // Nothing to map, and why.
    void Forget(const QString& why);
    void TranslateCaptions();
    // Waits until the latest map asked for is shown (tests, screenshots); false on timeout.
    bool WaitShown(int milliseconds);
    // The map shown; null while there is none.
    const DesignMap* Map() const;
    // Picks the grid point nearest to the values: its figures below the map.
    void Pick(double x, double y);
    // The index of the point picked in the map's points.
    std::optional<std::size_t> Picked() const { return picked_; }
    // Puts the two values of the point picked into the main window, as if typed there.
    void ApplyPoint();
    // The ranges around the design again, as they were before any was typed.
    void AroundDesign();

    struct AxisControls {
        QLabel* label = nullptr;
        QComboBox* input = nullptr; // the numeric inputs, by component name
        QLineEdit *from = nullptr, *to = nullptr;
        QSpinBox* points = nullptr;
        QCheckBox* logarithmic = nullptr;
        bool typed = false; // the range was typed: it stays when the design changes
    };
    AxisControls X, Y;
    QCheckBox* TemperatureCheck;
    QPushButton* AroundDesignButton;
    TFigureView* MapView;
    QLabel* PointText;
    QPushButton* ApplyButton;
    QLabel* StatusText;

signals:
    // A map was put into the view (or why there is none).
    void Shown();
    // The values of the point picked were put into the main window's edits.
    void PointApplied(const QString& xComponent, const QString& xText, const QString& yComponent,
                      const QString& yText);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateAxisRow(AxisControls& axis, const char* name, QGridLayout* grid, int row);
    void FillRange(AxisControls& axis);
    void AxisInputChanged(AxisControls& axis);
    void ChoiceChanged();
    // The grid of an axis as typed; the error to show when it is none.
    std::optional<GridAxis> AxisOf(const AxisControls& axis, QString& error) const;
    // Asks for the map when the tab is shown and something newer is to be mapped.
    void Request();
    void Received(std::shared_ptr<const DesignMapResult> result);
    void ShowPicked();
    // The map shown drawn anew: the point picked, the window's language.
    void Redraw();

    std::unique_ptr<DesignMapWorker> worker_;
    std::optional<BearingInputs> base_;
    bool wanted_ = false; // the base or a choice changed since the last request
    quint64 requested_ = 0, received_ = 0;
    std::shared_ptr<const DesignMapResult> shown_;
    DesignMap map_; // the map shown, with its titles and the point picked
    std::optional<std::size_t> picked_;
};

} // namespace tarvisco
