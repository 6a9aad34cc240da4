#pragma once
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "EmpiricalGraph.h"
#include "Widgets.h"

namespace tarvisco {

// Index of the title picture for the start-up language: the Czech one for "czech".
int TitlePictureIndex();

// Program title, version and credit line.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    TPictureList AboutImageList;
    TImage* AboutImage;
    QLabel* VersionText;
    QPushButton* OkButton;
};

// Shown while the charts are loaded; released when closed.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);
    ~TSplashForm() override;

    TImage* SplashImage;
    QProgressBar* ProgressBar;
    QLabel* SplashText;
    QLabel* VersionText;
};

// Chart loading progress shown on a progress bar, repainted at once after
// each step (no event processing happens while the charts load).
class TProgressBarProgress : public ChartLoadProgress {
public:
    explicit TProgressBarProgress(QProgressBar* bar) : bar_(bar) {}
    void SetRange(int minimum, int maximum, int step) override;
    void StepAndRepaint() override;

private:
    QProgressBar* bar_;
    int step_ = 1;
};

} // namespace tarvisco
