#include "Widgets.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPainter>

#include "InstallationContext.h"
#include "Numbers.h"

namespace tarvisco {

TPictureList::TPictureList(const QStringList& resources)
    : resources_(resources), renderers_(static_cast<size_t>(resources.size())) {}

QSvgRenderer* TPictureList::Picture(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    std::shared_ptr<QSvgRenderer>& renderer = renderers_[static_cast<size_t>(index)];
    if (!renderer) renderer = std::make_shared<QSvgRenderer>(resources_[index]);
    return renderer.get();
}

const QString& TPictureList::Resource(int index) const {
    static const QString none;
    if (index < 0 || index >= resources_.size()) return none;
    return resources_[index];
}

void TPictureList::Draw(int index, TImage* image) const {
    if (!image) return;
    QSvgRenderer* picture = Picture(index);
    image->SetPicture(picture, picture ? index : -1);
}

TImage::TImage(const QString& name, QSize size, QWidget* parent) : QWidget(parent), size_(size) {
    setObjectName(name);
    setFixedSize(size);
}

void TImage::SetPicture(QSvgRenderer* picture, int index) {
    picture_ = picture;
    index_ = index;
    update();
}

void TImage::MayShrinkTo(int minimumHeight) {
    setMinimumSize(size_.width(), std::min(minimumHeight, size_.height()));
    setMaximumSize(size_);
}

void TImage::paintEvent(QPaintEvent*) {
    if (!picture_ || !picture_->isValid()) return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (renderedFrom_ != picture_.data() || rendered_.size() != pixels || rendered_.devicePixelRatio() != ratio) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter canvas(&image);
        QRectF place(QPointF(0, 0), QSizeF(pixels));
        if (height() < size_.height()) {
            const QSizeF drawn = QSizeF(size_).scaled(place.size(), Qt::KeepAspectRatio);
            place = QRectF(QPointF((place.width() - drawn.width()) / 2, 0), drawn);
        }
        picture_->render(&canvas, place);
        if (const int left = static_cast<int>(std::ceil(place.left())); left > 0) {
            // a column inside the picture, clear of its antialiased edge
            const int right = static_cast<int>(std::floor(place.right())) - 1;
            const QImage leftColumn = image.copy(left + 1, 0, 1, pixels.height());
            const QImage rightColumn = image.copy(right - 1, 0, 1, pixels.height());
            canvas.drawImage(QRect(0, 0, left + 1, pixels.height()), leftColumn);
            canvas.drawImage(QRect(right, 0, pixels.width() - right, pixels.height()), rightColumn);
        }
        canvas.end();
        rendered_ = QPixmap::fromImage(image);
        rendered_.setDevicePixelRatio(ratio);
        renderedFrom_ = picture_.data();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, rendered_);
}

TBracket::TBracket(Opening opening, int inset, QWidget* parent) : QWidget(parent), opening_(opening), inset_(inset) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TBracket::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int bar = 4;
    const int w = width(), h = height();
    const QBrush hatch(QColor(96, 96, 96), Qt::Dense4Pattern);
    const int spineX = opening_ == Opening::Left ? w - bar : 0;
    const int top = qMin(inset_, h / 2 - bar), bottom = qMax(h - inset_ - bar, h / 2);
    // Two arms reaching to the joined controls and a spine between them.
    painter.fillRect(QRect(0, top, w, bar), hatch);
    painter.fillRect(QRect(0, bottom, w, bar), hatch);
    painter.fillRect(QRect(spineX, top, bar, bottom - top + bar), hatch);
}

TValueEdit::TValueEdit(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    // Modified stays set from here on but for the program's setText, so that
    // typing (even undone back to the old text) is never taken for a kept value.
    setModified(true);
    connect(this, &QLineEdit::textChanged, this, &TValueEdit::Changed);
}

void TValueEdit::SetForm(Form form) {
    form_ = form;
    if (!kept_) return;
    showing_ = true;
    setText(Shown(*kept_));
    showing_ = false;
    setModified(true);
}

void TValueEdit::Changed(const QString& text) {
    if (showing_) return;
    if (isModified()) {
        kept_.reset();
        return;
    }
    kept_ = text;
    const QString shown = Shown(text);
    if (shown != text) {
        showing_ = true;
        setText(shown);
        showing_ = false;
    }
    setModified(true);
}

QString TValueEdit::Shown(const QString& kept) const {
    const std::string text = kept.toStdString();
    const char separator = CurrentInstallation().DecimalSeparator();
    if (form_.significant > 0) {
        std::string point = text;
        std::replace(point.begin(), point.end(), ',', '.');
        if (const auto value = ParseStrictNumber(point))
            return QString::fromStdString(FormatSignificant(*value, form_.significant, separator));
        return kept;
    }
    if (const auto shifted = ShiftDecimal(text, form_.power, separator)) return QString::fromStdString(*shifted);
    return kept;
}

QString TValueEdit::KeptText() const {
    // Set by the program to the text it already had: no change was signalled, the text is the kept one.
    if (!isModified()) return text();
    if (kept_) return *kept_;
    if (form_.power == 0) return text();
    const auto kept = ShiftDecimal(text().toStdString(), -form_.power, '.');
    return kept ? QString::fromStdString(*kept) : text();
}

TBevel::TBevel(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::VLine);
    setFrameShadow(QFrame::Raised);
    setLineWidth(1);
}

} // namespace tarvisco
