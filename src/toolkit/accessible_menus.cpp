/*
 * Describes menu titles and items to screen readers, and keeps the keyboard focus steady while the
 * user walks the menu bar. TMenuItemAccessible answers from an action together with the menu or
 * bar that shows it. TMenuBarFocus watches the bar and its menus: an opening menu saves the
 * focused widget and moves the focus to the bar, Left and Right step between titles, and a closing
 * menu or a key release on the bar schedules a check that hands the focus back. The checks are
 * queued so that they run after Qt has finished with the event that caused them.
 */
#include "toolkit/accessible_menus.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace kvarelon {

namespace {

// doAction() recognises an action by the very string that actionNames() offered, so both take it
// from here.
const QString PressAction = QStringLiteral("Press");
const QString ShowMenuAction = QStringLiteral("ShowMenu");

// A caption as it is read: without the mnemonic's "&" ("&&" stands for a "&" itself).
QString ReadCaption(const QString& caption) {
    QString read;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Drops the marker and copies the character after it: "&File" becomes "File" and "A && B"
        // becomes "A & B". An "&" at the very end marks nothing and stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        read += caption[i];
    }
    return read;
}

// The letter after the mnemonic's "&", or an empty text.
QString MnemonicLetter(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (caption[i + 1] != QLatin1Char('&'))
                return caption.mid(i + 1, 1);
            // Steps over the whole escaped pair, or its second "&" would be taken for a marker: "A
            // && &B" gives "B".
            ++i;
        }
    }
    return QString();
}

} // namespace

TMenuItemAccessible::TMenuItemAccessible(QWidget* owner, QAction* action)
    : owner_(owner), action_(action) {}

bool TMenuItemAccessible::isValid() const {
    // Both are guarded pointers that turn null when the object is destroyed, so an interface still
    // held by a screen reader reports itself invalid and touches neither.
    return action_ && owner_;
}

QObject* TMenuItemAccessible::object() const {
    return action_;
}

QWindow* TMenuItemAccessible::window() const {
    // For an item in a popup the top-level widget is the menu itself; for a title it is the window
    // that holds the bar. The handle can be null until the native window exists.
    return owner_ ? owner_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TMenuItemAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(owner_.data());
}

QAccessibleInterface* TMenuItemAccessible::child(int index) const {
    if (index == 0 && action_ && action_->menu())
        return QAccessible::queryAccessibleInterface(action_->menu());
    return nullptr;
}

int TMenuItemAccessible::childCount() const {
    return action_ && action_->menu() ? 1 : 0;
}

int TMenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && action_ && action_->menu() && child->object() == action_->menu() ? 0 : -1;
}

QAccessibleInterface* TMenuItemAccessible::childAt(int x, int y) const {
    QAccessibleInterface* menu = child(0);
    return menu && menu->rect().contains(x, y) ? menu : nullptr;
}

QString TMenuItemAccessible::text(QAccessible::Text type) const {
    if (!isValid())
        return QString();
    if (type == QAccessible::Name)
        return ReadCaption(action_->text());
    if (type == QAccessible::Accelerator) {
        // A real shortcut wins over the mnemonic: "&Save" with Ctrl+S gives that shortcut, and
        // without one gives "Alt+S".
        if (!action_->shortcut().isEmpty())
            return action_->shortcut().toString(QKeySequence::NativeText);
        const QString letter = MnemonicLetter(action_->text());
        return letter.isEmpty() ? QString() : QStringLiteral("Alt+") + letter.toUpper();
    }
    return QString();
}

void TMenuItemAccessible::setText(QAccessible::Text, const QString&) {}

QRect TMenuItemAccessible::rect() const {
    if (!isValid())
        return QRect();
    // actionGeometry() answers in the owner's own coordinates, so the result is moved to screen
    // coordinates at the end.
    QRect place;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
        place = bar->actionGeometry(action_);
    else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
        place = menu->actionGeometry(action_);
    return place.translated(owner_->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role TMenuItemAccessible::role() const {
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State TMenuItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    if (!owner_->isVisible() || !action_->isVisible())
        state.invisible = true;
    // The owner's active action, not the widget focus, tells which item the keyboard is on, so at
    // most one item of a menu or bar is reported as focused.
    QAction* active = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
        active = bar->activeAction();
    else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
        active = menu->activeAction();
    if (action_->isSeparator() || !action_->isEnabled()) {
        state.disabled = true;
    } else {
        // The keyboard goes through the enabled items; Orca follows only what says so.
        state.focusable = true;
        state.focused = active == action_;
    }
    if (owner_->style()->styleHint(QStyle::SH_Menu_MouseTracking))
        state.hotTracked = true;
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    state.hasPopup = action_->menu() != nullptr;
    return state;
}

void* TMenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList TMenuItemAccessible::actionNames() const {
    if (!action_ || action_->isSeparator())
        return {};
    // An item with a submenu offers only to open it, any other item only to be pressed.
    return {action_->menu() ? ShowMenuAction : PressAction};
}

void TMenuItemAccessible::doAction(const QString& actionName) {
    if (!isValid() || !action_->isEnabled())
        return;
    if (actionName == PressAction) {
        action_->trigger();
        return;
    }
    if (actionName != ShowMenuAction)
        return;
    // Showing a menu that is already open closes it. Opening goes through the owner's active
    // action, which also marks the item as the chosen one there.
    if (action_->menu() && action_->menu()->isVisible())
        action_->menu()->hide();
    else if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
        bar->setActiveAction(action_);
    else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
        menu->setActiveAction(action_);
}

QStringList TMenuItemAccessible::keyBindingsForAction(const QString&) const {
    if (!isValid())
        return {};
    // "mnemonic;path;accelerator": the letter (Alt and the letter on the bar), no path, and
    // the shortcut, which Orca speaks after the item.
    QString mnemonic = MnemonicLetter(action_->text()).toUpper();
    if (!mnemonic.isEmpty() && qobject_cast<QMenuBar*>(owner_.data()))
        mnemonic = QStringLiteral("Alt+") + mnemonic;
    // The three places are kept even when empty, since their order carries the meaning. "&File" on
    // the bar gives "Alt+F" first; "&Save" with Ctrl+S inside a menu gives "S", an empty path and
    // "Ctrl+S".
    return {mnemonic, QString(), action_->shortcut().toString(QKeySequence::NativeText)};
}

// The bar is the parent, so this object does not outlive it and a plain pointer is enough. Only
// titles already on the bar are handled: a menu added later gets no name, no event filter and no
// focus handling, so the bar has to be filled first.
TMenuBarFocus::TMenuBarFocus(QMenuBar* bar) : QObject(bar), bar_(bar) {
    for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        if (!menu)
            continue;
        menu->setAccessibleName(ReadCaption(title->text()));
        connect(menu, &QMenu::aboutToShow, this, &TMenuBarFocus::MenuShown);
        menu->installEventFilter(this);
        // After the bar has done with the key or click that closed the menu.
        connect(menu, &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, &TMenuBarFocus::ReturnFocusWhenClosed); });
    }
    // Escape on a title leaves the bar without closing a menu.
    bar->installEventFilter(this);
}

bool TMenuBarFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_ && event->type() == QEvent::KeyRelease)
        QTimer::singleShot(0, this, &TMenuBarFocus::ReturnFocusWhenClosed);
    // The constructor installs this filter on the bar and on menus alone, so a watched object
    // other than the bar is a QMenu; the cast relies on that.
    if (event->type() == QEvent::KeyPress && watched != bar_)
        return StepToNextMenu(static_cast<QMenu*>(watched), static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

bool TMenuBarFocus::StepToNextMenu(QMenu* menu, QKeyEvent* event) {
    // The step counts along the list of titles, not across the screen: in a right-to-left layout
    // the next title lies to the left, so there Left gives 1 and Right gives -1.
    const bool leftToRight = bar_->layoutDirection() == Qt::LeftToRight;
    int step = 0;
    if (event->key() == Qt::Key_Right)
        step = leftToRight ? 1 : -1;
    else if (event->key() == Qt::Key_Left)
        step = leftToRight ? -1 : 1;
    // Forward into an item's own submenu is the menu's business.
    const QAction* active = menu->activeAction();
    if (step == 0 || event->modifiers() != Qt::NoModifier ||
        (active && active->menu() && step == (leftToRight ? 1 : -1)))
        return false;
    const QList<QAction*> titles = bar_->actions();
    const qsizetype count = titles.size();
    qsizetype index = titles.indexOf(menu->menuAction());
    // A menu whose title is not on the bar has no neighbours, so the key is left to the menu.
    if (index < 0)
        return false;
    // The next title that can open, round the end of the bar as Qt goes.
    for (qsizetype tried = 1; tried < count; ++tried) {
        // Adding count keeps the index from going negative: with 4 titles, a step back from 0
        // gives (0 - 1 + 4) % 4 = 3. The loop makes at most count - 1 tries, so it does not come
        // round to the open menu's own title.
        index = (index + step + count) % count;
        QAction* title = titles[index];
        if (title->isVisible() && title->isEnabled() && title->menu()) {
            // The key is reported as handled; otherwise the menu would act on it too.
            bar_->setActiveAction(title);
            return true;
        }
    }
    return false;
}

void TMenuBarFocus::MenuShown() {
    QWidget* focus = bar_->window()->focusWidget();
    // When one menu replaces another the bar already has the focus. Saving it then would overwrite
    // the widget to return to with the bar itself.
    if (!focus || focus == bar_)
        return;
    returnTo_ = focus;
    bar_->setFocus(Qt::MenuBarFocusReason);
}

// May be queued several times for one closing. The first call that gets past the checks clears
// returnTo_, and the later ones stop at once.
void TMenuBarFocus::ReturnFocusWhenClosed() {
    // A menu still open, or a title still chosen on the bar: the user is still in the menus.
    if (!returnTo_ || QApplication::activePopupWidget() || bar_->activeAction())
        return;
    // Taken over and cleared before the focus moves, so that anything setFocus() sets off finds
    // nothing left to return.
    QPointer<QWidget> target = returnTo_;
    returnTo_ = nullptr;
    // Qt may have given the focus back itself (a menu opened by Alt and its letter).
    if (bar_->window()->focusWidget() == bar_)
        target->setFocus(Qt::MenuBarFocusReason);
}

} // namespace kvarelon
