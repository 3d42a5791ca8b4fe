#pragma once

#include <QChar>
#include <QObject>

class QKeyEvent;
class QWidget;

namespace kvarelon {

// The letter that the same key of a PC keyboard gives in the other alphabet of the usual pair
// of layouts, US English and Russian (ЙЦУКЕН), in the case of the letter given: for the key
// with X key code 38 'ф' gives 'a' and 'A' gives 'Ф'. A letter of neither alphabet, or a key
// that holds no letter in the other one, gives a null character.
QChar OtherLayoutLetter(quint32 keyCode, QChar typed);

// Makes every mnemonic work whichever of the two layouts is active. Qt matches a mnemonic
// against what the key gives in the active layout only: with the Russian layout active "&BMP"
// cannot be reached, with the US one "&Файл" cannot (Ctrl shortcuts need nothing: Qt looks up
// their Latin letter itself). Installed on the application, this filter looks at each key
// pressed with a key code that no shortcut took:
// - in an open menu or the menu bar, a letter that is no item's mnemonic there is given to it
//   as the other layout's letter of the same key, when that one is an item's mnemonic;
// - with Alt, the other layout's letter of the same key is tried as a shortcut of the window
//   (the buttons' and labels' mnemonics, the menu bar's titles) as if it had been pressed.
// A key the active layout's letter serves is left alone.
class TLayoutKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool IntoMenu(QWidget& menu, const QKeyEvent& key, QChar other);
    static bool AsShortcut(QWidget& receiver, const QKeyEvent& key, QChar other);
};

} // namespace kvarelon
