#pragma once

#include <QAccessibleInterface>
#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;

namespace kvarelon {

// What a screen reader reads of a menu title or a menu item, as Qt's own interface offers it,
// with the item's shortcut given where Orca looks for it: the key binding "mnemonic;path;
// accelerator" that GTK reports. Qt 6.4 reports the shortcut alone, which Orca takes for the
// path and never speaks.
class TMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // owner is the menu or the menu bar that shows the action.
    TMenuItemAccessible(QWidget* owner, QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<QWidget> owner_;
    QPointer<QAction> action_;
};

// The menu bar's interface to screen readers while the user walks its menus: every menu is
// named after its title, and the keyboard focus stays on the bar while a menu is open.
// Qt 6.4 gives the focus back to the window's focused widget whenever one open menu is replaced
// by the next (Left, Right) and tells screen readers so: Orca then says "Биор. push button"
// between two titles and drops the first item of the new menu. With the focus on the bar that
// hand-back tells nothing (the bar is never announced itself); once the menus are closed the
// focus goes back to where it was.
// Left and Right open the next menu with its title chosen and no item yet, as F10 opens the
// first: Qt chooses the first item at once, and Orca, told of the title and of the item in one
// breath, says only the item. So the title is heard, and Down goes on to the first item.
class TMenuBarFocus : public QObject {
    Q_OBJECT
public:
    explicit TMenuBarFocus(QMenuBar* bar);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MenuShown();
    // Left or Right in an open menu: opens the menu of the title before or after it; false when
    // the key is not one of these or belongs to the menu.
    bool StepToNextMenu(QMenu* menu, QKeyEvent* event);
    void ReturnFocusWhenClosed();

    QMenuBar* bar_;
    QPointer<QWidget> returnTo_;
};

} // namespace kvarelon
