#include "app/main_window.h"
#include "support/app_window.h"
#include "support/fake_toolkit.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace kvarelon {
namespace {

TEST(InitialPlacement, LimitedByTheScreenAndCentred) {
    struct Case {
        QSize Screen;
        TWindowPlacement Expected;
    };
    const Case cases[] = {
        {{1024, 768}, {112, 114, 800, 540}},
        {{800, 540}, {10, 20, 780, 500}},
        {{801, 581}, {10, 20, 781, 540}},
        {{1920, 1080}, {560, 270, 800, 540}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Screen.width() << "x" << c.Screen.height());
        const TWindowPlacement placement = InitialPlacement(c.Screen);
        EXPECT_EQ(placement.Width, c.Expected.Width);
        EXPECT_EQ(placement.Height, c.Expected.Height);
        EXPECT_EQ(placement.Left, c.Expected.Left);
        EXPECT_EQ(placement.Top, c.Expected.Top);
    }
}

TEST(FitCellsToWindow, OuterSizeGivesTheCells) {
    struct Case {
        QSize Outer;
        std::uint16_t Width;
        std::uint16_t Height;
    };
    const Case cases[] = {
        {{830, 553}, 20, 30},
        {{829, 552}, 19, 29},
        {{70, 73}, 1, 0},
        {{69, 72}, 0, 0},
        // Too low for a non-negative cell height: the previous height stays.
        {{830, 57}, 20, 7},
        {{0, 0}, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Outer.width() << "x" << c.Outer.height());
        TChartState state;
        state.CellWidth = 5;
        state.CellHeight = 7;
        FitCellsToWindow(state, c.Outer);
        EXPECT_EQ(state.CellWidth, c.Width);
        EXPECT_EQ(state.CellHeight, c.Height);
    }
}

class MainWindowTest : public testing::Test {
protected:
    TFakeToolkit toolkit;
    TChartState state;
};

TEST_F(MainWindowTest, FormCreateSetsTheDefaults) {
    toolkit.Screen = QSize(800, 540);
    toolkit.Today = QDate(2031, 5, 6);
    state.CellWidth = 1;
    state.FixedSize = false;
    state.Name1 = QStringLiteral("x");
    state.ChartMode = TChartMode::cmBiorhythm;
    state.PhysColor = 0;
    TfmBior window(state, toolkit);

    EXPECT_EQ(state.Year, 2031);
    EXPECT_EQ(window.OuterSize(), QSize(780, 500));
    EXPECT_EQ(window.pos(), QPoint(10, 20));
    EXPECT_EQ(state.CellWidth, 20);
    EXPECT_EQ(state.CellHeight, 30);
    EXPECT_TRUE(state.FixedSize);
    EXPECT_EQ(state.ChartMode, TChartMode::cmNone);
    EXPECT_EQ(state.PhysColor, Rgb(255, 128, 0));
    EXPECT_TRUE(state.Name1.isEmpty());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Кварелон"));
    EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("SaveFile"))->isEnabled());
    EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("SaveFileAs"))->isEnabled());
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("OpenFile"))->isEnabled());
}

TEST_F(MainWindowTest, MenuTreeAndPanel) {
    TfmBior window(state, toolkit);
    struct Item {
        const char* Menu;
        const char* Name;
        const char* Caption;
    };
    const Item items[] = {
        {"fileMenu", "OpenFile", "Открыть"},
        {"fileMenu", "SaveFileAs", "Сохранить как..."},
        {"fileMenu", "undo", "Отменить"},
        {"fileMenu", "redo", "Повторить"},
        {"fileMenu", "quit", "Выход"},
        {"computeMenu", "computeBiorhythm", "Расчет биоритмов"},
        {"computeMenu", "computeCompatibility", "Расчет совместимости"},
        {"computeMenu", "daysWindow", "Ритмы по дням…"},
        {"coloursMenu", "flagStickColor", "Ножка \"флажка\""},
        {"coloursMenu", "nameColor", "Имя и день рожд."},
        {"sizeMenu", "sizeToScreen", "По размеру экрана"},
        {"sizeMenu", "cells12x18", "клетка 12x18"},
        {"sizeMenu", "cells40x60", "клетка 40x60"},
        {"sizeMenu", "keepCurrentSize", "Оставить текущий"},
        {"outputMenu", "exportBmp", "в формат BMP"},
        {"outputMenu", "exportJpeg", "в формат JPEG"},
        {"aboutMenu", "pictureColoursHelp", "Цвета картинки"},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.Name);
        const QMenu* menu = window.findChild<QMenu*>(QString::fromLatin1(item.Menu));
        ASSERT_NE(menu, nullptr);
        const QAction* action = window.findChild<QAction*>(QString::fromLatin1(item.Name));
        ASSERT_NE(action, nullptr);
        // The visible text: the mnemonic's marker only underlines the letter after it.
        EXPECT_EQ(action->text().remove(QLatin1Char('&')), QString::fromUtf8(item.Caption));
        EXPECT_TRUE(menu->actions().contains(action));
    }
    const QStringList menuTitles = [&] {
        QStringList titles;
        for (const QAction* action : window.menuBar()->actions())
            titles << action->text().remove(QLatin1Char('&'));
        return titles;
    }();
    EXPECT_EQ(menuTitles,
              (QStringList{"Файл", "Вычисл", "Цвета", "Размер", "Вывод", "О программе"}));

    const auto* biorhythm = window.findChild<QPushButton*>(QStringLiteral("biorhythmButton"));
    const auto* compatibility =
        window.findChild<QPushButton*>(QStringLiteral("compatibilityButton"));
    const auto* label = window.findChild<QLabel*>(QStringLiteral("listStatus"));
    ASSERT_TRUE(biorhythm && compatibility && label);
    EXPECT_EQ(biorhythm->text(), QStringLiteral("Биор."));
    EXPECT_EQ(biorhythm->geometry(), QRect(8, 2, 65, 23));
    EXPECT_EQ(compatibility->text(), QStringLiteral("Совм."));
    EXPECT_EQ(compatibility->geometry(), QRect(78, 2, 65, 23));
    EXPECT_EQ(label->text(), QStringLiteral("список: не выбран."));
    // The label shows file paths, which must never be read as markup.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(MainWindowTest, ClientAreaIsTheOuterSizeLessTheClassicFrameAndMenu) {
    TfmBior window(state, toolkit);
    window.show();
    EXPECT_EQ(window.OuterSize(), QSize(800, 540));
    EXPECT_EQ(window.ClientSize(), QSize(784, 481));
}

// The keys of the table, which the desktop's key scheme must give or, where it has
// none, the program.
TEST_F(MainWindowTest, CommandsHaveTheirStandardShortcuts) {
    TfmBior window(state, toolkit);
    const struct {
        const char* Item;
        QKeySequence::StandardKey Standard;
        const char* Key;
    } cases[] = {
        {"OpenFile", QKeySequence::Open, "Ctrl+O"},
        {"SaveFile", QKeySequence::Save, "Ctrl+S"},
        {"SaveFileAs", QKeySequence::SaveAs, "Ctrl+Shift+S"},
        {"printPicture", QKeySequence::Print, "Ctrl+P"},
        {"quit", QKeySequence::Quit, "Ctrl+Q"},
        {"undo", QKeySequence::Undo, "Ctrl+Z"},
        {"redo", QKeySequence::Redo, "Ctrl+Shift+Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        const auto* action = window.findChild<QAction*>(QString::fromLatin1(c.Item));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->shortcuts().contains(QKeySequence(QString::fromLatin1(c.Key))));
        const QList<QKeySequence> standard = QKeySequence::keyBindings(c.Standard);
        if (!standard.isEmpty()) {
            EXPECT_EQ(action->shortcuts(), standard);
        }
    }
}

// Alt and the underlined letter reach each title of the bar and each item of an open menu, so
// no two in one place may share a letter.
TEST_F(MainWindowTest, EveryTitleAndItemHasItsOwnMnemonic) {
    TfmBior window(state, toolkit);
    const auto checkUnique = [](const QString& where, const QList<QAction*>& actions) {
        QList<QKeySequence> seen;
        for (const QAction* action : actions) {
            if (action->isSeparator())
                continue;
            SCOPED_TRACE(testing::Message()
                         << where.toStdString() << ": " << action->text().toStdString());
            const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
            EXPECT_FALSE(mnemonic.isEmpty());
            EXPECT_FALSE(seen.contains(mnemonic));
            seen << mnemonic;
        }
    };
    const QList<QAction*> titles = window.menuBar()->actions();
    ASSERT_EQ(titles.size(), 6);
    checkUnique(QStringLiteral("menu bar"), titles);
    for (const QAction* title : titles)
        checkUnique(title->text(), title->menu()->actions());
}

TEST_F(MainWindowTest, F10OpensTheFirstMenu) {
    TfmBior window(state, toolkit);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto* file = window.findChild<QMenu*>(QStringLiteral("fileMenu"));
    ASSERT_FALSE(file->isVisible());
    QTest::keyClick(&window, Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
}

// A desktop font taller than the classic bar gets a taller bar, and the chart area takes what
// is left: the cells fit the chart area as they fit that of a classic window, whose outer size
// is the chart area plus its 16 x 39 frame and 20-pixel bar.
TEST_F(MainWindowTest, MenuBarFollowsItsFontAndTheChartTakesTheRest) {
    for (const int fontPixels : {0, 30}) {
        SCOPED_TRACE(fontPixels);
        TfmBior window(state, toolkit);
        QMenuBar* bar = window.menuBar();
        if (fontPixels > 0) {
            QFont font = bar->font();
            font.setPixelSize(fontPixels);
            bar->setFont(font);
        }
        window.show();
        SetOuterSize(window, QSize(830, 553));
        QApplication::processEvents();
        ASSERT_EQ(window.OuterSize(), QSize(830, 553));

        const int barHeight = fontPixels > 0 ? bar->height() : 20;
        EXPECT_EQ(bar->height(), barHeight);
        EXPECT_GE(bar->height(), QFontMetrics(bar->font()).height());
        EXPECT_EQ(window.ClientSize(), QSize(814, 553 - 39 - barHeight));
        const auto* extension = bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        EXPECT_TRUE(extension == nullptr || !extension->isVisible()) << "titles cut off";

        window.findChild<QAction*>(QStringLiteral("sizeToWindow"))->trigger();
        const QSize client = window.ClientSize();
        EXPECT_EQ(state.CellWidth, (client.width() + 16 - 30) / 40);
        EXPECT_EQ(state.CellHeight, (client.height() + 59 - 73) / 16);
    }
}

TEST_F(MainWindowTest, ResizeRefitsCellsOnlyWhenNotFixed) {
    TfmBior window(state, toolkit);
    SetOuterSize(window, QSize(830, 553));
    window.FormResize();
    EXPECT_EQ(state.CellWidth, 20); // fixed: unchanged
    state.FixedSize = false;
    SetOuterSize(window, QSize(829, 552));
    window.FormResize();
    EXPECT_EQ(state.CellWidth, 19);
    EXPECT_EQ(state.CellHeight, 29);
}

// The window's icon offers the design at 16, 32 and 64 pixels, the sizes a window system asks
// for; the pixels checked were worked out from the design's geometry: outside the rounded
// square it is clear, just inside its left border white, and where the three waves start (x 6,
// y 32 on the 64-pixel grid) the last one drawn, the intellectual rhythm's green, covers it.
TEST_F(MainWindowTest, WindowIconHasTheDesignAtTheWindowSystemsSizes) {
    TfmBior window(state, toolkit);
    const QIcon icon = window.windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {64, 64}}));
    struct Case {
        int Size;
        QPoint Pixel;
        QColor Expected;
    };
    const Case cases[] = {
        {32, {0, 0}, QColor(0, 0, 0, 0)}, {32, {2, 4}, QColor(255, 255, 255)},
        {64, {0, 0}, QColor(0, 0, 0, 0)}, {64, {5, 8}, QColor(255, 255, 255)},
        {64, {6, 32}, QColor(0, 187, 0)}, {16, {0, 15}, QColor(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Size << " at " << c.Pixel.x() << "," << c.Pixel.y());
        const QImage image = icon.pixmap(QSize(c.Size, c.Size)).toImage();
        ASSERT_EQ(image.size(), QSize(c.Size, c.Size));
        EXPECT_EQ(image.pixelColor(c.Pixel).rgba(), c.Expected.rgba());
    }
    // A size between them is scaled down from the next larger design, not painted blank.
    const QImage scaled = icon.pixmap(QSize(48, 48)).toImage();
    ASSERT_EQ(scaled.size(), QSize(48, 48));
    EXPECT_EQ(scaled.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(scaled.pixelColor(4, 6).rgba(), QColor(255, 255, 255).rgba());
}

// The program's style reads the menu bar's overflow icon late; a window too narrow for the
// titles shows the overflow button with the icon of Qt's own style, and the bar draws as that
// style draws it.
TEST_F(MainWindowTest, MenuBarOverflowButtonKeepsTheStylesIcon) {
    const QString styleName = QApplication::style()->name();
    UseLazyMenuBarIcons();
    TfmBior window(state, toolkit);
    window.resize(120, 300);
    window.show();
    QMenuBar* bar = window.menuBar();
    auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(overflow->isVisible());
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(styleName));
    ASSERT_NE(plain, nullptr);
    const QImage expected =
        plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16).toImage();
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(overflow->icon().pixmap(16).toImage(), expected);
    const QImage lazy = bar->grab().toImage();
    QApplication::setStyle(QStyleFactory::create(styleName));
    EXPECT_EQ(bar->grab().toImage(), lazy);
}

TEST_F(MainWindowTest, ExitClosesTheWindow) {
    TfmBior window(state, toolkit);
    window.show();
    ASSERT_TRUE(window.isVisible());
    window.findChild<QAction*>(QStringLiteral("quit"))->trigger();
    EXPECT_FALSE(window.isVisible());
}

// The window's title names the open list file and carries the desktop's mark while the list
// is unsaved; the title the window system shows is the one to read.
TEST(WindowTitle, NamesTheListFileAndMarksItWhileUnsaved) {
    QTemporaryDir folder;
    const auto write = [&folder](const char* name) {
        const QString path = folder.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("05.03.1980\xe3, 10\xf7. A\r\n");
        return path;
    };
    TAppWindow app;
    app.window.show();
    const auto shown = [&app] { return app.window.windowHandle()->title(); };
    EXPECT_EQ(shown(), QStringLiteral("Кварелон"));
    // A list without a file keeps the title as it is.
    app.AddThroughTheDialog("07", "Ива");
    EXPECT_EQ(shown(), QStringLiteral("Кварелон"));

    app.AnswerPrompt(false);
    app.Open(write("family.brm"));
    EXPECT_EQ(shown(), QStringLiteral("family.brm* — Кварелон"));
    app.Trigger("SaveFile");
    EXPECT_EQ(shown(), QStringLiteral("family.brm — Кварелон"));
    app.AddThroughTheDialog("07", "Ива");
    EXPECT_EQ(shown(), QStringLiteral("family.brm* — Кварелон"));
    EXPECT_TRUE(app.window.isWindowModified());
    app.Trigger("undo");
    EXPECT_EQ(shown(), QStringLiteral("family.brm — Кварелон"));

    // A name holding the mark's placeholder shows it as it is.
    app.Open(write("a[*]b.brm"));
    EXPECT_EQ(shown(), QStringLiteral("a[*]b.brm — Кварелон"));
    app.AddThroughTheDialog("07", "Ива");
    EXPECT_EQ(shown(), QStringLiteral("a[*]b.brm* — Кварелон"));
    app.Trigger("undo");

    // The open dialog cancelled: the list belongs to no file.
    app.toolkit.FileAnswers.push_back(std::nullopt);
    app.Trigger("OpenFile");
    EXPECT_EQ(shown(), QStringLiteral("Кварелон"));
    EXPECT_FALSE(app.window.isWindowModified());
}

} // namespace
} // namespace kvarelon
