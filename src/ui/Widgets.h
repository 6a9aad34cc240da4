#pragma once
#include <QFrame>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QSvgRenderer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace tarvisco {

// An ordered set of vector pictures, drawn into TImage controls by index.
class TPictureList {
public:
    TPictureList() = default;
    explicit TPictureList(const QStringList& resources);

    int Count() const { return static_cast<int>(resources_.size()); }
    // Parsed on first use: most pictures of a list are never shown in a run,
    // and parsing them all would delay the first frame.
    QSvgRenderer* Picture(int index) const;
    const QString& Resource(int index) const;
    // Draws picture index into the image; an index outside the list leaves the image empty.
    void Draw(int index, class TImage* image) const;

private:
    QStringList resources_;
    mutable std::vector<std::shared_ptr<QSvgRenderer>> renderers_;
};

// A picture control: paints its vector picture scaled to its own size, so it
// stays sharp at any device pixel ratio.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int pictureIndex READ PictureIndex)
public:
    TImage(const QString& name, QSize size, QWidget* parent = nullptr);

    void SetPicture(QSvgRenderer* picture, int index);
    QSvgRenderer* Picture() const { return picture_; }
    int PictureIndex() const { return index_; }
    // The control may be made shorter, down to minimumHeight: the picture is
    // then drawn smaller in its proportions, centred, its outer columns drawn
    // on to the sides so that its background fills the width.
    void MayShrinkTo(int minimumHeight);
    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return minimumSize(); }
    // Texts laid over the picture wrap within it; they do not make it taller.
    bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QSize size_;
    QPointer<QSvgRenderer> picture_;
    int index_ = -1;
    // The picture rendered once for the current picture, size and pixel ratio:
    // the splash repaints after every chart file, and rendering SVG each time is slow.
    QPixmap rendered_;
    QSvgRenderer* renderedFrom_ = nullptr;
};

// Decoration tying neighbouring inputs together: a bracket of three grey
// hatched bars opening towards the controls it joins.
class TBracket : public QWidget {
    Q_OBJECT
public:
    enum class Opening { Left, Right };
    // inset: distance of the arms from the ends, half the joined controls' height.
    TBracket(Opening opening, int inset, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {12, 24}; }
    QSize minimumSizeHint() const override { return {10, 12}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Opening opening_;
    int inset_;
};

// A number edit that keeps its value as the design files do while showing it
// as an engineer reads it. What the program sets (setText) is the kept form,
// in the kept unit with every digit; the edit shows it times 10^power, rounded
// to `significant` digits where given, in the regional decimal separator. What
// the user types is read in the unit shown.
class TValueEdit : public QLineEdit {
    Q_OBJECT
public:
    struct Form {
        int power = 0;       // the shown value is the kept one times 10^power
        int significant = 0; // digits shown (a converted speed); 0: every digit kept
    };
    TValueEdit(const QString& name, QWidget* parent = nullptr);
    void SetForm(Form form);
    // The value in the kept form: as the program set it, else what was typed
    // moved into the kept unit (as typed where it is no number).
    QString KeptText() const;

private:
    void Changed(const QString& text);
    QString Shown(const QString& kept) const;

    Form form_;
    std::optional<QString> kept_;
    bool showing_ = false;
};

// A raised vertical line between two columns of inputs.
class TBevel : public QFrame {
    Q_OBJECT
public:
    explicit TBevel(const QString& name, QWidget* parent = nullptr);
};

} // namespace tarvisco
