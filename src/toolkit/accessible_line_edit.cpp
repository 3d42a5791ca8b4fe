/*
 * Lets screen readers read, select and edit a one-line field. Answers come from the live QLineEdit
 * and no state is kept here. Text, length and attribute run all go through the same readable text,
 * so their offsets count the same characters, while the characters' places are measured on the
 * text as displayed. Edits first set the field's caret or selection and then use its own editing
 * calls, so they move the user's caret as well.
 */
#include "toolkit/accessible_line_edit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace kvarelon {

namespace {

// The text a reader gets: what the field holds (a masked field's blank positions left out),
// or the echo a password field shows instead.
QString ReadableText(const QLineEdit* edit) {
    // displayText() would include the blanks of an input mask, so a normal field gives text(). In
    // the other echo modes text() would hand out the typed password, so the echo is read instead:
    // mask characters for Password, nothing for NoEcho.
    return edit->echoMode() == QLineEdit::Normal ? edit->text() : edit->displayText();
}

} // namespace

TLineEditAccessible::TLineEditAccessible(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

QLineEdit* TLineEditAccessible::Edit() const {
    return static_cast<QLineEdit*>(widget());
}

void* TLineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Each cast selects the matching base inside the object before the pointer becomes a void*; a
    // plain this would lead the caller to the wrong virtual functions.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TLineEditAccessible::text(QAccessible::Text type) const {
    QString result;
    if (type == QAccessible::Value)
        result = ReadableText(Edit());
    if (result.isEmpty())
        result = QAccessibleWidget::text(type);
    // The placeholder is offered as the description and not as the value, so an empty field is not
    // read as if it held that text.
    if (result.isEmpty() && type == QAccessible::Description)
        result = Edit()->placeholderText();
    return result;
}

void TLineEditAccessible::setText(QAccessible::Text type, const QString& text) {
    if (type != QAccessible::Value) {
        QAccessibleWidget::setText(type, text);
        return;
    }
    // validate() takes its text by reference and may correct it, so it works on a copy, and the
    // corrected copy is what gets set. Anything short of Acceptable is refused: with a
    // QIntValidator from 10 to 99, "5" is only Intermediate and leaves the field as it was, though
    // it can be typed on the way to "50".
    QString candidate = text;
    int position = 0;
    if (const QValidator* validator = Edit()->validator();
        validator && validator->validate(candidate, position) != QValidator::Acceptable)
        return;
    Edit()->setText(candidate);
}

QAccessible::State TLineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (Edit()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    // The same test as in ReadableText(), so a field is marked as a password wherever its echo is
    // read in place of its text.
    if (Edit()->echoMode() != QLineEdit::Normal)
        state.passwordEdit = true;
    state.selectableText = true;
    return state;
}

void TLineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // Without a selection selectionStart() gives -1, so the zeros already written are left
    // standing.
    if (selectionIndex != 0 || !Edit()->hasSelectedText())
        return;
    *startOffset = Edit()->selectionStart();
    *endOffset = Edit()->selectionEnd();
}

int TLineEditAccessible::selectionCount() const {
    return Edit()->hasSelectedText() ? 1 : 0;
}

void TLineEditAccessible::addSelection(int startOffset, int endOffset) {
    // The field holds one selection at most, so adding one replaces the one before.
    setSelection(0, startOffset, endOffset);
}

void TLineEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        Edit()->deselect();
}

void TLineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    // QLineEdit wants a start and a length: offsets 2 and 5 become 2 and 3. A reversed pair, 5 and
    // 2, gives length -3, which selects the same characters leftward.
    if (selectionIndex == 0)
        Edit()->setSelection(startOffset, endOffset - startOffset);
}

int TLineEditAccessible::cursorPosition() const {
    return Edit()->cursorPosition();
}

void TLineEditAccessible::setCursorPosition(int position) {
    Edit()->setCursorPosition(position);
}

QString TLineEditAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset)
        return QString();
    return ReadableText(Edit()).mid(startOffset, endOffset - startOffset);
}

// Offset -2 is the caret, as in Qt's own interface.
QString TLineEditAccessible::textBeforeOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
    // The base class looks for the boundaries around a real position in the text, so the caret
    // marker is replaced before the call.
    return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset,
                                                      boundaryType, startOffset, endOffset);
}

QString TLineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset,
                                                     boundaryType, startOffset, endOffset);
}

QString TLineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAtOffset(offset == -2 ? cursorPosition() : offset,
                                                  boundaryType, startOffset, endOffset);
}

int TLineEditAccessible::characterCount() const {
    return static_cast<int>(ReadableText(Edit()).size());
}

QRect TLineEditAccessible::characterRect(int offset) const {
    // Measures what is painted, so that in a password field the widths are those of the echo
    // characters. The offset just past the last character has no character to place and gives an
    // empty rectangle.
    const QString shown = Edit()->displayText();
    if (offset < 0 || offset >= shown.size())
        return QRect();
    // The caret's rectangle is the one place in the field that Qt tells; the character's left
    // edge lies the width of the text between them away from it.
    const QFontMetrics metrics = Edit()->fontMetrics();
    const QRect caret = Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretPosition = Edit()->cursorPosition();
    // Takes the characters between the two positions, whichever comes first. With the caret at 5,
    // offset 2 lies to the left by the width of characters 2 to 4, and offset 7 to the right by
    // the width of characters 5 and 6.
    const int from = std::min(offset, caretPosition);
    const int between =
        metrics.horizontalAdvance(shown.mid(from, std::abs(offset - caretPosition)));
    const int left = offset >= caretPosition ? caret.x() + between : caret.x() - between;
    const QRect place(left, caret.y(), metrics.horizontalAdvance(shown.at(offset)), caret.height());
    return place.translated(Edit()->mapToGlobal(QPoint(0, 0)));
}

int TLineEditAccessible::offsetAtPoint(const QPoint& point) const {
    // The point comes in screen coordinates and must be made local to the field first. The answer
    // is a caret position, so it can equal the length of the text.
    return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
}

void TLineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // Moving the caret scrolls the field. The start comes last, so it is the end that stays in
    // view when the substring is wider than the field, and the caret remains at startIndex.
    Edit()->setCursorPosition(endIndex);
    Edit()->setCursorPosition(startIndex);
}

QString TLineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // No attributes anywhere: one run over the whole text.
    const int count = characterCount();
    // The offset equal to the length is the caret after the last character and is valid: in "2027"
    // offsets 0 to 4 give the run 0 to 4, and 5 gives -1 for both ends.
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    *startOffset = 0;
    *endOffset = count;
    return QString();
}

void TLineEditAccessible::deleteText(int startOffset, int endOffset) {
    Edit()->setSelection(startOffset, endOffset - startOffset);
    Edit()->del();
}

void TLineEditAccessible::insertText(int offset, const QString& text) {
    // insert() overwrites selected text. Placing the caret first drops the selection, so the
    // user's selected text is not replaced.
    Edit()->setCursorPosition(offset);
    Edit()->insert(text);
}

void TLineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // The selection marks what insert() overwrites; equal offsets select nothing and make this a
    // plain insertion at that place.
    Edit()->setSelection(startOffset, endOffset - startOffset);
    Edit()->insert(text);
}

} // namespace kvarelon
