#pragma once
#include <QScrollArea>
#include <QWidget>

#include <optional>

#include "Figures.h"

class QToolButton;

namespace tarvisco {

// One picture of the analysis: drawn at its natural size times the zoom, or
// fitted to the view; Ctrl + wheel and the buttons zoom. The context menu and
// the export button save it as PNG or SVG. Object name: the figure's name.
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

    QToolButton *FitButton, *ZoomInButton, *ZoomOutButton, *ExportButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Canvas;
    void Relayout();
    double EffectiveZoom() const;

    figures::Figure figure_;
    double zoom_ = 0;
    QScrollArea* scroll_;
    Canvas* canvas_;
};

} // namespace tarvisco
