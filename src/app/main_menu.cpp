// The main window's menu bar and bottom panel.

#include "app/main_window.h"

#include "platform/export_formats.h"
#include "state/palette.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenuBar>

#include <span>
#include <vector>

namespace kvarelon {

namespace {

// One command of a menu: its object name, its caption with the mnemonic, and what it does.
struct TMenuRow {
    const char* Name;
    const char* Caption;
    void (TfmBior::*Handler)();
};

// Every title and item has a mnemonic (Alt and the underlined letter), unique in its menu.
constexpr TMenuRow FileRows[] = {
    {"OpenFile", "&Открыть", &TfmBior::OpenFileClick},
    {"SaveFile", "&Сохранить", &TfmBior::SaveFileClick},
    {"SaveFileAs", "Сохранить &как...", &TfmBior::SaveFileAsClick},
    {"quit", "&Выход", &TfmBior::QuitClick},
};

constexpr TMenuRow ComputeRows[] = {
    {"computeBiorhythm", "Расчет &биоритмов", &TfmBior::ComputeBiorhythmClick},
    {"computeCompatibility", "Расчет &совместимости", &TfmBior::ComputeCompatibilityClick},
};

// Below the palettes.
constexpr TMenuRow ColourRows[] = {
    {"tableColor", "Таблица &года", &TfmBior::PickTableColor},
    {"backColor", "О&кружающий фон", &TfmBior::PickBackColor},
    {"gridColor", "&Сетка таблицы", &TfmBior::PickGridColor},
    {"flagStickColor", "&Ножка \"флажка\"", &TfmBior::PickFlagStickColor},
    {"labelColor", "&Подписи месяцев", &TfmBior::PickLabelColor},
    {"nameColor", "Имя и &день рожд.", &TfmBior::PickNameColor},
    {"physColor", "&Физич. биоритм", &TfmBior::PickPhysColor},
    {"emoColor", "&Эмоц. биоритм", &TfmBior::PickEmoColor},
    {"intelColor", "&Интел. биоритм", &TfmBior::PickIntelColor},
};

constexpr TMenuRow WholeSizeRows[] = {
    {"sizeToWindow", "По размеру &окна", &TfmBior::SizeToWindow},
    {"sizeToScreen", "По размеру &экрана", &TfmBior::SizeToScreen},
};

// The cell presets, in the order of TfmBior::CellPresetClick's index. They differ only in
// their digits: each has one of its height's digits.
constexpr TMenuRow PresetRows[] = {
    {"cells12x18", "клетка 12x1&8", nullptr}, {"cells14x21", "клетка 14x2&1", nullptr},
    {"cells16x24", "клетка 16x2&4", nullptr}, {"cells18x27", "клетка 18x2&7", nullptr},
    {"cells20x30", "клетка 20x&30", nullptr}, {"cells24x36", "клетка 24x3&6", nullptr},
    {"cells30x45", "клетка 30x4&5", nullptr}, {"cells40x60", "клетка 40x6&0", nullptr},
};

// The picture files, whose captions come from the export formats.
struct TPictureFileRow {
    const char* Name;
    TExportFormat Format;
    void (TfmBior::*Handler)();
};

constexpr TPictureFileRow PictureFileRows[] = {
    {"exportBmp", TExportFormat::Bmp, &TfmBior::ExportBmp},
    {"exportJpeg", TExportFormat::Jpeg, &TfmBior::ExportJpeg},
    {"exportPdf", TExportFormat::Pdf, &TfmBior::ExportPdf},
};

// After the picture files.
constexpr TMenuRow PageRows[] = {
    {"printPicture", "&Печать...", &TfmBior::PrintPicture},
    {"exportCalendar", "&Критические дни в календарь (ICS)...", &TfmBior::ExportCalendar},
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

QAction* AddItem(TfmBior& window, QMenu* menu, const TMenuRow& row) {
    QAction* item = menu->addAction(QString::fromUtf8(row.Caption));
    item->setObjectName(QString::fromLatin1(row.Name));
    if (row.Handler)
        QObject::connect(item, &QAction::triggered, &window, row.Handler);
    return item;
}

std::vector<QAction*> AddItems(TfmBior& window, QMenu* menu, std::span<const TMenuRow> rows) {
    std::vector<QAction*> items;
    for (const TMenuRow& row : rows)
        items.push_back(AddItem(window, menu, row));
    return items;
}

} // namespace

void TfmBior::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));
    bar->setMinimumHeight(ClassicMenuBarHeight);

    BuildFileMenu(AddMenu(bar, "fileMenu", QStringLiteral("&Файл")));
    AddItems(*this, AddMenu(bar, "computeMenu", QStringLiteral("Вы&числ")), ComputeRows);
    BuildColoursMenu(AddMenu(bar, "coloursMenu", QStringLiteral("&Цвета")));
    BuildSizeMenu(AddMenu(bar, "sizeMenu", QStringLiteral("&Размер")));
    BuildOutputMenu(AddMenu(bar, "outputMenu", QStringLiteral("&Вывод")));
    BuildAboutMenu(AddMenu(bar, "aboutMenu", QStringLiteral("&О программе")));

    // F10 opens the first menu, as on GNOME; the arrows and Escape go on from there.
    auto* firstMenu = new QAction(this);
    firstMenu->setObjectName(QStringLiteral("OpenFirstMenu"));
    firstMenu->setShortcut(QKeySequence(Qt::Key_F10));
    connect(firstMenu, &QAction::triggered, this,
            [bar] { bar->setActiveAction(bar->actions().constFirst()); });
    addAction(firstMenu);
}

void TfmBior::BuildFileMenu(QMenu* file) {
    const std::vector<QAction*> items = AddItems(*this, file, FileRows);
    SetStandardShortcut(items[0], QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
    saveFile_ = items[1];
    SetStandardShortcut(saveFile_, QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S));
    saveFileAs_ = items[2];
    SetStandardShortcut(saveFileAs_, QKeySequence::SaveAs,
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    SetStandardShortcut(items[3], QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void TfmBior::BuildColoursMenu(QMenu* colours) {
    // One item per palette; the mark stays on a palette only while all of its colours are in
    // force.
    auto* palettes = new QActionGroup(this);
    palettes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const TPaletteEntry& entry : Palettes()) {
        QAction* item = colours->addAction(entry.Caption);
        item->setObjectName(QString::fromLatin1(entry.ItemName));
        const TPalette palette = entry.Id;
        connect(item, &QAction::triggered, this, [this, palette] { PaletteClick(palette); });
        item->setCheckable(true);
        palettes->addAction(item);
        paletteItems_.emplace_back(palette, item);
    }
    AddItems(*this, colours, ColourRows);
}

void TfmBior::BuildSizeMenu(QMenu* size) {
    size->setToolTip(QStringLiteral("Изменение размера картинки"));
    size->setStatusTip(QStringLiteral("Изменение размера картинки"));
    size->setToolTipsVisible(true);
    // The size command last chosen carries the mark; at start the cells are 20 x 30.
    auto* sizes = new QActionGroup(this);
    for (QAction* item : AddItems(*this, size, WholeSizeRows))
        sizes->addAction(item);
    const std::vector<QAction*> presets = AddItems(*this, size, PresetRows);
    for (int i = 0; i < static_cast<int>(presets.size()); ++i) {
        connect(presets[i], &QAction::triggered, this, [this, i] { CellPresetClick(i); });
        sizes->addAction(presets[i]);
    }
    QAction* keep =
        AddItem(*this, size, {"keepCurrentSize", "Оставить &текущий", &TfmBior::KeepCurrentSize});
    sizes->addAction(keep);
    for (QAction* item : sizes->actions())
        item->setCheckable(true);
    size->findChild<QAction*>(QStringLiteral("cells20x30"))->setChecked(true);
    keep->setToolTip(QStringLiteral("Размер картинки не будет зависеть от размеров окна"));
    keep->setStatusTip(keep->toolTip());
}

void TfmBior::BuildOutputMenu(QMenu* output) {
    pictureItems_.clear();
    for (const TPictureFileRow& row : PictureFileRows) {
        QAction* item = output->addAction(ExportCaption(row.Format));
        item->setObjectName(QString::fromLatin1(row.Name));
        connect(item, &QAction::triggered, this, row.Handler);
        pictureItems_.push_back(item);
    }
    const std::vector<QAction*> pages = AddItems(*this, output, PageRows);
    pictureItems_.insert(pictureItems_.end(), pages.begin(), pages.end());
    SetStandardShortcut(pages[0], QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P));
    familyDays_ = AddItem(*this, output,
                          {"familyDays", "Критические дни &списка…", &TfmBior::FamilyDaysClick});
    familyDays_->setEnabled(false);
}

void TfmBior::BuildAboutMenu(QMenu* about) {
    AddItem(*this, about, {"about", "&О программе", &TfmBior::ShowAbout});
    for (const THelpRow& row : HelpRows) {
        QAction* item = about->addAction(QString::fromUtf8(row.Caption));
        item->setObjectName(QString::fromLatin1(row.Name));
        const THelpTopic topic = row.Topic;
        connect(item, &QAction::triggered, this, [this, topic] { ShowHelp(topic); });
        if (topic == THelpTopic::Theory)
            item->setShortcut(QKeySequence::HelpContents);
    }
}

} // namespace kvarelon
