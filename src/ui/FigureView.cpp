#include "FigureView.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "Common.h"
#include "Export.h"
#include "InstallationContext.h"

namespace tarvisco {

class TFigureView::Canvas : public QWidget {
public:
    explicit Canvas(TFigureView* view) : QWidget(view), view_(view) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const figures::Figure& f = view_->figure_;
        if (!f.draw || f.size.isEmpty()) return;
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // a plot fitted to the view is laid out at the view's size, so its texts keep their size
        if (view_->zoom_ == 0 && f.relayout) return f.draw(p, QRectF(rect()));
        const double z = view_->EffectiveZoom();
        p.scale(z, z);
        f.draw(p, QRectF(QPointF(0, 0), QSizeF(f.size)));
    }

private:
    TFigureView* view_;
};

TFigureView::TFigureView(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 2, 4, 0);
    const auto button = [&](const char* object, const QString& text, std::function<void()> handler) {
        auto* b = new QToolButton(this);
        b->setObjectName(name + "-" + object);
        b->setText(text);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, handler] { Guarded(this, handler); });
        buttons->addWidget(b);
        return b;
    };
    FitButton = button("FitButton", QString(), [this] { SetZoom(0); });
    ZoomOutButton =
        button("ZoomOutButton", QStringLiteral("\u2212"), [this] { SetZoom(std::max(0.1, EffectiveZoom() / 1.25)); });
    ZoomInButton =
        button("ZoomInButton", QStringLiteral("+"), [this] { SetZoom(std::min(8.0, EffectiveZoom() * 1.25)); });
    buttons->addSpacing(12);
    ReadingText = new QLabel(this);
    ReadingText->setObjectName(name + "-ReadingText");
    ReadingText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // a long reading is cut, not the buttons pushed out of the view
    ReadingText->setMinimumWidth(0);
    ReadingText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    buttons->addWidget(ReadingText, 1);
    ExportButton = button("ExportButton", QString(), [this] { ExportButtonClick(); });
    layout->addLayout(buttons);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(name + "-Scroll");
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Base);
    canvas_ = new Canvas(this);
    canvas_->setObjectName(name + "-Canvas");
    canvas_->setMouseTracking(true);
    scroll_->setWidget(canvas_);
    scroll_->viewport()->installEventFilter(this);
    canvas_->installEventFilter(this);
    layout->addWidget(scroll_, 1);
    Retranslate();
}

void TFigureView::Retranslate() {
    FitButton->setText(UiText("Fit"));
    FitButton->setToolTip(UiText("HINT:FIGURE_FIT"));
    ZoomInButton->setToolTip(UiText("HINT:FIGURE_ZOOM_IN"));
    ZoomOutButton->setToolTip(UiText("HINT:FIGURE_ZOOM_OUT"));
    ExportButton->setText(UiText("Export") + "...");
    ExportButton->setToolTip(UiText("HINT:FIGURE_EXPORT"));
}

void TFigureView::SetFigure(figures::Figure figure) {
    figure_ = std::move(figure);
    ReadingText->clear();
    Relayout();
    canvas_->update();
}

QWidget* TFigureView::CanvasWidget() const { return canvas_; }

QRectF TFigureView::DrawArea() const {
    if (zoom_ == 0 && figure_.relayout) return QRectF(canvas_->rect());
    return QRectF(QPointF(0, 0), QSizeF(figure_.size));
}

std::optional<figures::PointReading> TFigureView::ReadingAt(const QPointF& canvasPoint) const {
    if (!HasFigure() || figure_.size.isEmpty()) return std::nullopt;
    // a scaled picture is read at its natural size
    const double z = zoom_ == 0 && figure_.relayout ? 1 : EffectiveZoom();
    auto reading = figures::ReadAt(figure_, DrawArea(), canvasPoint / z);
    if (reading) {
        reading->xStep /= z;
        reading->yStep /= z;
    }
    return reading;
}

void TFigureView::SetZoom(double zoom) {
    zoom_ = zoom;
    Relayout();
}

bool TFigureView::FitsHeight() const {
    if (zoom_ != 0 || figure_.relayout || !figure_.focus || figure_.size.isEmpty()) return false;
    const QSize room = scroll_->maximumViewportSize();
    return double(room.width()) / figure_.size.width() < double(room.height()) / figure_.size.height();
}

double TFigureView::EffectiveZoom() const {
    if (zoom_ > 0 || figure_.size.isEmpty()) return zoom_ > 0 ? zoom_ : 1;
    if (FitsHeight()) {
        // the height less the horizontal scroll bar it then needs
        const int bar = scroll_->horizontalScrollBar()->sizeHint().height();
        const int height = scroll_->maximumViewportSize().height() - bar - 2;
        return std::max(0.05, double(height) / figure_.size.height());
    }
    const QSize room = scroll_->viewport()->size() - QSize(2, 2);
    return std::max(
        0.05, std::min(double(room.width()) / figure_.size.width(), double(room.height()) / figure_.size.height()));
}

void TFigureView::Relayout() {
    if (zoom_ == 0 && figure_.relayout) {
        // no smaller than half the natural size: below that the texts would collide
        canvas_->resize(scroll_->viewport()->size().expandedTo(figure_.size / 2));
        canvas_->update();
        return;
    }
    const double z = EffectiveZoom();
    canvas_->resize((QSizeF(figure_.size.isEmpty() ? QSize(1, 1) : figure_.size) * z).toSize());
    canvas_->update();
    if (FitsHeight()) {
        ShowFocus();
        // the scroll bars take the new size once the area has handled it
        QMetaObject::invokeMethod(this, [this] { ShowFocus(); }, Qt::QueuedConnection);
    }
}

void TFigureView::ShowFocus() {
    if (!FitsHeight()) return;
    const double z = EffectiveZoom();
    QScrollBar* bar = scroll_->horizontalScrollBar();
    bar->setValue(static_cast<int>(figure_.focus->x() * z - scroll_->viewport()->width() / 2.0));
}

bool TFigureView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && zoom_ == 0) Relayout();
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const double step = wheel->angleDelta().y() > 0 ? 1.25 : 1 / 1.25;
            SetZoom(std::clamp(EffectiveZoom() * step, 0.1, 8.0));
            return true;
        }
    }
    if (watched == canvas_) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto reading = ReadingAt(static_cast<QMouseEvent*>(event)->position());
            ReadingText->setText(reading ? figures::ReadingText(*reading, CurrentInstallation().DecimalSeparator())
                                         : QString());
            canvas_->setCursor(reading ? Qt::CrossCursor : Qt::ArrowCursor);
            break;
        }
        case QEvent::Leave: ReadingText->clear(); break;
        case QEvent::MouseButtonPress:
            pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // a click, not a drag
            if (mouse->button() != Qt::LeftButton || (mouse->position().toPoint() - pressedAt_).manhattanLength() > 4)
                break;
            if (const auto reading = ReadingAt(mouse->position())) emit Clicked(*reading);
            break;
        }
        default: break;
        }
    }
    if (watched == canvas_ && event->type() == QEvent::ContextMenu && HasFigure()) {
        QMenu menu(this);
        menu.setObjectName(objectName() + "-Menu");
        const auto save = [this](const QString& filter) {
            Guarded(this, [&] {
                const QString path = QFileDialog::getSaveFileName(this, UiText("Export"), figure_.name + filter.mid(1),
                                                                  "*" + filter.mid(1));
                if (path.isEmpty()) return;
                if (const auto error = ExportTo(path)) ShowErrorBox(this, UiText("Error"), *error);
            });
        };
        connect(menu.addAction(UiText("Save as PNG") + "..."), &QAction::triggered, this,
                [save] { save(QStringLiteral("*.png")); });
        connect(menu.addAction(UiText("Save as SVG") + "..."), &QAction::triggered, this,
                [save] { save(QStringLiteral("*.svg")); });
        menu.exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<QString> TFigureView::ExportTo(const QString& path) const {
    if (!HasFigure()) return UiText("There is no picture yet");
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("svg")) return figures::SaveSvg(figure_, path);
    if (suffix == QLatin1String("png")) return figures::SavePng(figure_, path);
    return UiText("Choose a file name ending in .png or .svg");
}

void TFigureView::ExportButtonClick() {
    if (!HasFigure()) return;
    QString chosen;
    const QString path = QFileDialog::getSaveFileName(this, UiText("Export"), figure_.name + ".png",
                                                      QStringLiteral("PNG (*.png);;SVG (*.svg)"), &chosen);
    if (path.isEmpty()) return;
    QString file = path;
    if (QFileInfo(file).suffix().isEmpty()) file += chosen.startsWith("SVG") ? ".svg" : ".png";
    if (const auto error = ExportTo(file)) ShowErrorBox(this, UiText("Error"), *error);
}

figures::TextOf WindowFigureTexts() {
    auto table = std::make_shared<std::map<std::string, QString>>();
    for (const std::string& key : figures::FigureTextKeys()) (*table)[key] = UiText(key);
    return [table](const std::string& key) {
        const auto it = table->find(key);
        return it != table->end() ? it->second : QString::fromStdString(key);
    };
}

} // namespace tarvisco
