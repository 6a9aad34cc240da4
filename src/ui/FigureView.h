#pragma once
#include <QScrollArea>
#include <QWidget>

#include <optional>

#include "Figures.h"

class QLabel;
class QToolButton;

namespace tarvisco {

// One picture of the analysis: drawn at its natural size times the zoom, or
// fitted to the view; Ctrl + wheel and the buttons zoom. The context menu and
// the export button save it as PNG or SVG. Over a plot the pointer's values
// are read out beside the buttons. Object name: the figure's name.
class TFigureView : public QWidget {
    Q_OBJECT
public:
    explicit TFigureView(const QString& name, QWidget* parent = nullptr);

    void SetFigure(figures::Figure figure);
    const figures::Figure& Figure() const { return figure_; }
    bool HasFigure() const { return static_cast<bool>(figure_.draw); }
    // 0: fitted to the view.
    double Zoom() const { return zoom_; }
    void SetZoom(double zoom);
    // Saves as PNG or SVG by the file's suffix; the error text when it could not.
    std::optional<QString> ExportTo(const QString& path) const;
    void ExportButtonClick();
    void Retranslate();
    // The values under a point of the canvas; none off the plots.
    std::optional<figures::PointReading> ReadingAt(const QPointF& canvasPoint) const;
    QWidget* CanvasWidget() const;

    QToolButton *FitButton, *ZoomInButton, *ZoomOutButton, *ExportButton;
    QLabel* ReadingText; // the values under the pointer

signals:
    // A click on a plot, with the values under it.
    void Clicked(const figures::PointReading& reading);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Canvas;
    void Relayout();
    double EffectiveZoom() const;
    // Fitted to the view, a picture far wider than the view fills its height
    // and shows the figure's focus: the whole width would be an unreadable strip.
    bool FitsHeight() const;
    void ShowFocus();
    // The area the figure is drawn into on the canvas, and the factor from canvas to figure pixels.
    QRectF DrawArea() const;

    figures::Figure figure_;
    double zoom_ = 0;
    QScrollArea* scroll_;
    Canvas* canvas_;
    QPoint pressedAt_;
};

// The pictures' texts in the window's language, read now on the window's
// thread, for a worker to draw with.
figures::TextOf WindowFigureTexts();

} // namespace tarvisco
