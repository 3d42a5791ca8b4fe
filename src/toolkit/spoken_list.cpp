#include "toolkit/spoken_list.h"

#include <QKeyEvent>

#include <algorithm>

namespace kvarelon {

namespace {

constexpr int PageStep = 10;

} // namespace

TSpokenList::TSpokenList(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TSpokenList::SetItems(const QStringList& items) {
    items_ = items;
    current_ = -1;
    ItemsReplaced(*this);
    // Shown while the keyboard is here: a screen reader tells the new whole.
    if (hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

int TSpokenList::SpokenCount() const {
    return static_cast<int>(items_.size());
}

QString TSpokenList::SpokenText(int index) const {
    return items_.value(index);
}

int TSpokenList::SpokenCurrent() const {
    return current_;
}

QRect TSpokenList::SpokenRect(int) const {
    return rect();
}

void TSpokenList::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int last = SpokenCount() - 1;
    const bool chosen = current_ >= 0;
    int next = -1;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        next = chosen ? current_ - 1 : 0;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        next = chosen ? current_ + 1 : 0;
        break;
    case Qt::Key_PageUp:
        next = chosen ? current_ - PageStep : 0;
        break;
    case Qt::Key_PageDown:
        next = chosen ? current_ + PageStep : 0;
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = last;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (last >= 0)
        MoveTo(std::clamp(next, 0, last));
}

void TSpokenList::focusInEvent(QFocusEvent*) {}

void TSpokenList::focusOutEvent(QFocusEvent*) {}

void TSpokenList::MoveTo(int index) {
    if (index == current_)
        return;
    current_ = index;
    AnnounceCurrent(*this, current_);
}

} // namespace kvarelon
