#pragma once

#include "toolkit/spoken_items.h"

#include <QStringList>
#include <QWidget>

namespace kvarelon {

// A Tab stop laid over a picture that tells in words what the picture shows: a list of items,
// one sentence each, that the arrow keys walk while a screen reader speaks each item as it
// becomes current. It draws nothing (the picture under it shows through, unchanged, focused or
// not) and lets the mouse through. Its accessible name and description name the whole.
class TSpokenList : public QWidget, public TSpokenItemsSource {
    Q_OBJECT
public:
    explicit TSpokenList(QWidget* parent);

    // Takes new items; none is current until a key chooses one.
    void SetItems(const QStringList& items);
    const QStringList& Items() const { return items_; }
    int Current() const { return current_; }

    int SpokenCount() const override;
    QString SpokenText(int index) const override;
    int SpokenCurrent() const override;
    // Every item stands for the whole picture.
    QRect SpokenRect(int index) const override;

protected:
    // Up and Down (Left and Right alike) go to the item before and after, Page Up and Page Down
    // ten items, Home and End to the first and the last; the first key chooses the first item
    // (Up, Left and Page Up the first too, End the last). At either end the item stays.
    void keyPressEvent(QKeyEvent* event) override;
    // Nothing to draw anew: QWidget's own repaint the area, and with it the picture under it.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void MoveTo(int index);

    QStringList items_;
    int current_ = -1;
};

} // namespace kvarelon
