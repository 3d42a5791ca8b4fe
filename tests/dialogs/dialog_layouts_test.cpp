/*
 * Builds the application's four dialogs on a fake toolkit and checks them as real Qt widgets:
 * captions, geometry, fonts, default buttons, mnemonics, focus order and place on the screen.
 * Tests written as tables name a dialog by number and a control by its object name, so renaming an
 * object breaks its row even when the look is unchanged. The helpers between the tests turn a
 * widget into something comparable: its plain caption, its ink or its Tab order. Checks that
 * depend on painting, activation or window placement show the dialog first and hide it afterwards;
 * the others read the widgets without showing them. Qt needs a QApplication to exist before the
 * widgets here are constructed.
 */
#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"
#include "support/fake_toolkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace kvarelon {
namespace {

// GoogleTest constructs a new fixture for each test, so list entries or a dialog left visible in
// one test do not carry over to the next.
class DialogLayouts : public ::testing::Test {
protected:
    // The numbers are the ones used in the tables and in the trace messages. A number other than 1
    // to 3 falls through to the save prompt, so the tables have to keep to 1 to 4.
    QDialog& Dialog(int number) {
        switch (number) {
        case 1:
            return dialogs.BiorhythmDialog;
        case 2:
            return dialogs.CompatibilityDialog;
        case 3:
            return dialogs.ListChooserDialog;
        default:
            return dialogs.SavePromptDialog;
        }
    }

    TFakeToolkit toolkit;
    TBirthListDocument list;
    // Declared last because its initialiser uses toolkit and list: members are constructed in the
    // order of their declaration and destroyed in reverse.
    TDialogs dialogs{toolkit, list};
};

// A caption as it reads, without the mark of its mnemonic ("&&" is an ampersand).
QString WithoutMnemonic(QString caption) {
    // The search resumes one past the removed mark, which steps over the character that slid into
    // its place. "A&&B" loses the first ampersand at index 1, the second moves to index 1, and the
    // search from index 2 finds nothing, leaving "A&B".
    for (qsizetype i = caption.indexOf(u'&'); i >= 0; i = caption.indexOf(u'&', i + 1))
        caption.remove(i, 1);
    return caption;
}

QString TextOf(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return WithoutMnemonic(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return WithoutMnemonic(button->text());
    // Tried before the plain line edit, so that a field which is both is read by its masked text.
    if (const auto* mask = qobject_cast<const TMaskEdit*>(&control))
        return mask->MaskedText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return edit->text();
    // Other kinds of control, such as a list, have no caption and compare as an empty string.
    return {};
}

// The controls a dialog shows, without the frames drawn around groups of them: those enclose
// other controls by design.
std::vector<QWidget*> Controls(QDialog& dialog) {
    std::vector<QWidget*> controls;
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden() tells whether a child was hidden itself, not whether it is on the screen. The
        // children of a dialog not yet shown therefore still count; a test with isVisible() would
        // return none of them here.
        if (!child->isHidden() && !child->objectName().endsWith(QLatin1String("Frame")))
            controls.push_back(child);
    }
    return controls;
}

TEST_F(DialogLayouts, ControlsShowTheirFirstTexts) {
    struct TText {
        int Dialog;
        const char* Name;
        const char* Text;
    };
    // The texts are compared exactly, doubled spaces included, and targetYearField is expected to
    // hold four blanks rather than an empty string. Mnemonic marks are stripped before the
    // comparison, so giving a button another mnemonic needs no change here.
    const std::vector<TText> texts{
        {1, "headingLabel", "Введите данные для расчета Биоритмов:"},
        {1, "fromListButton", "взять данные из списка"},
        {1, "intoListButton", "доб.в список"},
        {1, "nameLabel", "введите имя :"},
        {1, "nameField", "имя человека"},
        {1, "birthLabel", "введите  дату и  время  рождения:"},
        {1, "birthDayField", "00"},
        {1, "birthMonthField", "00"},
        {1, "birthYearField", "2000"},
        {1, "birthHourField", "12"},
        {1, "targetYearLabel", "год  для расчета :"},
        {1, "targetYearField", "    "},
        {1, "startButton", "Пуск"},
        {1, "cancelButton", "Отмена"},

        {2, "headingLabel", "Введите данные для расчета Совместимости двух людей :"},
        {2, "firstPersonLabel", "1-й человек :"},
        {2, "firstFromListButton", "взять данные из списка"},
        {2, "firstIntoListButton", "доб.в список"},
        {2, "nameField", "имя 1-го человека"},
        {2, "birthLabel", "введите  дату и  время  рождения:"},
        {2, "birthDayField", "00"},
        {2, "birthMonthField", "00"},
        {2, "birthYearField", "2000"},
        {2, "birthHourField", "12"},
        {2, "secondPersonLabel", "2-й человек :"},
        {2, "secondFromListButton", "взять данные из  списка"},
        {2, "secondIntoListButton", "доб.в список"},
        {2, "secondNameField", "имя 2-го человека"},
        {2, "secondBirthLabel", "введите  дату и  время  рождения:"},
        {2, "secondBirthDayField", "00"},
        {2, "secondBirthMonthField", "00"},
        {2, "secondBirthYearField", "2000"},
        {2, "secondBirthHourField", "12"},
        {2, "targetYearLabel", "год  для расчета :"},
        {2, "targetYearField", "    "},
        {2, "startButton", "Пуск"},
        {2, "cancelButton", "Отмена"},

        {3, "dateColumnLabel", "дата рождения"},
        {3, "nameColumnLabel", "имя человека"},
        {3, "sortLabel", "сортировать:"},
        {3, "sortByNameButton", "по алфавиту"},
        {3, "sortByBirthdayButton", "по дню рожд."},
        {3, "sortByAgeButton", "по возрасту"},
        {3, "deleteButton", "Удалить"},
        {3, "deleteLabel", "удалить строку из списка"},
        {3, "chooseButton", "Выбрать"},
        {3, "cancelButton", "Отмена"},

        {4, "questionLabel",
         "            сохранить изменения            в текущем списке дат рождения?"},
        {4, "yesButton", "ДА"},
        {4, "noButton", "Нет"},
        {4, "cancelButton", "Отмена"},
    };
    for (const TText& row : texts) {
        SCOPED_TRACE(testing::Message() << "TDialog" << row.Dialog << "." << row.Name);
        const auto* control = Dialog(row.Dialog).findChild<QWidget*>(QString::fromLatin1(row.Name));
        // A fatal assertion, because the next lines dereference the pointer. A missing control
        // ends the whole test, and the rows after it go unchecked.
        ASSERT_NE(control, nullptr);
        // findChild() also searches nested widgets. Requiring the dialog as the direct parent
        // keeps positions relative to the dialog and lets Controls(), which looks at direct
        // children, see the control.
        EXPECT_EQ(control->parentWidget(), &Dialog(row.Dialog));
        EXPECT_EQ(TextOf(*control), QString::fromUtf8(row.Text));
    }
}

TEST_F(DialogLayouts, EveryControlLiesInsideItsDialogClearOfTheOthers) {
    for (int number : {1, 2, 3, 4}) {
        QDialog& dialog = Dialog(number);
        const std::vector<QWidget*> controls = Controls(dialog);
        // Guards against passing with nothing to check if the controls were hidden, renamed or
        // nested in another widget.
        ASSERT_GE(controls.size(), 3U) << number;
        // A child's geometry is relative to its parent's client area, so the area to stay within
        // starts at (0, 0) whatever the dialog's place on the screen.
        const QRect client(QPoint(0, 0), dialog.size());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const QWidget& control = *controls[i];
            SCOPED_TRACE(testing::Message()
                         << "TDialog" << number << "." << control.objectName().toStdString());
            EXPECT_FALSE(control.geometry().isEmpty());
            EXPECT_TRUE(client.contains(control.geometry()));
            // Starting at i + 1 compares each pair once and keeps a control from being compared
            // with itself. Controls that merely touch pass: one at x 0 with width 10 and one at x
            // 10 share no pixel.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(control.geometry().intersects(controls[j]->geometry()))
                    << "overlaps " << controls[j]->objectName().toStdString();
            }
        }
    }
}

TEST_F(DialogLayouts, TextsOfOneLineFitTheirControls) {
    for (int number : {1, 2, 3, 4}) {
        for (const QWidget* control : Controls(Dialog(number))) {
            const auto* label = qobject_cast<const QLabel*>(control);
            const auto* button = qobject_cast<const QAbstractButton*>(control);
            // Leaves buttons and labels without word wrap. A wrapped label may be narrower than
            // its text set on one line, and fields and lists have no fixed caption to fit.
            if ((label == nullptr || label->wordWrap()) && button == nullptr)
                continue;
            SCOPED_TRACE(testing::Message()
                         << "TDialog" << number << "." << control->objectName().toStdString());
            const QString text = TextOf(*control);
            // The caption is measured without its mnemonic mark, which takes no room when drawn.
            // The limit is the control's full width; a button's frame and padding are not
            // deducted.
            EXPECT_LE(control->fontMetrics().horizontalAdvance(text), control->width())
                << text.toStdString();
        }
    }
}

TEST_F(DialogLayouts, FieldHeadingsStandAtTheirLeftEdgesOnOneLine) {
    struct THeading {
        int Dialog;
        const char* Name;
        QPoint Place;
        const char* Text;
    };
    // The three groups share one spacing: month, year and hour stand 72, 152 and 264 pixels right
    // of the day. From 32 that gives 104, 184 and 296; from 24 it gives 96, 176 and 288. In dialog
    // 2 the second person's row lies 160 pixels below the first, at 292 instead of 132.
    const std::vector<THeading> headings{
        {1, "birthDayLabel", {32, 148}, "число"},
        {1, "birthMonthLabel", {104, 148}, "месяц"},
        {1, "birthYearLabel", {184, 148}, "год"},
        {1, "birthHourLabel", {296, 148}, "время (час)"},
        {2, "birthDayLabel", {24, 132}, "число"},
        {2, "birthMonthLabel", {96, 132}, "месяц"},
        {2, "birthYearLabel", {176, 132}, "год"},
        {2, "birthHourLabel", {288, 132}, "время (час)"},
        {2, "secondBirthDayLabel", {24, 292}, "число"},
        {2, "secondBirthMonthLabel", {96, 292}, "месяц"},
        {2, "secondBirthYearLabel", {176, 292}, "год"},
        {2, "secondBirthHourLabel", {288, 292}, "время (час)"},
    };
    for (const THeading& row : headings) {
        SCOPED_TRACE(testing::Message() << "TDialog" << row.Dialog << "." << row.Name);
        const auto* label = Dialog(row.Dialog).findChild<QLabel*>(QString::fromLatin1(row.Name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->pos(), row.Place);
        // Compared without stripping, unlike the captions above, so a mnemonic mark in one of
        // these headings would fail the row.
        EXPECT_EQ(label->text(), QString::fromUtf8(row.Text));
        // The whole text fits.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    }
}

TEST_F(DialogLayouts, FramesAreFixedWithTheirCaptionsAndClientSizes) {
    struct TFrame {
        int Dialog;
        const char* Caption;
        QSize Client;
    };
    const std::vector<TFrame> frames{
        {1, "Данные для расчета биоритмов", {473, 277}},
        {2, "Данные для расчета совместимости", {473, 421}},
        {3, "Выбор данных для расчета", {670, 451}},
        // The classic 245 pixels and one more button: 90 wide, 22 right of "Нет".
        {4, "файл дат рождения", {357, 128}},
    };
    for (const TFrame& row : frames) {
        SCOPED_TRACE(row.Caption);
        QDialog& dialog = Dialog(row.Dialog);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(row.Caption));
        EXPECT_EQ(dialog.size(), row.Client);
        // Equal minimum and maximum sizes are what stop the user from resizing the dialog.
        EXPECT_EQ(dialog.minimumSize(), row.Client);
        EXPECT_EQ(dialog.maximumSize(), row.Client);
        EXPECT_FALSE(dialog.isVisible());

        // Shown centred on the screen, whatever frame the window system adds.
        dialog.show();
        // The frame geometry includes the title bar and borders, which exist once the window is
        // shown, so it is read after show() and before hide().
        const QPoint offCentre =
            dialog.frameGeometry().center() - dialog.screen()->geometry().center();
        // The Manhattan length adds both distances: an offset of (0, 20) passes, while (15, 10)
        // makes 25 and fails.
        EXPECT_LE(offCentre.manhattanLength(), 24) << offCentre.x() << ", " << offCentre.y();
        dialog.hide();
    }
}

// The prompt keeps the classic question and buttons where they stood; "Отмена" follows "Нет"
// at the same width and the same gap as between "ДА" and "Нет", with the same right margin.
TEST_F(DialogLayouts, ThePromptKeepsItsPlacesAndGrowsByItsThirdButton) {
    // "ДА" ends at 23 + 90 = 113 and "Нет" starts at 135, which gives the gap of 22. "Отмена"
    // therefore starts at 135 + 90 + 22 = 247.
    const struct {
        const char* Name;
        QRect Place;
    } places[] = {
        {"questionLabel", {8, 16, 215, 32}},
        {"yesButton", {23, 68, 90, 45}},
        {"noButton", {135, 68, 90, 45}},
        {"cancelButton", {135 + 90 + 22, 68, 90, 45}},
    };
    for (const auto& row : places) {
        SCOPED_TRACE(row.Name);
        const auto* control =
            dialogs.SavePromptDialog.findChild<QWidget*>(QString::fromLatin1(row.Name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), row.Place);
    }
    // With the width of 357, the right margin is 357 - 337 = 20, the same as 245 - 225 = 20 with
    // two buttons.
    EXPECT_EQ(dialogs.SavePromptDialog.width() - (135 + 90 + 22 + 90), 245 - (135 + 90));
}

// Dark pixels of a sample text drawn in the font.
int Ink(const QFont& font) {
    QImage image(300, 40, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the fill, leftovers could be counted as ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The point gives the left end of the baseline, not the top of the text, so 30 leaves room for
    // tall letters above it and for descenders below.
    painter.drawText(4, 30, QStringLiteral("Пуск Выбрать сортировать"));
    painter.end();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Antialiasing leaves grey edges; a pixel counts once it is darker than middle grey.
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

TEST_F(DialogLayouts, DialogFaceAndTheStyledControls) {
    for (int number : {1, 2, 3}) {
        const QFont face = Dialog(number).font();
        EXPECT_EQ(face.pixelSize(), 15) << number;
    }
    struct TStyle {
        int Dialog;
        const char* Name;
        int PixelSize;
        bool Bold;
        bool Italic;
        bool Underline;
    };
    // The two plain rows at the end check that the styles of other controls have not spread to an
    // ordinary field and the list.
    const std::vector<TStyle> styles{
        {1, "headingLabel", 16, true, true, false},
        {1, "startButton", 16, true, false, false},
        {1, "nameLabel", 15, false, false, true},
        {1, "birthLabel", 15, false, false, true},
        {2, "headingLabel", 16, true, true, false},
        {2, "startButton", 16, true, false, false},
        {2, "firstPersonLabel", 15, true, false, true},
        {2, "secondPersonLabel", 15, true, false, true},
        {2, "birthLabel", 15, false, false, true},
        {2, "secondBirthLabel", 15, false, false, true},
        {3, "sortLabel", 15, true, false, false},
        {3, "chooseButton", 16, true, false, false},
        {1, "nameField", 15, false, false, false},
        {3, "entriesList", 15, false, false, false},
    };
    for (const TStyle& row : styles) {
        SCOPED_TRACE(testing::Message() << "TDialog" << row.Dialog << "." << row.Name);
        const auto* control = Dialog(row.Dialog).findChild<QWidget*>(QString::fromLatin1(row.Name));
        ASSERT_NE(control, nullptr);
        // These getters report what was asked of the font, not what the font system found to draw
        // with. The ink comparison below covers the drawing.
        EXPECT_EQ(control->font().pixelSize(), row.PixelSize);
        EXPECT_EQ(control->font().bold(), row.Bold);
        EXPECT_EQ(control->font().italic(), row.Italic);
        EXPECT_EQ(control->font().underline(), row.Underline);
    }
    // A bold control is drawn with thicker strokes than the regular face at its height.
    for (const TStyle& row : styles) {
        if (!row.Bold)
            continue;
        SCOPED_TRACE(testing::Message() << "TDialog" << row.Dialog << "." << row.Name << " ink");
        const auto* control = Dialog(row.Dialog).findChild<QWidget*>(QString::fromLatin1(row.Name));
        // Asks for more than a tenth of extra ink, in whole numbers to avoid rounding: if the
        // regular face gives 1000 dark pixels, the bold one needs at least 1101.
        EXPECT_GT(Ink(control->font()) * 10, Ink(TFixedDialog::DialogFont(row.PixelSize)) * 11);
    }
    const auto* heading =
        dialogs.BiorhythmDialog.findChild<QLabel*>(QStringLiteral("headingLabel"));
    EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    // Word wrap is also what exempts these three labels from the check that a text fits on one
    // line.
    EXPECT_TRUE(
        dialogs.CompatibilityDialog.findChild<QLabel*>(QStringLiteral("headingLabel"))->wordWrap());
    EXPECT_TRUE(
        dialogs.ListChooserDialog.findChild<QLabel*>(QStringLiteral("deleteLabel"))->wordWrap());
    EXPECT_TRUE(
        dialogs.SavePromptDialog.findChild<QLabel*>(QStringLiteral("questionLabel"))->wordWrap());
}

TEST_F(DialogLayouts, OnlyTheConfirmButtonIsTheDefault) {
    struct TDefault {
        int Dialog;
        const char* Name;
    };
    for (const TDefault& row : std::vector<TDefault>{
             {1, "startButton"}, {2, "startButton"}, {3, "chooseButton"}, {4, "yesButton"}}) {
        SCOPED_TRACE(row.Name);
        for (const QPushButton* button : Dialog(row.Dialog).findChildren<QPushButton*>()) {
            // Comparing the two conditions checks both directions: the named button is the
            // default, and the dialog's other push buttons are not.
            EXPECT_EQ(button->isDefault(), button->objectName() == QLatin1String(row.Name))
                << qPrintable(button->objectName());
        }
    }
}

TEST_F(DialogLayouts, ChooserRowsAreSixteenPixelsHigh) {
    // The entries are raw bytes, not Unicode text. In a C++ literal a hex escape takes in all hex
    // digits that follow, so the comma and the full stop after the codes are also what end them.
    list.ReplaceEntries(
        {QByteArray("05.03.1980\xe3, 10\xf7. A"), QByteArray("01.01.1990\xe3, 08\xf7. B")});
    dialogs.ListChooserDialog.show();
    const auto* rows = dialogs.ListChooserDialog.entriesList;
    EXPECT_EQ(rows->visualItemRect(rows->item(0)).height(), 16);
    // The distance between the tops would reveal spacing between rows, which the height of a
    // single row does not show.
    EXPECT_EQ(rows->visualItemRect(rows->item(1)).top(),
              rows->visualItemRect(rows->item(0)).top() + 16);
    EXPECT_EQ(rows->selectionMode(), QAbstractItemView::SingleSelection);
    dialogs.ListChooserDialog.hide();
}

// The columns of ink in a band of rows of the image: x positions where a pixel differs
// clearly from the background at the band's left edge.
std::vector<int> InkColumns(const QImage& image, int top, int bottom, int left, int right) {
    std::vector<int> columns;
    // The sample must fall on bare background, so the caller has to choose a left edge that no
    // glyph touches.
    const QColor background = image.pixelColor(left, top + 1);
    for (int x = left; x < right; ++x) {
        for (int y = top; y < bottom; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            // The absolute difference finds light text on a dark, selected row as well as dark
            // text on a light one.
            if (std::abs(pixel.lightness() - background.lightness()) > 80) {
                columns.push_back(x);
                // One pixel is enough for a column. Leaving the inner loop here keeps the result
                // ascending and free of duplicates, which the searches in the next test rely on.
                break;
            }
        }
    }
    return columns;
}

TEST_F(DialogLayouts, ChooserRowsShowTheDateUnderItsHeadingAndTheNameUnderItsOwn) {
    list.ReplaceEntries({QByteArray("05.03.1980\xe3, 10\xf7. Anna")});
    dialogs.ListChooserDialog.show();
    const QAbstractItemView* rows = dialogs.ListChooserDialog.entriesList;
    const QRect row = rows->visualRect(rows->model()->index(0, 0));
    // The row's rectangle is in the coordinates of the list's viewport, while the picture is of
    // the whole dialog, so the corner has to be mapped first.
    const QPoint rowTop = rows->viewport()->mapTo(&dialogs.ListChooserDialog, row.topLeft());
    // The picture is in device pixels; the positions below match it at a device pixel ratio of 1.
    const QImage picture = dialogs.ListChooserDialog.grab().toImage();
    dialogs.ListChooserDialog.hide();

    const std::vector<int> ink =
        InkColumns(picture, rowTop.y(), rowTop.y() + row.height(), rowTop.x() + 1, 536);
    // Stops here on a blank row, since front() on an empty vector is undefined.
    ASSERT_FALSE(ink.empty());
    // The headings stand at x 16 ("дата рождения") and 224 ("имя человека"); a glyph may
    // start a pixel or two right of its origin.
    EXPECT_GE(ink.front(), 16);
    EXPECT_LE(ink.front(), 18);
    // The columns ascend, so the first one at 150 or beyond is where the name begins, provided the
    // date has ended before that.
    const auto name = std::find_if(ink.begin(), ink.end(), [](int x) { return x >= 150; });
    ASSERT_NE(name, ink.end());
    EXPECT_GE(*name, 224);
    EXPECT_LE(*name, 226);
    // Nothing in between: the date ends well before the name.
    const auto dateEnd = std::find_if(ink.begin(), ink.end(), [](int x) { return x >= 140; });
    // Equal iterators mean that no ink lies in columns 140 to 149. As the first ink from 150 on is
    // at 224 or later, the whole stretch from 140 to 223 is blank. A date reaching column 143
    // would make dateEnd point there instead.
    EXPECT_EQ(dateEnd, name);
}

TEST(PhraseLines, EachPhraseOnItsOwnLineWithoutTheSpacesAtTheBreak) {
    // The cases fix three rules: a run of two or more spaces inside the text breaks the line and
    // is dropped, a single space does not break it, and spaces at the very start are kept.
    const struct {
        const char* Text;
        std::vector<QString> Lines;
    } cases[] = {
        {"            сохранить изменения            в текущем списке дат рождения?",
         {QStringLiteral("            сохранить изменения"),
          QStringLiteral("в текущем списке дат рождения?")}},
        {"one line of words", {QStringLiteral("one line of words")}},
        {"  first  second", {QStringLiteral("  first"), QStringLiteral("second")}},
    };
    for (const auto& row : cases) {
        const QStringList lines = PhraseLines(QString::fromUtf8(row.Text));
        EXPECT_EQ(std::vector<QString>(lines.begin(), lines.end()), row.Lines) << row.Text;
    }
}

// The focus order as Tab walks it from the control that has the focus when the dialog opens,
// names separated by spaces.
std::string TabWalk(QDialog& dialog, int steps) {
    dialog.show();
    // Qt reports a focus widget for the active window, so the walk has to wait until the dialog
    // has become active.
    dialog.activateWindow();
    // Not fatal, because the ASSERT macros need a function returning void. If activation fails,
    // the walk goes on and records "?" where nothing has the focus.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QStringList names;
    for (int i = 0; i < steps; ++i) {
        QWidget* focus = QApplication::focusWidget();
        // The name is taken before Tab is sent, so the first entry is the control focused on
        // opening.
        names << (focus != nullptr ? focus->objectName() : QStringLiteral("?"));
        QTest::keyClick(focus != nullptr ? focus : &dialog, Qt::Key_Tab);
    }
    dialog.hide();
    return names.join(QLatin1Char(' ')).toStdString();
}

TEST_F(DialogLayouts, TabWalksTheControlsInTheFormsOrderStartingAtTheConfirmButton) {
    struct TOrder {
        int Dialog;
        std::string Names; // back to the first one at the end
    };
    // Adjacent literals are joined as they stand, so each piece that another follows must end with
    // a space; without it two names would merge and the count of steps would drop.
    const std::vector<TOrder> orders{
        {1, "startButton cancelButton nameField targetYearField birthDayField birthMonthField "
            "birthYearField birthHourField fromListButton "
            "intoListButton startButton"},
        {2, "startButton cancelButton nameField targetYearField birthDayField birthMonthField "
            "birthYearField birthHourField firstFromListButton "
            "secondNameField secondBirthDayField secondBirthMonthField secondBirthYearField "
            "secondBirthHourField secondFromListButton firstIntoListButton secondIntoListButton "
            "startButton"},
        {3, "chooseButton cancelButton entriesList sortByNameButton sortByBirthdayButton "
            "sortByAgeButton deleteButton chooseButton"},
        {4, "yesButton noButton cancelButton yesButton"},
    };
    for (const TOrder& row : orders) {
        SCOPED_TRACE(row.Dialog);
        // Names are one more than the spaces between them. The prompt's row has 3 spaces, so 4
        // steps are taken, and the fourth shows that Tab returns to "yesButton".
        const auto steps = std::count(row.Names.begin(), row.Names.end(), ' ') + 1;
        EXPECT_EQ(TabWalk(Dialog(row.Dialog), static_cast<int>(steps)), row.Names);
    }
}

// Alt and a letter press every button of the input dialogs and the chooser but those that Enter
// and Escape press ("Пуск", "Выбрать", "Отмена"): each has a Cyrillic mnemonic, and no two
// mnemonics of a dialog, the labels' for their fields among them, are the same.
TEST_F(DialogLayouts, EveryOtherButtonHasACyrillicMnemonicOfItsOwn) {
    for (int number : {1, 2, 3}) {
        QDialog& dialog = Dialog(number);
        std::map<int, std::string> taken;
        for (const QWidget* control : Controls(dialog)) {
            const auto* button = qobject_cast<const QPushButton*>(control);
            const auto* label = qobject_cast<const QLabel*>(control);
            // The raw caption is needed here, since TextOf() strips the very mark being examined.
            // Fields and lists give an empty text, hence no mnemonic, and pass through the checks
            // below.
            const QString text = button != nullptr  ? button->text()
                                 : label != nullptr ? label->text()
                                                    : QString();
            const QKeySequence mnemonic = QKeySequence::mnemonic(text);
            const std::string name = control->objectName().toStdString();
            SCOPED_TRACE(testing::Message() << "TDialog" << number << "." << name);
            if (button != nullptr) {
                const bool enterOrEscape =
                    button->isDefault() || control->objectName() == QLatin1String("cancelButton");
                // Checks both ways: the default and cancel buttons must have no mnemonic, and the
                // remaining buttons must have one.
                EXPECT_EQ(mnemonic.isEmpty(), enterOrEscape) << text.toStdString();
                if (!mnemonic.isEmpty()) {
                    const int letter = mnemonic[0].key();
                    // The range is the capitals from А to Я; QKeySequence reports the letter in
                    // upper case however the caption writes it. Ё has its code outside this range
                    // and would fail.
                    EXPECT_TRUE(letter >= 0x0410 && letter <= 0x042f) << text.toStdString();
                }
            }
            if (label != nullptr && !mnemonic.isEmpty()) {
                // A label cannot take the focus itself; its mnemonic works by passing the focus to
                // its buddy.
                EXPECT_NE(label->buddy(), nullptr) << text.toStdString();
            }
            if (!mnemonic.isEmpty()) {
                // emplace() leaves an existing entry alone and returns it with false, so on a
                // repeat clash names the control that took the letter first. The map is new for
                // each dialog, so different dialogs may share letters.
                const auto [clash, fresh] = taken.emplace(mnemonic[0].toCombined(), name);
                EXPECT_TRUE(fresh) << "the same mnemonic as " << clash->second;
            }
        }
    }
}

// With an owner every dialog is a dialog window of the owner's (the window system keeps it
// above the owner), yet still centred on the screen: a QDialog with a parent would otherwise
// centre itself over the parent, here in the screen's corner.
TEST(OwnedDialogs, BelongToTheOwnerAndStayCentredOnTheScreen) {
    TFakeToolkit toolkit;
    TBirthListDocument list;
    // Declared before the dialogs so that it is destroyed after them. A QWidget deletes the
    // children it still has, and these dialogs are members of another object, not heap objects it
    // could delete.
    QWidget owner;
    owner.setGeometry(0, 0, 300, 200);
    // Showing the owner creates its native window; before that windowHandle() is null, and the
    // comparison of transient parents below would have nothing to match.
    owner.show();
    TDialogs dialogs(toolkit, list, &owner);
    for (QDialog* dialog :
         std::initializer_list<QDialog*>{&dialogs.BiorhythmDialog, &dialogs.CompatibilityDialog,
                                         &dialogs.ListChooserDialog, &dialogs.SavePromptDialog}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        EXPECT_EQ(dialog->parentWidget(), &owner);
        // A widget with a parent is normally embedded in it; the dialog window type keeps it a
        // separate window.
        EXPECT_TRUE(dialog->isWindow());
        EXPECT_EQ(dialog->windowType(), Qt::Dialog);
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        dialog->show();
        // The handle exists once show() has created the native window, so this has to come after
        // it.
        ASSERT_NE(dialog->windowHandle(), nullptr);
        EXPECT_EQ(dialog->windowHandle()->transientParent(), owner.windowHandle());
        const QPoint offCentre =
            dialog->frameGeometry().center() - dialog->screen()->geometry().center();
        // A dialog centred over the owner would miss this by far: on an 800 by 600 screen its
        // centre would lie near (150, 100), about 250 + 200 = 450 away.
        EXPECT_LE(offCentre.manhattanLength(), 24) << offCentre.x() << ", " << offCentre.y();
        dialog->hide();
    }
}

} // namespace
} // namespace kvarelon
