#include "dialogs/input_dialog_fields.h"

#include "list/birth_entry.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QValidator>

#include <functional>
#include <utility>

namespace kvarelon {

namespace {

// Qt's mask character "0" is an optional digit; "!" only switches case conversion off, and
// the optional positions are what the masks of the program ask for.
QString QtMask(TMaskEdit::TMask mask) {
    return mask == TMaskEdit::TMask::TwoDigits ? QStringLiteral("00; ") : QStringLiteral("0000;_");
}

// Accepts a text only when a list file can store every character of it and reports the first
// character it refuses.
class TNameValidator : public QValidator {
public:
    TNameValidator(std::function<void(QChar)> onRefused, QObject* parent)
        : QValidator(parent), onRefused_(std::move(onRefused)) {}

    State validate(QString& input, int&) const override {
        const qsizetype bad = FirstCharNotInName(input);
        if (bad < 0)
            return Acceptable;
        onRefused_(input.at(bad));
        return Invalid;
    }

private:
    std::function<void(QChar)> onRefused_;
};

} // namespace

TMaskEdit::TMaskEdit(const char* name, TMask mask, QWidget* parent)
    : QLineEdit(parent), mask_(mask),
      blank_(mask == TMask::TwoDigits ? QLatin1Char(' ') : QLatin1Char('_')) {
    setObjectName(QString::fromLatin1(name));
    setInputMask(QtMask(mask));
}

QString TMaskEdit::MaskedText() const {
    // displayText() keeps the empty positions as the blank character; text() would drop them.
    QString text = displayText();
    text.replace(blank_, QLatin1Char(' '));
    return text;
}

void TMaskEdit::SetMaskedText(const QString& text) {
    // Qt reads the blank character as an empty position; a space means the same here.
    QString masked = text;
    masked.replace(QLatin1Char(' '), blank_);
    setText(masked);
    if (!hasFocus())
        ParkCaret();
}

void TMaskEdit::ParkCaret() {
    setCursorPosition(0);
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Not when only the window loses the focus or a menu opens: the caret stays for the return.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::MenuBarFocusReason)
        ParkCaret();
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

TNameEdit::TNameEdit(const char* name, const QString& text, QWidget* parent)
    : QLineEdit(text, parent) {
    setObjectName(QString::fromLatin1(name));
    setMaxLength(static_cast<int>(MaxNameLength));
    setValidator(new TNameValidator([this](QChar character) { ShowRefusal(character); }, this));
}

QString TNameEdit::RefusalHint() {
    return QStringLiteral("Этот знак нельзя сохранить в файле-списке дней рождения (кодировка "
                          "Windows-1251): имя может содержать русские и латинские буквы, цифры и "
                          "обычные знаки, но не переводы строки.");
}

void TNameEdit::ShowRefusal(QChar character) {
    setToolTip(RefusalHint());
    if (isVisible())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), RefusalHint(), this);
    emit InputRefused(character);
}

} // namespace kvarelon
