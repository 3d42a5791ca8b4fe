// The main window's menu bar: each menu a table of rows.

#include "app/main_menu.h"

#include "app/days_window_command.h"
#include "app/export_commands.h"
#include "app/family_command.h"
#include "app/file_commands.h"
#include "app/main_window.h"
#include "dialogs/help_texts.h"
#include "platform/export_formats.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenuBar>
#include <QUndoStack>

#include <span>
#include <type_traits>

namespace kvarelon {

namespace {

// One command of a menu: its object name, its caption with the mnemonic, and what it does on
// the object that runs it.
template <typename TTarget> struct TMenuRow {
    const char* Name;
    const char* Caption;
    void (TTarget::*Handler)();
};

// Every title and item has a mnemonic (Alt and the underlined letter), unique in its menu.
// "Недавние списки" follows "Открыть"; the edits of the list and "Выход" come after the files,
// each group apart.
constexpr TMenuRow<TFileCommands> FileRows[] = {
    {"OpenFile", "&Открыть", &TFileCommands::OpenFileClick},
    {"SaveFile", "&Сохранить", &TFileCommands::SaveFileClick},
    {"SaveFileAs", "Сохранить &как...", &TFileCommands::SaveFileAsClick},
};

// Their captions grow by the name of the edit they would undo or redo.
constexpr TMenuRow<TFileCommands> EditRows[] = {
    {"undo", "От&менить", &TFileCommands::UndoClick},
    {"redo", "&Повторить", &TFileCommands::RedoClick},
};

constexpr TMenuRow<TFileCommands> QuitRows[] = {
    {"quit", "&Выход", &TFileCommands::QuitClick},
};

constexpr TMenuRow<TfmBior> ComputeRows[] = {
    {"computeBiorhythm", "Расчет &биоритмов", &TfmBior::ComputeBiorhythmClick},
    {"computeCompatibility", "Расчет &совместимости", &TfmBior::ComputeCompatibilityClick},
};

// After the two charts: the person of the chart day by day.
constexpr TMenuRow<TDaysWindowCommand> DaysRows[] = {
    {"daysWindow", "Ритмы по &дням…", &TDaysWindowCommand::DaysWindowClick},
};

// The colour pickers, below the palettes: each picks the colour of one element.
struct TColourRow {
    const char* Name;
    const char* Caption;
    TColor TChartColours::*Field;
};

constexpr TColourRow ColourRows[] = {
    {"tableColor", "Таблица &года", &TChartColours::TableColor},
    {"backColor", "О&кружающий фон", &TChartColours::BackColor},
    {"gridColor", "&Сетка таблицы", &TChartColours::GridColor},
    {"flagStickColor", "&Ножка \"флажка\"", &TChartColours::FlagStickColor},
    {"labelColor", "&Подписи месяцев", &TChartColours::LabelColor},
    {"nameColor", "Имя и &день рожд.", &TChartColours::NameColor},
    {"physColor", "&Физич. биоритм", &TChartColours::PhysColor},
    {"emoColor", "&Эмоц. биоритм", &TChartColours::EmoColor},
    {"intelColor", "&Интел. биоритм", &TChartColours::IntelColor},
};

constexpr TMenuRow<TfmBior> WholeSizeRows[] = {
    {"sizeToWindow", "По размеру &окна", &TfmBior::SizeToWindow},
    {"sizeToScreen", "По размеру &экрана", &TfmBior::SizeToScreen},
};

// The cell presets, in the order of TfmBior::CellPresetClick's index. They differ only in
// their digits: each has one of its height's digits.
constexpr TMenuRow<TfmBior> PresetRows[] = {
    {"cells12x18", "клетка 12x1&8", nullptr}, {"cells14x21", "клетка 14x2&1", nullptr},
    {"cells16x24", "клетка 16x2&4", nullptr}, {"cells18x27", "клетка 18x2&7", nullptr},
    {"cells20x30", "клетка 20x&30", nullptr}, {"cells24x36", "клетка 24x3&6", nullptr},
    {"cells30x45", "клетка 30x4&5", nullptr}, {"cells40x60", "клетка 40x6&0", nullptr},
};

// The picture files, whose captions come from the export formats.
struct TPictureFileRow {
    const char* Name;
    TExportFormat Format;
};

constexpr TPictureFileRow PictureFileRows[] = {
    {"exportBmp", TExportFormat::Bmp},
    {"exportJpeg", TExportFormat::Jpeg},
    {"exportPdf", TExportFormat::Pdf},
};

// After the picture files.
constexpr TMenuRow<TExportCommands> PageRows[] = {
    {"printPicture", "&Печать...", &TExportCommands::PrintPicture},
    {"exportCalendar", "&Критические дни в календарь (ICS)...", &TExportCommands::ExportCalendar},
};

// The help topics after "О программе" itself, each shown in the help window.
struct THelpRow {
    const char* Name;
    const char* Caption;
    THelpTopic Topic;
};

constexpr THelpRow HelpRows[] = {
    {"theoryHelp", "&Теория", THelpTopic::Theory},
    {"pictureSizeHelp", "&Размер картинки", THelpTopic::PictureSize},
    {"pictureColoursHelp", "&Цвета картинки", THelpTopic::PictureColours},
};

// The command's standard keys as the desktop's key scheme gives them; where the scheme has
// none for it (the plain X11 scheme knows no "Save As"), the key GNOME and KDE use.
void SetStandardShortcut(QAction* item, QKeySequence::StandardKey key,
                         const QKeySequence& otherwise) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty())
        keys << otherwise;
    item->setShortcuts(keys);
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& title) {
    QMenu* menu = bar->addMenu(title);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* AddItem(QMenu* menu, const char* name, const char* caption) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// The items of rows, each running its handler on target; the window is the connections'
// context, as every command object lives as long as it.
template <typename TTarget>
std::vector<QAction*> AddItems(TfmBior& window, TTarget& target, QMenu* menu,
                               std::type_identity_t<std::span<const TMenuRow<TTarget>>> rows) {
    std::vector<QAction*> items;
    for (const TMenuRow<TTarget>& row : rows) {
        QAction* item = AddItem(menu, row.Name, row.Caption);
        if (row.Handler) {
            QObject::connect(item, &QAction::triggered, &window,
                             [&target, handler = row.Handler] { (target.*handler)(); });
        }
        items.push_back(item);
    }
    return items;
}

// The item's text: its caption and, while the stack has an edit to undo (or redo), the edit's
// name; it is enabled while there is one.
void FollowUndoStack(QAction* item, const QUndoStack& stack, bool redo) {
    const QString caption = item->text();
    const auto follow = [item, &stack, caption, redo] {
        QString edit = redo ? stack.redoText() : stack.undoText();
        // A name is plain text: an ampersand in it underlines nothing.
        edit.replace(QLatin1Char('&'), QStringLiteral("&&"));
        item->setText(edit.isEmpty() ? caption : caption + QLatin1Char(' ') + edit);
        item->setEnabled(redo ? stack.canRedo() : stack.canUndo());
    };
    QObject::connect(&stack, redo ? &QUndoStack::redoTextChanged : &QUndoStack::undoTextChanged,
                     item, follow);
    QObject::connect(&stack, redo ? &QUndoStack::canRedoChanged : &QUndoStack::canUndoChanged, item,
                     follow);
    follow();
}

// The widest a recent file's path is shown, in pixels: the middle of a longer one is left out.
constexpr int WidestRecentPath = 480;

// "Недавние списки": the recent list files, newest first, numbered 1 to 10 (the number is the
// mnemonic); a file that is no longer there is shown but cannot be chosen. The menu is made
// anew whenever "Файл" opens, since a file may have gone or another run added one.
void FillRecentLists(QMenu* recent, TFileCommands& files, TfmBior& window) {
    recent->clear();
    const QStringList paths = files.RecentListFiles();
    const QFontMetrics metrics(recent->font());
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        QString shown =
            metrics.elidedText(QDir::toNativeSeparators(path), Qt::ElideMiddle, WidestRecentPath);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString number =
            i < 9 ? QLatin1Char('&') + QString::number(i + 1) : QStringLiteral("1&0");
        QAction* item = recent->addAction(number + QLatin1Char(' ') + shown);
        item->setObjectName(QStringLiteral("recentList%1").arg(i + 1));
        item->setEnabled(QFileInfo(path).isFile());
        QObject::connect(item, &QAction::triggered, &window,
                         [&files, path] { files.OpenListFile(path); });
    }
    recent->menuAction()->setEnabled(!paths.isEmpty());
}

void BuildFileMenu(const TMainMenuTargets& targets, QMenu* file, TMainMenuItems& built) {
    TfmBior& window = targets.Window;
    const std::vector<QAction*> items = AddItems(window, targets.Files, file, FileRows);
    SetStandardShortcut(items[0], QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
    auto* recent = new QMenu(QStringLiteral("&Недавние списки"), file);
    recent->setObjectName(QStringLiteral("recentListsMenu"));
    recent->menuAction()->setObjectName(QStringLiteral("recentLists"));
    file->insertMenu(items[1], recent);
    TFileCommands& files = targets.Files;
    QObject::connect(file, &QMenu::aboutToShow, &window,
                     [recent, &files, &window] { FillRecentLists(recent, files, window); });
    FillRecentLists(recent, files, window);
    built.SaveFile = items[1];
    SetStandardShortcut(built.SaveFile, QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S));
    built.SaveFileAs = items[2];
    SetStandardShortcut(built.SaveFileAs, QKeySequence::SaveAs,
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));

    file->addSeparator();
    const std::vector<QAction*> edits = AddItems(window, targets.Files, file, EditRows);
    // Ctrl+Z and Ctrl+Shift+Z: every key scheme of the desktops has them.
    edits[0]->setShortcuts(QKeySequence::Undo);
    edits[1]->setShortcuts(QKeySequence::Redo);
    QUndoStack& stack = window.ListDocument().UndoStack();
    FollowUndoStack(edits[0], stack, false);
    FollowUndoStack(edits[1], stack, true);

    file->addSeparator();
    QAction* quit = AddItems(window, targets.Files, file, QuitRows).front();
    SetStandardShortcut(quit, QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void BuildComputeMenu(const TMainMenuTargets& targets, QMenu* compute, TMainMenuItems& built) {
    AddItems(targets.Window, targets.Window, compute, ComputeRows);
    built.DaysWindow = AddItems(targets.Window, targets.Days, compute, DaysRows).front();
    // No standard key of any desktop's scheme, nor another command's.
    built.DaysWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
}

void BuildColoursMenu(TfmBior& window, QMenu* colours, TMainMenuItems& built) {
    // One item per palette; the mark stays on a palette only while all of its colours are in
    // force.
    auto* palettes = new QActionGroup(&window);
    palettes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const TPaletteEntry& entry : Palettes()) {
        QAction* item = colours->addAction(entry.Caption);
        item->setObjectName(QString::fromLatin1(entry.ItemName));
        const TPalette palette = entry.Id;
        QObject::connect(item, &QAction::triggered, &window,
                         [&window, palette] { window.PaletteClick(palette); });
        item->setCheckable(true);
        palettes->addAction(item);
        built.PaletteItems.emplace_back(palette, item);
    }
    for (const TColourRow& row : ColourRows) {
        QAction* item = AddItem(colours, row.Name, row.Caption);
        QObject::connect(item, &QAction::triggered, &window,
                         [&window, field = row.Field] { window.PickColor(field); });
    }
}

void BuildSizeMenu(TfmBior& window, QMenu* size) {
    size->setToolTip(QStringLiteral("Изменение размера картинки"));
    size->setStatusTip(QStringLiteral("Изменение размера картинки"));
    size->setToolTipsVisible(true);
    // The size command last chosen carries the mark; at start the cells are 20 x 30.
    auto* sizes = new QActionGroup(&window);
    for (QAction* item : AddItems(window, window, size, WholeSizeRows))
        sizes->addAction(item);
    const std::vector<QAction*> presets = AddItems(window, window, size, PresetRows);
    for (int i = 0; i < static_cast<int>(presets.size()); ++i) {
        QObject::connect(presets[i], &QAction::triggered, &window,
                         [&window, i] { window.CellPresetClick(i); });
        sizes->addAction(presets[i]);
    }
    const TMenuRow<TfmBior> keepRow[] = {
        {"keepCurrentSize", "Оставить &текущий", &TfmBior::KeepCurrentSize}};
    QAction* keep = AddItems(window, window, size, keepRow).front();
    sizes->addAction(keep);
    for (QAction* item : sizes->actions())
        item->setCheckable(true);
    size->findChild<QAction*>(QStringLiteral("cells20x30"))->setChecked(true);
    keep->setToolTip(QStringLiteral("Размер картинки не будет зависеть от размеров окна"));
    keep->setStatusTip(keep->toolTip());
}

void BuildOutputMenu(const TMainMenuTargets& targets, QMenu* output, TMainMenuItems& built) {
    TExportCommands& exports = targets.Exports;
    for (const TPictureFileRow& row : PictureFileRows) {
        QAction* item = output->addAction(ExportCaption(row.Format));
        item->setObjectName(QString::fromLatin1(row.Name));
        QObject::connect(item, &QAction::triggered, &targets.Window,
                         [&exports, format = row.Format] { exports.ExportPicture(format); });
        built.PictureItems.push_back(item);
    }
    const std::vector<QAction*> pages = AddItems(targets.Window, exports, output, PageRows);
    built.PictureItems.insert(built.PictureItems.end(), pages.begin(), pages.end());
    SetStandardShortcut(pages[0], QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P));
    const TMenuRow<TFamilyCommand> familyRow[] = {
        {"familyDays", "Критические дни &списка…", &TFamilyCommand::FamilyDaysClick}};
    built.FamilyDays = AddItems(targets.Window, targets.Family, output, familyRow).front();
    built.FamilyDays->setEnabled(false);
}

void BuildAboutMenu(TfmBior& window, QMenu* about) {
    const TMenuRow<TfmBior> aboutRow[] = {{"about", "&О программе", &TfmBior::ShowAbout}};
    AddItems(window, window, about, aboutRow);
    for (const THelpRow& row : HelpRows) {
        QAction* item = AddItem(about, row.Name, row.Caption);
        const THelpTopic topic = row.Topic;
        QObject::connect(item, &QAction::triggered, &window,
                         [&window, topic] { window.ShowHelp(topic); });
        if (topic == THelpTopic::Theory)
            item->setShortcut(QKeySequence::HelpContents);
    }
}

} // namespace

TMainMenuItems BuildMainMenu(const TMainMenuTargets& targets) {
    TfmBior& window = targets.Window;
    QMenuBar* bar = window.menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));
    bar->setMinimumHeight(TfmBior::ClassicMenuBarHeight);

    TMainMenuItems built;
    BuildFileMenu(targets, AddMenu(bar, "fileMenu", QStringLiteral("&Файл")), built);
    BuildComputeMenu(targets, AddMenu(bar, "computeMenu", QStringLiteral("Вы&числ")), built);
    BuildColoursMenu(window, AddMenu(bar, "coloursMenu", QStringLiteral("&Цвета")), built);
    BuildSizeMenu(window, AddMenu(bar, "sizeMenu", QStringLiteral("&Размер")));
    BuildOutputMenu(targets, AddMenu(bar, "outputMenu", QStringLiteral("&Вывод")), built);
    BuildAboutMenu(window, AddMenu(bar, "aboutMenu", QStringLiteral("&О программе")));

    // F10 opens the first menu, as on GNOME; the arrows and Escape go on from there.
    auto* firstMenu = new QAction(&window);
    firstMenu->setObjectName(QStringLiteral("OpenFirstMenu"));
    firstMenu->setShortcut(QKeySequence(Qt::Key_F10));
    QObject::connect(firstMenu, &QAction::triggered, &window,
                     [bar] { bar->setActiveAction(bar->actions().constFirst()); });
    window.addAction(firstMenu);
    return built;
}

} // namespace kvarelon
