/*
 * Keeps a list of sentences, an optional rectangle for each and one current index that the keys
 * move. A key press becomes a wanted index, is clamped to the list, stored, and only then
 * announced through AnnounceCurrent. Painting reads the same state and draws frames only while
 * framed_ is set and the widget has focus. Rectangles match items by index, so SetItems drops the
 * old ones and SetPlaces has to follow it.
 */
#include "toolkit/spoken_list.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace kvarelon {

namespace {

constexpr int PageStep = 10;
// The frame's width in the window's pixels: seen on every chart colour, in the palette's
// highlight.
constexpr int FrameWidth = 2;

// A reason of focus that is only a pause: another window or a menu had the keys.
bool Passing(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

TSpokenList::TSpokenList(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TSpokenList::SetItems(const QStringList& items) {
    items_ = items;
    places_.clear();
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

void TSpokenList::SetPlaces(std::vector<QRect> places) {
    if (places == places_)
        return;
    places_ = std::move(places);
    update();
}

QRect TSpokenList::SpokenRect(int index) const {
    // An index of -1, one beyond the places given and an invalid rectangle all fall back to the
    // whole widget.
    if (index >= 0 && static_cast<std::size_t>(index) < places_.size() &&
        places_[static_cast<std::size_t>(index)].isValid())
        return places_[static_cast<std::size_t>(index)];
    return rect();
}

void TSpokenList::keyPressEvent(QKeyEvent* event) {
    // Arrows on the keypad carry KeypadModifier and still count; with any other modifier the key
    // is left to QWidget, which ignores it so that the parent can have it.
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
    ShowFrame(true);
    // next may lie outside the list: with 12 items and item 5 current, Page Down asks for 15 and
    // gets 11. An empty list makes last -1, and std::clamp must not get a lower bound above the
    // upper one.
    if (last >= 0)
        MoveTo(std::clamp(next, 0, last));
}

void TSpokenList::focusInEvent(QFocusEvent* event) {
    if (Passing(event->reason()))
        update();
    else
        ShowFrame(event->reason() == Qt::TabFocusReason ||
                  event->reason() == Qt::BacktabFocusReason);
}

void TSpokenList::focusOutEvent(QFocusEvent* event) {
    // framed_ keeps its value through a pause; paintEvent checks hasFocus() as well before it
    // draws.
    if (Passing(event->reason()))
        update();
    else
        ShowFrame(false);
}

void TSpokenList::paintEvent(QPaintEvent*) {
    if (!framed_ || !hasFocus())
        return;
    QPainter painter(this);
    const QColor colour = palette().color(QPalette::Highlight);
    // A frame FrameWidth deep along the inside of area.
    const auto frame = [&](const QRect& area) {
        painter.fillRect(QRect(area.left(), area.top(), area.width(), FrameWidth), colour);
        // QRect::bottom() is top + height - 1, hence the + 1: an area 50 high from 0 gets rows 48
        // and 49.
        painter.fillRect(
            QRect(area.left(), area.bottom() - FrameWidth + 1, area.width(), FrameWidth), colour);
        painter.fillRect(QRect(area.left(), area.top(), FrameWidth, area.height()), colour);
        painter.fillRect(
            QRect(area.right() - FrameWidth + 1, area.top(), FrameWidth, area.height()), colour);
    };
    frame(rect());
    // The current item's frame lies around its place, which it leaves to be seen.
    const QRect current = SpokenRect(current_);
    if (current_ >= 0 && current != rect())
        frame(current.adjusted(-FrameWidth, -FrameWidth, FrameWidth, FrameWidth));
}

void TSpokenList::ShowFrame(bool shown) {
    if (framed_ == shown)
        return;
    framed_ = shown;
    update();
}

void TSpokenList::MoveTo(int index) {
    if (index == current_)
        return;
    current_ = index;
    // Without places no item has a frame of its own, so nothing on the screen changes.
    if (!places_.empty())
        update();
    AnnounceCurrent(*this, current_);
}

} // namespace kvarelon
