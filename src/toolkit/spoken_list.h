#pragma once

#include "toolkit/spoken_items.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace kvarelon {

// A Tab stop laid over a picture that tells in words what the picture shows: a list of items,
// one sentence each, that the arrow keys walk while a screen reader speaks each item as it
// becomes current. The picture under it shows through unchanged, but for a frame along its edges
// while the keyboard is seen to be here (reached by Tab, or walked by its keys), and another
// around the current item's place, so that an eye following the keys sees where they are; focus
// given by the program draws no frame. It lets the mouse through. Its accessible name and
// description name the whole.
class TSpokenList : public QWidget, public TSpokenItemsSource {
    Q_OBJECT
public:
    explicit TSpokenList(QWidget* parent);

    // Takes new items; none is current until a key chooses one, and none has a place yet.
    void SetItems(const QStringList& items);
    // Where each item stands in the picture, in the list's coordinates; an item without a place
    // stands for the whole picture.
    void SetPlaces(std::vector<QRect> places);
    const QStringList& Items() const { return items_; }
    int Current() const { return current_; }

    int SpokenCount() const override;
    QString SpokenText(int index) const override;
    int SpokenCurrent() const override;
    // Its place, or the whole picture.
    QRect SpokenRect(int index) const override;

protected:
    // Up and Down (Left and Right alike) go to the item before and after, Page Up and Page Down
    // ten items, Home and End to the first and the last; the first key chooses the first item
    // (Up, Left and Page Up the first too, End the last). At either end the item stays.
    void keyPressEvent(QKeyEvent* event) override;
    // The frame comes with focus by Tab and Backtab and goes with the focus; a window or a menu
    // that takes the keys for a while leaves it as it was.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void MoveTo(int index);
    void ShowFrame(bool shown);

    QStringList items_;
    std::vector<QRect> places_;
    int current_ = -1;
    bool framed_ = false;
};

} // namespace kvarelon
