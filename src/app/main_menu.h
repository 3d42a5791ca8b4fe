#pragma once

#include "state/palette.h"

#include <utility>
#include <vector>

class QAction;

namespace kvarelon {

class TDaysWindowCommand;
class TExportCommands;
class TFamilyCommand;
class TFileCommands;
class TfmBior;

// Whose commands the menu's items run: the window's own (computing, colours, sizes, help) and
// those of the command objects it holds.
struct TMainMenuTargets {
    TfmBior& Window;
    TFileCommands& Files;
    TExportCommands& Exports;
    TFamilyCommand& Family;
    TDaysWindowCommand& Days;
};

// The items the window keeps an eye on once the menu is built.
struct TMainMenuItems {
    QAction* SaveFile = nullptr;
    QAction* SaveFileAs = nullptr;
    QAction* FamilyDays = nullptr;                           // while a list file is open
    QAction* DaysWindow = nullptr;                           // while a chart is drawn
    std::vector<std::pair<TPalette, QAction*>> PaletteItems; // in the order of the menu
    std::vector<QAction*> PictureItems; // the "Вывод" commands that need a chart
};

// Builds the main window's menu bar from its tables of rows: "Файл", "Вычисл", "Цвета",
// "Размер", "Вывод", "О программе", and F10 for the first menu.
TMainMenuItems BuildMainMenu(const TMainMenuTargets& targets);

} // namespace kvarelon
