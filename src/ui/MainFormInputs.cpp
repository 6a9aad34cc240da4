// The inputs: their lists, the oil's data, the speed in two units, the marks of rejected inputs.
#include "MainForm.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

#include <QFocusEvent>

#include "Common.h"
#include "Forms.h"
#include "InputTable.h"

namespace tarvisco {

namespace {

const QColor InvalidColor(255, 76, 42);

// The width a closed, not editable list needs to show its longest name whole.
int ClosedWidthFor(const QComboBox& combo) {
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, combo.fontMetrics().horizontalAdvance(combo.itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = false;
    option.frame = combo.hasFrame();
    return combo.style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, combo.fontMetrics().height()), &combo)
        .width();
}

} // namespace

// The calculation's view of the inputs.
QWidget* TMainForm::InputControl(const std::string& component) const {
    QWidget* control = findChild<QWidget*>(Qs(component));
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) return control;
    return nullptr;
}

std::optional<std::string> TMainForm::Text(const std::string& component) {
    QWidget* control = InputControl(component);
    if (auto* value = qobject_cast<TValueEdit*>(control)) return value->KeptText().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const QVariant name = combo->currentData();
        return (name.isValid() ? name.toString() : combo->currentText()).toStdString();
    }
    return std::nullopt;
}

std::optional<std::string> TMainForm::ShownText(const std::string& component) {
    if (auto* edit = qobject_cast<QLineEdit*>(InputControl(component))) return edit->text().toStdString();
    return Text(component);
}

void TMainForm::MarkInvalid(const std::string& component) {
    QWidget* control = InputControl(component);
    if (!control) return;
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, InvalidColor);
    palette.setColor(QPalette::Button, InvalidColor);
    control->setPalette(palette);
    control->repaint();
    control->setFocus(Qt::OtherFocusReason);
}

void TMainForm::ResetInputMarks() {
    for (QGroupBox* box : {BearingParameterBox, LubricationParameterBox})
        for (QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child)) {
                child->setPalette(QPalette());
                child->repaint();
            }
}

void TMainForm::FillCombos() {
    const Installation installation = CurrentInstallation();
    filling_ = true;
    for (QComboBox* combo :
         {OilTypeCombo, LubricationMeanCombo, HoleImpositionPrecisionCombo, ShaftImpositionPrecisionCombo,
          ShaftRoughnessCombo, BearingRoughnessCombo, BearingMaterialCombo}) {
        const auto choices = ListChoices(combo->objectName().toStdString(), installation);
        if (!choices) continue;
        combo->clear();
        // Shown in the user's language where the dictionary has the name; the
        // calculation and the design files keep the data document's name.
        for (const std::string& name : choices->names) combo->addItem(Qs(installation.Text(name)), Qs(name));
        combo->setCurrentIndex(choices->selected);
        // Every name shows whole in the closed box too: it is widened for the
        // longest name once, as the lists are filled, and so never with a choice.
        combo->setMinimumWidth(std::max(combo->minimumWidth(), ClosedWidthFor(*combo)));
        // The open list is as wide again; the box's tool tip names the choice.
        QAbstractItemView* list = combo->view();
        list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                              list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        combo->setToolTip(combo->currentText());
    }
    filling_ = false;
}

void TMainForm::ResetInputs() {
    filling_ = true;
    for (QGroupBox* box : {BearingParameterBox, LubricationParameterBox}) {
        for (QWidget* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (auto* edit = qobject_cast<QLineEdit*>(child)) edit->clear();
            if (auto* combo = qobject_cast<QComboBox*>(child)) {
                combo->clear();
                combo->clearEditText();
            }
        }
    }
    filling_ = false;
    FillCombos();
    // The preselected oil fills its data at once, so a fresh window can compute.
    if (OilTypeCombo->count() > 0) ApplyOilChoice(false);
    pendingSpeed_ = nullptr;
    typedSpeed_ = nullptr;
    oilStateFound_ = false;
    ForgetResults();
}

void TMainForm::OilTypeComboChange() {
    // Filling the lists is no choice of the user's.
    if (filling_) return;
    oilStateFound_ = false;
    ApplyOilChoice(true);
}

void TMainForm::ApplyOilChoice(bool moveFocus) {
    const Installation installation = CurrentInstallation();
    const std::string oil = Text(controls::OilTypeCombo).value_or(std::string());
    if (oil != installation.Text("Other")) {
        const auto data = OilData(oil, installation);
        for (QLineEdit* edit : {ViscosityEdit, DensityEdit, OilTempEdit, SecondViscosityEdit, SecondTempEdit}) {
            edit->setText(data ? Qs(data->at(edit->objectName().toStdString())) : QString());
            edit->setReadOnly(true);
        }
        for (QLineEdit* edit : {SecondViscosityEdit, SecondTempEdit}) edit->setEnabled(false);
    } else {
        for (QLineEdit* edit : {ViscosityEdit, DensityEdit, OilTempEdit, SecondViscosityEdit, SecondTempEdit})
            edit->setReadOnly(false);
        // A second point of the user's own oil: both or none.
        for (QLineEdit* edit : {SecondViscosityEdit, SecondTempEdit}) {
            edit->setEnabled(true);
            edit->clear();
        }
        if (moveFocus) ViscosityEdit->setFocus(Qt::OtherFocusReason);
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto it = enterPictures_.constFind(watched);
        if (it != enterPictures_.constEnd()) {
            if (event->type() == QEvent::FocusIn) {
                ShowPicture(it.value());
            } else {
                // A list opening or another window taking over is no leaving of the input.
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                    Guarded(this, [&] {
                        if (watched == pendingSpeed_)
                            CommitSpeedEdit();
                        else if (watched == RevolutionsEdit)
                            ConvertSpeed(RevolutionsEdit, RevPerMinEdit);
                        else if (watched == RevPerMinEdit)
                            ConvertSpeed(RevPerMinEdit, RevolutionsEdit);
                        ShowPicture(0);
                    });
                }
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ConvertSpeed(QLineEdit* from, QLineEdit* to) {
    const SpeedConversion conversion =
        tarvisco::ConvertSpeed(*this, from->objectName().toStdString(), CurrentInstallation());
    if (conversion.speed.value) to->setText(Qs(conversion.converted));
}

bool TMainForm::CommitSpeedEdit() {
    QLineEdit* from = pendingSpeed_;
    if (!from) return true;
    QLineEdit* to = from == RevolutionsEdit ? RevPerMinEdit : RevolutionsEdit;
    // An emptied speed empties the other: the calculation then asks for it.
    if (from->text().trimmed().isEmpty()) {
        pendingSpeed_ = nullptr;
        to->clear();
        return true;
    }
    const Installation installation = CurrentInstallation();
    const std::string component = from->objectName().toStdString();
    const SpeedConversion conversion = tarvisco::ConvertSpeed(*this, component, installation);
    if (!conversion.speed.value) {
        // Stays pending: the other edit's old speed must not be computed with.
        SetStatus(
            Qs(RejectedInputDetail(conversion.speed.rangeMalformed ? StopKind::RangeMalformed : StopKind::InputRejected,
                                   component, ShownText(component), installation, true)),
            true);
        return false;
    }
    pendingSpeed_ = nullptr;
    MarkValid(from);
    to->setText(Qs(conversion.converted));
    return true;
}

void TMainForm::MarkValid(QWidget* control) {
    control->setPalette(QPalette());
    control->repaint();
}

void TMainForm::InputChanged() {
    setWindowModified(true);
    MarkResultsStale();
}

void TMainForm::ShowRejectedInput(const ComputeResult& result) {
    const Installation installation = CurrentInstallation();
    QString status =
        Qs(RejectedInputDetail(result.stop, result.errorInput, ShownText(result.errorInput), installation, true));
    // Every empty mandatory input at once, not one per click; the focus stays on the first.
    int empty = 0;
    for (const InputKey& key : InputKeyTable()) {
        if (!key.mandatory) continue;
        const std::string component = key.component;
        QWidget* control = InputControl(component);
        if (!control || component == result.errorInput || !Text(component).value_or("x").empty()) continue;
        QPalette palette = control->palette();
        palette.setColor(QPalette::Base, InvalidColor);
        palette.setColor(QPalette::Button, InvalidColor);
        control->setPalette(palette);
        ++empty;
    }
    if (empty > 0) status += "; " + UiText("further empty inputs") + ": " + QString::number(empty);
    SetStatus(status, true);
}

} // namespace tarvisco
