#include "Common.h"

#include <QMessageBox>

#include "Numbers.h"
#include "Translation.h"

namespace tarvisco {

QString UiText(const char* key) { return Qs(TranslateUI(key)); }
QString UiText(const std::string& key) { return Qs(TranslateUI(key)); }

QString VersionLine() { return UiText("Version") + " " + ProgramVersion + QChar(13) + CreditLine; }

QString DisplayLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(13), QChar(10));
    return text;
}

void ShowErrorBox(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, DisplayLines(text), QMessageBox::Ok, parent);
    box.setObjectName("ErrorBox");
    box.exec();
}

bool AskYesNo(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName("QuestionBox");
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool Guarded(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        ShowErrorBox(parent, UiText("Error"), QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(parent, UiText("Error"), UiText("Error"));
    }
    return false;
}

std::optional<double> TypedNumber(const QString& text) {
    const std::string typed = text.trimmed().toStdString();
    auto number = ParseStrictNumber(typed, ',');
    if (!number) number = ParseStrictNumber(typed, '.');
    return number;
}

} // namespace tarvisco
