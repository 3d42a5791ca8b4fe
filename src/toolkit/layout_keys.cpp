#include "toolkit/layout_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <iterator>

// Qt Gui's entry that tries a key press as a shortcut of the window, as the window system's own
// key presses are tried; QTest drives shortcuts through it (QtTest's qtestkeyboard.h declares
// it, and Qt Gui exports it for that).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace kvarelon {

namespace {

// A key of a PC keyboard by its X key code (the evdev code plus 8, as X and Wayland give it)
// with what it gives in the US layout and in the Russian one.
struct TLetterKey {
    quint32 Code;
    char Latin;
    char16_t Cyrillic;
};

constexpr TLetterKey LetterKeys[] = {
    {24, 'q', u'й'}, {25, 'w', u'ц'}, {26, 'e', u'у'},  {27, 'r', u'к'}, {28, 't', u'е'},
    {29, 'y', u'н'}, {30, 'u', u'г'}, {31, 'i', u'ш'},  {32, 'o', u'щ'}, {33, 'p', u'з'},
    {34, '[', u'х'}, {35, ']', u'ъ'}, {38, 'a', u'ф'},  {39, 's', u'ы'}, {40, 'd', u'в'},
    {41, 'f', u'а'}, {42, 'g', u'п'}, {43, 'h', u'р'},  {44, 'j', u'о'}, {45, 'k', u'л'},
    {46, 'l', u'д'}, {47, ';', u'ж'}, {48, '\'', u'э'}, {49, '`', u'ё'}, {52, 'z', u'я'},
    {53, 'x', u'ч'}, {54, 'c', u'с'}, {55, 'v', u'м'},  {56, 'b', u'и'}, {57, 'n', u'т'},
    {58, 'm', u'ь'}, {59, ',', u'б'}, {60, '.', u'ю'},
};

bool IsCyrillic(QChar c) {
    return c.unicode() >= 0x0400 && c.unicode() <= 0x04ff;
}

// The letter a caption's mnemonic underlines, in upper case; null without one.
QChar MnemonicOf(const QString& caption) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (mnemonic.isEmpty())
        return {};
    const int key = mnemonic[0].key();
    return key > 0 && key <= 0xffff ? QChar(key).toUpper() : QChar();
}

// The letter the key event stands for, in upper case as Qt's key codes hold letters.
QChar TypedLetter(const QKeyEvent& key) {
    const int code = key.key();
    return code > 0x20 && code <= 0xffff ? QChar(code).toUpper() : QChar();
}

} // namespace

QChar OtherLayoutLetter(quint32 keyCode, QChar typed) {
    const auto* found =
        std::find_if(std::begin(LetterKeys), std::end(LetterKeys),
                     [keyCode](const TLetterKey& key) { return key.Code == keyCode; });
    if (found == std::end(LetterKeys) || typed.isNull())
        return {};
    const bool upper = typed.isUpper();
    QChar other;
    if (IsCyrillic(typed))
        other = QChar::fromLatin1(found->Latin);
    else if (typed.unicode() > 0x20 && typed.unicode() < 0x7f)
        other = QChar(found->Cyrillic);
    else
        return {};
    return upper ? other.toUpper() : other;
}

bool TLayoutKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    // Keys that come from no keyboard (the one given on below among them) have no key code.
    if (key.nativeScanCode() == 0)
        return false;
    const Qt::KeyboardModifiers held =
        key.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (held & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QChar typed = TypedLetter(key);
    const QChar other = OtherLayoutLetter(key.nativeScanCode(),
                                          key.text().size() == 1 ? key.text().front() : typed);
    if (typed.isNull() || other.isNull())
        return false;
    auto& widget = static_cast<QWidget&>(*watched);
    if (qobject_cast<QMenu*>(&widget) != nullptr || qobject_cast<QMenuBar*>(&widget) != nullptr)
        return IntoMenu(widget, key, other);
    if (!(held & Qt::AltModifier))
        return false;
    // The key goes from the focus widget up to its window: it is tried once, where it starts.
    QWidget* start = QApplication::focusWidget();
    if (&widget != (start != nullptr ? start : widget.window()))
        return false;
    return AsShortcut(widget, key, other);
}

bool TLayoutKeys::IntoMenu(QWidget& menu, const QKeyEvent& key, QChar other) {
    const QChar typed = TypedLetter(key);
    const QChar wanted = other.toUpper();
    bool typedServes = false;
    bool otherServes = false;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QChar mnemonic = MnemonicOf(action->text());
        typedServes = typedServes || mnemonic == typed;
        otherServes = otherServes || mnemonic == wanted;
    }
    if (typedServes || !otherServes)
        return false;
    QKeyEvent translated(QEvent::KeyPress, wanted.unicode(), key.modifiers(), QString(other),
                         key.isAutoRepeat(), key.count());
    QCoreApplication::sendEvent(&menu, &translated);
    return true;
}

bool TLayoutKeys::AsShortcut(QWidget& receiver, const QKeyEvent& key, QChar other) {
    return qt_sendShortcutOverrideEvent(&receiver, key.timestamp(), other.toUpper().unicode(),
                                        key.modifiers(), QString(other), key.isAutoRepeat(),
                                        key.count());
}

} // namespace kvarelon
