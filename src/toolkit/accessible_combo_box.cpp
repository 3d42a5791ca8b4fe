/*
 * Presents a drop-down list to screen readers as a read-only text holding the chosen entry, on top
 * of what QAccessibleWidget already reports. The entry is read afresh from the live widget on each
 * query and nothing is cached, so value, fallback name, character count and attribute run agree
 * with each other. Navigation goes through the popup's view and, in an editable box, its line
 * edit; the count, the lookup by index and the reverse lookup must keep the same numbering.
 */
#include "toolkit/accessible_combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace kvarelon {

TComboBoxAccessible::TComboBoxAccessible(QComboBox* box)
    : QAccessibleWidget(box, QAccessible::ComboBox) {}

QComboBox* TComboBoxAccessible::Box() const {
    return static_cast<QComboBox*>(widget());
}

// An editable box yields what its field holds at the moment, typed text included, which need not
// match any entry in the list.
QString TComboBoxAccessible::Chosen() const {
    return Box()->isEditable() && Box()->lineEdit() ? Box()->lineEdit()->text()
                                                    : Box()->currentText();
}

void* TComboBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The text interface is a second base class, so the cast moves the pointer to that part of the
    // object before it becomes a void*.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// The list of entries, then the field of an editable one.
int TComboBoxAccessible::childCount() const {
    return Box()->isEditable() && Box()->lineEdit() ? 2 : 1;
}

QAccessibleInterface* TComboBoxAccessible::child(int index) const {
    if (index == 0)
        return QAccessible::queryAccessibleInterface(Box()->view());
    // Index 1 exists only while the box is editable, so it is checked on each call.
    if (index == 1 && childCount() == 2)
        return QAccessible::queryAccessibleInterface(Box()->lineEdit());
    return nullptr;
}

int TComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child)
        return -1;
    // Compares the widgets behind the interfaces, not the interface pointers themselves.
    if (child->object() == Box()->view())
        return 0;
    if (childCount() == 2 && child->object() == Box()->lineEdit())
        return 1;
    return -1;
}

QString TComboBoxAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return Chosen();
    QString result = QAccessibleWidget::text(type);
    // A box without a name of its own is announced by its chosen entry; a name that was set wins.
    if (result.isEmpty() && type == QAccessible::Name)
        result = Chosen();
    return result;
}

QAccessible::State TComboBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Box()->view()->isVisible();
    state.editable = Box()->isEditable();
    return state;
}

QStringList TComboBoxAccessible::actionNames() const {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
}

void TComboBoxAccessible::doAction(const QString& actionName) {
    if (actionName != showMenuAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // One action serves both ways: it closes an open popup and opens a closed one.
    if (Box()->view()->isVisible())
        Box()->hidePopup();
    else
        Box()->showPopup();
}

void TComboBoxAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
}

int TComboBoxAccessible::selectionCount() const {
    return 0;
}

void TComboBoxAccessible::addSelection(int, int) {}

void TComboBoxAccessible::removeSelection(int) {}

void TComboBoxAccessible::setSelection(int, int, int) {}

int TComboBoxAccessible::cursorPosition() const {
    return 0;
}

void TComboBoxAccessible::setCursorPosition(int) {}

QString TComboBoxAccessible::text(int startOffset, int endOffset) const {
    // The end offset is exclusive: 1 and 3 on "Year" give "ea". A reversed pair must stop here,
    // because mid() takes a length of -1, as from 3 and 2, to mean everything up to the end.
    if (startOffset > endOffset)
        return QString();
    return Chosen().mid(startOffset, endOffset - startOffset);
}

int TComboBoxAccessible::characterCount() const {
    return static_cast<int>(Chosen().size());
}

QRect TComboBoxAccessible::characterRect(int) const {
    return QRect();
}

int TComboBoxAccessible::offsetAtPoint(const QPoint&) const {
    return -1;
}

void TComboBoxAccessible::scrollToSubstring(int, int) {}

QString TComboBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // One run over the whole text, as for a field (TLineEditAccessible).
    const int count = characterCount();
    *startOffset = offset < 0 || offset > count ? -1 : 0;
    *endOffset = offset < 0 || offset > count ? -1 : count;
    return QString();
}

} // namespace kvarelon
