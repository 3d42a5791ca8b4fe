#pragma once

#include <QLineEdit>
#include <QString>

namespace kvarelon {

// A masked field of optional digit positions: only digits can be typed, at most one per
// position. Two masks are used:
// - "!99;1; ", two positions, an empty one shown as a space (day, month, hour);
// - "!9999;1;_", four positions, an empty one shown as "_" (birth year, target year).
// The program reads and writes the field as a fixed-width text with a space for every empty
// position (" 5", "2000", "    "), whatever character is shown while editing.
class TMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class TMask { TwoDigits, FourDigits };

    TMask Mask() const { return mask_; }
    TMaskEdit(const char* name, TMask mask, QWidget* parent);

    // The digits with a space for each empty position, as many characters as positions.
    QString MaskedText() const;
    // Fills the positions from the start of text: a digit goes into its position, a space
    // leaves it empty; anything else is dropped as if it had been typed.
    void SetMaskedText(const QString& text);

signals:
    // A mouse click inside the field (press and release).
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Qt puts the caret on the first position when Tab brings the focus in, and tells a screen
    // reader of that caret before it tells of the focus: Orca then takes the caret for the focus
    // and says nothing at all. The caret waits there while the field has no focus, so that
    // Qt's move is none.
    void ParkCaret();

    TMask mask_;
    QChar blank_;
};

// A one-line name field that refuses, while the user types or pastes, any character that a
// list file line cannot hold: what the Windows-1251 code page has no byte for (the list file
// stores names in that code page) and the control characters, among them CR and LF (they
// would split the entry) and Ctrl-Z (it would end the file). It holds at most MaxNameLength
// characters. It says why in a tool tip instead of dropping the character silently.
class TNameEdit : public QLineEdit {
    Q_OBJECT
public:
    TNameEdit(const char* name, const QString& text, QWidget* parent);

    // The hint shown when a character is refused.
    static QString RefusalHint();

signals:
    // A typed or pasted text was refused because of character.
    void InputRefused(QChar character);

private:
    void ShowRefusal(QChar character);
};

} // namespace kvarelon
