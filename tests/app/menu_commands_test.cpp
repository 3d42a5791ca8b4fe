/*
 * Checks what the main window's menu commands do to the chart state, the window's geometry, the
 * picture and the help. The fixture builds a TfmBior over a shared TChartState and a fake toolkit;
 * a test triggers an item by its object name and reads the effect back from the state, the window
 * or the toolkit's log. Dialog answers are queued in the toolkit before the click, because the
 * command asks for them while it runs. Tests that depend on resize or paint events show the window
 * and drain the event queue before checking.
 */
#include "app/main_window.h"
#include "cli/command_line.h"
#include "dialogs/help_window.h"
#include "platform/recording_canvas.h"
#include "state/picture_size.h"
#include "support/fake_toolkit.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace kvarelon {
namespace {

using TColorField = TColor TChartState::*;

// The nine colours in declaration order.
constexpr std::array<TColorField, 9> ColorFields{
    &TChartState::FlagStickColor, &TChartState::BackColor,  &TChartState::TableColor,
    &TChartState::GridColor,      &TChartState::LabelColor, &TChartState::NameColor,
    &TChartState::PhysColor,      &TChartState::EmoColor,   &TChartState::IntelColor,
};

// Copies the colours in ColorFields order, so a test can keep the values from before a command and
// compare all nine at once afterwards.
std::array<TColor, 9> ColorsOf(const TChartState& state) {
    std::array<TColor, 9> colours{};
    for (std::size_t i = 0; i < ColorFields.size(); ++i)
        colours[i] = state.*ColorFields[i];
    return colours;
}

// The window works on state_ itself, not on a copy: tests write its fields directly and read a
// command's results from the same object.
class MenuCommandsTest : public ::testing::Test {
protected:
    // The window is built but not shown, and a test sets the fake screen only later, so the size
    // commands must read the screen when they run, not at start-up.
    void SetUp() override { window_ = std::make_unique<TfmBior>(state_, toolkit_); }

    // A missing item ends only this helper, because ASSERT_NE returns from the function it stands
    // in; the failure is recorded and the calling test runs on. The command has finished when
    // trigger() returns, but the events it posted have not been delivered yet.
    void Click(const char* itemName) {
        QAction* item = window_->findChild<QAction*>(QString::fromLatin1(itemName));
        ASSERT_NE(item, nullptr) << itemName;
        item->trigger();
    }

    // Lets the window lay itself out and deliver the resize events that a size change posts.
    static void Settle() {
        // Handling one event can post others, such as a layout that resizes a child, so a single
        // pass could stop halfway.
        for (int i = 0; i < 3; ++i) {
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    }

    // The first Settle lets the shown window finish its own layout before the size is set; the
    // second delivers the resize, so the cells are up to date when the test goes on.
    void ShowWithOuterSize(QSize outer) {
        window_->show();
        Settle();
        SetOuterSize(*window_, outer);
        Settle();
        ASSERT_EQ(window_->OuterSize(), outer);
    }

    // Members are destroyed in reverse order, so the toolkit and the state, declared before the
    // window that uses them, outlive it.
    TFakeToolkit toolkit_;
    TChartState state_;
    std::unique_ptr<TfmBior> window_;
};

TEST_F(MenuCommandsTest, PalettesSetAllNineColours) {
    const struct {
        const char* item;
        std::array<std::uint32_t, 9> hex; // #RRGGBB in declaration order of the fields
    } cases[] = {
        {"darkPalette",
         {0x737373, 0x444444, 0x000000, 0x535353, 0x00FFFF, 0x800080, 0xFF3000, 0x2010FF,
          0x008811}},
        {"normalPalette",
         {0xC0C0C0, 0xDDDDDD, 0xFFFFFF, 0x808080, 0x000000, 0x800080, 0xFF8000, 0x5050FF,
          0x00BB00}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.item);
        // Neither palette contains this filler colour, so a field the command forgets to set fails
        // the comparison. It also wipes the first palette's colours before the second is tried.
        for (TColorField field : ColorFields)
            state_.*field = Rgb(1, 2, 3);
        Click(row.item);
        for (std::size_t i = 0; i < ColorFields.size(); ++i)
            EXPECT_EQ(state_.*ColorFields[i], FromHex(row.hex[i])) << "colour " << i;
    }
    // A palette applies at once, without asking for a colour.
    EXPECT_TRUE(toolkit_.ColorDialogsOpenedWith.empty());
}

// Each picker in turn: confirming sets its element only, and the dialog opens with the colour
// confirmed last by any picker (black at first); cancelling then changes nothing at all.
TEST_F(MenuCommandsTest, ColourPickersSetTheirElementOnConfirmAndNothingOnCancel) {
    const struct {
        const char* item;
        TColorField field;
    } cases[] = {
        {"tableColor", &TChartState::TableColor}, {"backColor", &TChartState::BackColor},
        {"gridColor", &TChartState::GridColor},   {"flagStickColor", &TChartState::FlagStickColor},
        {"labelColor", &TChartState::LabelColor}, {"nameColor", &TChartState::NameColor},
        {"physColor", &TChartState::PhysColor},   {"emoColor", &TChartState::EmoColor},
        {"intelColor", &TChartState::IntelColor},
    };
    // One remembered colour serves all the pickers, so this carries over from row to row instead
    // of being reset for each element.
    TColor lastConfirmed = clBlack;
    int step = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.item);
        // Each row gets its own colour, from (10, 100, 200) in the first to (18, 108, 192) in the
        // ninth, so a dialog opened with an older choice is noticed.
        const TColor chosen = Rgb(10 + step, 100 + step, 200 - step);
        ++step;

        // The expectation starts from the colours before the click and changes one entry, so a
        // picker that touches a second element fails too.
        std::array<TColor, 9> expected = ColorsOf(state_);
        toolkit_.ColorAnswers.push_back(chosen);
        Click(row.item);
        ASSERT_FALSE(toolkit_.ColorDialogsOpenedWith.empty());
        EXPECT_EQ(toolkit_.ColorDialogsOpenedWith.back(), lastConfirmed);
        // The rows follow another order than ColorFields, so the entry to change is found by
        // comparing member pointers, not by the row's index.
        for (std::size_t i = 0; i < ColorFields.size(); ++i) {
            if (ColorFields[i] == row.field)
                expected[i] = chosen;
        }
        EXPECT_EQ(ColorsOf(state_), expected);
        lastConfirmed = chosen;

        // An empty answer stands for a cancelled dialog. The dialog must still open with the
        // colour just confirmed, and the cancel must not undo that choice.
        toolkit_.ColorAnswers.push_back(std::nullopt);
        Click(row.item);
        EXPECT_EQ(toolkit_.ColorDialogsOpenedWith.back(), lastConfirmed);
        EXPECT_EQ(ColorsOf(state_), expected);
    }
    // Nine pickers, each clicked once to confirm and once to cancel.
    EXPECT_EQ(toolkit_.ColorDialogsOpenedWith.size(), 18u);
}

// With nothing confirmed yet the dialog opens black, not with the element's own colour, which at
// start-up is the orange (255, 128, 0).
TEST_F(MenuCommandsTest, FirstColourDialogCancelledLeavesTheElement) {
    const TColor before = state_.PhysColor;
    toolkit_.ColorAnswers.push_back(std::nullopt);
    Click("physColor");
    EXPECT_EQ(toolkit_.ColorDialogsOpenedWith.at(0), clBlack);
    EXPECT_EQ(state_.PhysColor, before);
}

TEST_F(MenuCommandsTest, PresetsSetCellsWindowSizeAndCentredPosition) {
    struct TCase {
        const char* item;
        int cellWidth;
        int cellHeight;
        QSize window;
    };
    // The cells are not what fitting to these windows would give: 800 x 540 fits (800 - 30) / 40 =
    // 19 by (540 - 73) / 16 = 29, not 20 x 30. The preset therefore has to set FixedSize, or the
    // next resize would replace its cells.
    const TCase cases[] = {
        {"cells12x18", 12, 18, {490, 352}},  {"cells14x21", 14, 21, {555, 395}},
        {"cells16x24", 16, 24, {645, 442}},  {"cells18x27", 18, 27, {710, 488}},
        {"cells20x30", 20, 30, {800, 540}},  {"cells24x36", 24, 36, {930, 625}},
        {"cells30x45", 30, 45, {1160, 764}},
    };
    for (const QSize screen : {QSize(1024, 768), QSize(1920, 1080), QSize(640, 480)}) {
        toolkit_.Screen = screen;
        for (const TCase& row : cases) {
            SCOPED_TRACE(::testing::Message()
                         << row.item << " on " << screen.width() << "x" << screen.height());
            // The flag is set at start-up and by the previous row, so it is cleared here to show
            // that this command sets it.
            state_.FixedSize = false;
            Click(row.item);
            EXPECT_TRUE(state_.FixedSize);
            EXPECT_EQ(state_.CellWidth, row.cellWidth);
            EXPECT_EQ(state_.CellHeight, row.cellHeight);
            EXPECT_EQ(window_->OuterSize(), row.window) << "not limited by the screen";
            // A window larger than the screen starts at 0 instead of a negative position. On 640 x
            // 480 the 645 x 442 window gives (640 - 645) / 2, which is limited to 0, and a top of
            // (480 - 442) / 2 = 19.
            EXPECT_EQ(window_->pos(),
                      QPoint(std::max(0, (screen.width() - row.window.width()) / 2),
                             std::max(0, (screen.height() - row.window.height()) / 2)));
        }
    }
}

// Here the window is visible and its events are delivered, unlike in the preset table. The width
// exceeds the screen by 136 pixels, so the left edge is limited to 0, while the height fits and
// gives (768 - 764) / 2 = 2.
TEST_F(MenuCommandsTest, LargestCellOnA1024By768ScreenAndTheWindowBeyondIt) {
    toolkit_.Screen = QSize(1024, 768);
    window_->show();
    Click("cells30x45");
    Settle();
    EXPECT_EQ(window_->OuterSize(), QSize(1160, 764));
    EXPECT_EQ(window_->pos(), QPoint(0, 2));
}

TEST_F(MenuCommandsTest, CellPreset40x60KeepsTheWindow) {
    toolkit_.Screen = QSize(1024, 768);
    SetOuterSize(*window_, QSize(700, 500));
    // A place that centring would not give: a 700 x 500 window centred on this screen would stand
    // at (162, 134).
    window_->move(33, 44);
    state_.FixedSize = false;
    Click("cells40x60");
    EXPECT_TRUE(state_.FixedSize);
    EXPECT_EQ(state_.CellWidth, 40);
    EXPECT_EQ(state_.CellHeight, 60);
    EXPECT_EQ(window_->OuterSize(), QSize(700, 500));
    EXPECT_EQ(window_->pos(), QPoint(33, 44));
}

// The screen's cells follow another rule than the window's: the expected heights are a twentieth
// of the screen's, rounded down, so 768 gives 38, where fitting a window of that height would give
// (768 - 73) / 16 = 43.
TEST_F(MenuCommandsTest, ScreenSizeGivesTheCellsAndKeepsTheWindow) {
    const struct {
        QSize screen;
        int cellWidth;
        int cellHeight;
    } cases[] = {
        {{1024, 768}, 24, 38},
        {{1920, 1080}, 45, 54},
        {{800, 600}, 19, 30},
    };
    SetOuterSize(*window_, QSize(700, 500));
    window_->move(33, 44);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.screen.width());
        toolkit_.Screen = row.screen;
        state_.FixedSize = false;
        Click("sizeToScreen");
        EXPECT_TRUE(state_.FixedSize);
        EXPECT_EQ(state_.CellWidth, row.cellWidth);
        EXPECT_EQ(state_.CellHeight, row.cellHeight);
        EXPECT_EQ(window_->OuterSize(), QSize(700, 500));
        EXPECT_EQ(window_->pos(), QPoint(33, 44));
    }
}

TEST_F(MenuCommandsTest, WindowSizeFollowsResizesUntilKeepCurrent) {
    // This size fits exactly the start-up cells, (830 - 30) / 40 = 20 and (553 - 73) / 16 = 30, so
    // switching to the window's size changes the flag but not the cells.
    ShowWithOuterSize(QSize(830, 553));
    EXPECT_EQ(state_.CellWidth, 20); // start-up cells, which a fixed size keeps
    Click("sizeToWindow");
    EXPECT_FALSE(state_.FixedSize);
    EXPECT_EQ(state_.CellWidth, 20);
    EXPECT_EQ(state_.CellHeight, 30);

    SetOuterSize(*window_, QSize(950, 633));
    Settle();
    EXPECT_EQ(state_.CellWidth, 23);  // (950 - 30) div 40
    EXPECT_EQ(state_.CellHeight, 35); // (633 - 73) div 16

    Click("keepCurrentSize");
    EXPECT_TRUE(state_.FixedSize);
    EXPECT_EQ(state_.CellWidth, 23);
    EXPECT_EQ(state_.CellHeight, 35);

    // If the cells still followed the window, this size would make them 14 x 20.
    SetOuterSize(*window_, QSize(600, 400));
    Settle();
    EXPECT_EQ(window_->OuterSize(), QSize(600, 400));
    EXPECT_EQ(state_.CellWidth, 23);
    EXPECT_EQ(state_.CellHeight, 35);
}

// Counts the paint events of the picture's surface.
class TPaintCounter : public QObject {
public:
    int Count = 0;

protected:
    // Returning false passes the event on, so the surface still paints itself while being counted.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

// A command that changes the picture has it drawn anew; "Оставить текущий", the about message
// and the inert items leave it alone. The window already has the preset's size, so only the
// command itself can bring a paint.
TEST_F(MenuCommandsTest, CommandsThatChangeThePictureRedrawIt) {
    ShowWithOuterSize(QSize(800, 540));
    QWidget* surface = window_->findChild<QWidget*>(QStringLiteral("ChartSurface"));
    ASSERT_NE(surface, nullptr);
    TPaintCounter paints;
    surface->installEventFilter(&paints);
    const struct {
        const char* item;
        bool redraws;
    } cases[] = {
        {"darkPalette", true},      {"normalPalette", true},       {"tableColor", true},
        {"intelColor", true},       {"sizeToWindow", true},        {"sizeToScreen", true},
        {"cells20x30", true},       {"cells40x60", true},          {"keepCurrentSize", false},
        {"about", false},           {"nameColor", true},           {"theoryHelp", false},
        {"pictureSizeHelp", false}, {"pictureColoursHelp", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.item);
        // Every row gets an answer, but only the pickers use it; the clear at the end of the loop
        // drops an unused one so that it cannot reach a later picker.
        toolkit_.ColorAnswers.push_back(Rgb(1, 2, 3));
        // Paints still pending from the previous row are delivered before the count is reset, or
        // they would be charged to this command.
        Settle();
        paints.Count = 0;
        Click(row.item);
        Settle();
        // Only whether a paint came is compared, because one command may cause several.
        EXPECT_EQ(paints.Count > 0, row.redraws) << paints.Count << " paints";
        toolkit_.ColorAnswers.clear();
    }
}

// The name and birth line above the table is drawn in the colour its picker chose.
TEST_F(MenuCommandsTest, TheNamePickerColoursTheCaptionLine) {
    state_.ChartMode = TChartMode::cmBiorhythm;
    state_.BioCaption = QStringLiteral("Клён 15.3.1980г, 10ч");
    state_.BioBirth.Year = 1980;
    state_.BioBirth.Month = 3;
    state_.BioBirth.Day = 15;
    state_.BioBirth.Hour = 10;
    state_.Year = 2009;
    const TColor chosen = Rgb(1, 2, 3);
    toolkit_.ColorAnswers.push_back(chosen);
    Click("nameColor");
    // Checked before drawing, so a failure of the picker is told apart from a failure of the
    // painting.
    ASSERT_EQ(state_.NameColor, chosen);
    TRecordingCanvas canvas;
    window_->PaintPicture(canvas);
    // The canvas keeps each drawing operation with the settings it was made with, so the caption
    // is found by its text and its own font colour read, whatever was drawn after it.
    const auto caption = std::find_if(canvas.Ops().begin(), canvas.Ops().end(), [](const auto& op) {
        return op.Kind == TDrawKind::Text && op.Text.contains(QStringLiteral("Клён"));
    });
    ASSERT_NE(caption, canvas.Ops().end());
    EXPECT_EQ(caption->Settings.FontColor, chosen);
}

// Each help topic opens in a window of its own, resizable, with its text; F1 opens the theory.
TEST_F(MenuCommandsTest, HelpItemsOpenTheirTopics) {
    const std::array<TColor, 9> colours = ColorsOf(state_);
    const struct {
        const char* item;
        const char* title;
        const char* phrase; // a sentence only that topic has
    } cases[] = {
        {"theoryHelp", "Теория", "не имеет научного подтверждения"},
        {"pictureSizeHelp", "Размер картинки", "По размеру экрана"},
        {"pictureColoursHelp", "Цвета картинки", "Окружающий фон"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.item);
        Click(row.item);
        THelpWindow* help = window_->HelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_FALSE(help->isModal());
        EXPECT_EQ(help->windowTitle(), QString::fromUtf8(row.title));
        EXPECT_TRUE(help->Text()->toPlainText().contains(QString::fromUtf8(row.phrase)));
        // A window of fixed size has equal minimum and maximum widths, so a smaller minimum shows
        // that the user can resize it.
        EXPECT_LT(help->minimumWidth(), help->maximumWidth());
    }
    QAction* theory = window_->findChild<QAction*>(QStringLiteral("theoryHelp"));
    EXPECT_EQ(theory->shortcut(), QKeySequence(Qt::Key_F1));
    // Reading help is free of side effects: the colours stay, and neither a message nor a modal
    // dialog is shown.
    EXPECT_EQ(ColorsOf(state_), colours);
    EXPECT_TRUE(toolkit_.Messages.empty());
    EXPECT_EQ(toolkit_.ModalCount, 0);
}

// The palette whose colours are all in force carries the mark; a colour picked apart from it
// takes the mark away.
TEST_F(MenuCommandsTest, ThePaletteInForceIsMarked) {
    QAction* normal = window_->findChild<QAction*>(QStringLiteral("normalPalette"));
    QAction* dark = window_->findChild<QAction*>(QStringLiteral("darkPalette"));
    // The start-up colours are those of the normal palette, so its mark is there before any
    // command.
    EXPECT_TRUE(normal->isChecked());
    EXPECT_FALSE(dark->isChecked());
    Click("darkPalette");
    EXPECT_FALSE(normal->isChecked());
    EXPECT_TRUE(dark->isChecked());
    // This colour is the table colour of neither palette, so both marks go; the two items cannot
    // be a strictly exclusive pair, which would keep one checked.
    toolkit_.ColorAnswers.push_back(Rgb(1, 2, 3));
    Click("tableColor");
    EXPECT_FALSE(normal->isChecked());
    EXPECT_FALSE(dark->isChecked());
    Click("normalPalette");
    EXPECT_TRUE(normal->isChecked());
    EXPECT_FALSE(dark->isChecked());
}

// The size command last chosen carries the mark, "Оставить текущий" too; the start is the
// 20 x 30 cell.
TEST_F(MenuCommandsTest, TheSizeLastChosenIsMarked) {
    // Collects every checked item of the window, so a size mark left behind shows up as a second
    // name. The normal palette is skipped because it is in force from the start and no size
    // command changes it.
    const auto marked = [this] {
        QStringList names;
        for (QAction* item : window_->findChildren<QAction*>()) {
            if (item->isChecked() && item->objectName() != QLatin1String("normalPalette"))
                names << item->objectName();
        }
        return names;
    };
    EXPECT_EQ(marked(), QStringList{QStringLiteral("cells20x30")});
    for (const char* item :
         {"sizeToWindow", "cells12x18", "keepCurrentSize", "sizeToScreen", "cells40x60"}) {
        Click(item);
        EXPECT_EQ(marked(), QStringList{QString::fromLatin1(item)});
    }
}

// The picture commands wait for a chart: the backdrop is nobody's picture.
TEST_F(MenuCommandsTest, PictureCommandsAreEnabledOnlyWithAChart) {
    const char* items[] = {"exportBmp", "exportJpeg", "exportPdf", "printPicture",
                           "exportCalendar"};
    for (const char* item : items)
        EXPECT_FALSE(window_->findChild<QAction*>(QString::fromLatin1(item))->isEnabled()) << item;
    // Only the mode of the current content is changed. Showing it must enable the items at once,
    // as no events are processed before the check.
    TChartContent shown = window_->Chart().Content();
    shown.ChartMode = TChartMode::cmBiorhythm;
    window_->Chart().Show(shown);
    for (const char* item : items)
        EXPECT_TRUE(window_->findChild<QAction*>(QString::fromLatin1(item))->isEnabled()) << item;
}

TEST_F(MenuCommandsTest, AboutShowsOneLineOfAuthorship) {
    Click("about");
    ASSERT_EQ(toolkit_.Messages.size(), 1u);
    const QString& text = toolkit_.Messages.front();
    // The version "kvarelon --version" prints.
    QString printed;
    QString errors;
    QTextStream out(&printed);
    QTextStream err(&errors);
    // The message is compared with what the command line prints, so the two cannot come to name
    // different versions.
    ASSERT_EQ(RunCommandLine({QStringLiteral("kvarelon"), QStringLiteral("--version")}, out, err,
                             QDate(2027, 1, 1)),
              0);
    out.flush();
    // Takes all that follows the first space: "kvarelon 1.2" would give "1.2".
    const QString version = printed.trimmed().section(u' ', 1);
    // At least two numbers joined by dots are required, so an empty version cannot pass the
    // comparison with the message below.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)+$")).match(version).hasMatch())
        << printed.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Кварелон ") + version + u':'))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("команд")));
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
}

} // namespace
} // namespace kvarelon
