#pragma once

namespace kvarelon {

// Offers the program's own interfaces to screen readers in place of Qt's: for every one-line
// field (TLineEditAccessible), every drop-down list (TComboBoxAccessible), every action
// shown in a menu or a menu bar (TMenuItemAccessible), and the item by item walks of a spoken
// list and of a table read row by row (TSpokenItemsAccessible). Called once, before the first
// window is made.
void InstallAccessibleInterfaces();

} // namespace kvarelon
