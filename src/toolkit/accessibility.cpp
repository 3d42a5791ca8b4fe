/*
 * Supplies Qt's accessibility layer with the program's own interfaces through one factory
 * function, chosen by class name. A null result hands the question back to Qt, which tries its
 * other factories and then the base class.
 */
#include "toolkit/accessibility.h"

#include "toolkit/accessible_combo_box.h"
#include "toolkit/accessible_line_edit.h"
#include "toolkit/accessible_menus.h"
#include "toolkit/sentence_table_view.h"
#include "toolkit/spoken_list.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace kvarelon {

namespace {

// The menu or the menu bar that shows an action, or none.
QWidget* MenuOwner(QAction* action) {
    // An action shown in several menus is reported under the first one listed.
    for (QObject* owner : action->associatedObjects()) {
        if (qobject_cast<QMenu*>(owner) || qobject_cast<QMenuBar*>(owner))
            return static_cast<QWidget*>(owner);
    }
    return nullptr;
}

// Qt asks for each class of an object in turn, the most derived first.
QAccessibleInterface* ProgramInterface(const QString& className, QObject* object) {
    // The names must match the meta-object's, namespace included; after a rename the branch would
    // silently stop matching.
    if (className == QLatin1String("kvarelon::TSpokenList"))
        return new TSpokenItemsAccessible(static_cast<TSpokenList*>(object), QAccessible::List);
    if (className == QLatin1String("kvarelon::TSentenceTableView")) {
        return new TSpokenItemsAccessible(static_cast<TSentenceTableView*>(object),
                                          QAccessible::Table);
    }
    if (className == QLatin1String("QComboBox"))
        return new TComboBoxAccessible(static_cast<QComboBox*>(object));
    if (className == QLatin1String("QLineEdit"))
        return new TLineEditAccessible(static_cast<QLineEdit*>(object));
    if (className == QLatin1String("QAction")) {
        auto* action = static_cast<QAction*>(object);
        // An action outside any menu falls through to null.
        if (QWidget* owner = MenuOwner(action))
            return new TMenuItemAccessible(owner, action);
    }
    return nullptr;
}

} // namespace

void InstallAccessibleInterfaces() {
    // Qt caches interfaces per object, so install this before any is requested.
    QAccessible::installFactory(&ProgramInterface);
}

} // namespace kvarelon
