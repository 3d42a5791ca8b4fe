// "Вычисл → Ритмы по дням…": the days window driven as a user drives it, its panel and what a
// screen reader hears read against "kvarelon days --csv" run as a program, the span against
// the birth day, the window as a view of the chart document and the palette, and its picture
// file against "render days".
#include "app/days_view.h"
#include "app/days_window.h"
#include "app/family_window.h"
#include "charts/days_picture.h"
#include "cli/command_line.h"
#include "platform/cp1251.h"
#include "platform/qt_canvas.h"
#include "state/palette.h"
#include "support/app_window.h"
#include "support/test_paths.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMetaEnum>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace kvarelon {
namespace {

// The order fixes the index used throughout: 0 physical, 1 emotional, 2 intellectual, the same
// order as the value and passage columns of the CSV. The words are UTF-8 bytes, so they go through
// fromUtf8 before they enter a pattern.
const char* const RhythmWords[] = {"физический", "эмоциональный", "интеллектуальный"};

// One day of "kvarelon days --csv": the three values and each rhythm's passage time or "".
struct TCsvDay {
    // Both arrays are indexed by rhythm in the order of RhythmWords. An empty string in Crossings
    // means that the rhythm has no passage on that day.
    std::array<int, 3> Values{};
    std::array<QString, 3> Crossings;
};

// The real program's listing of a person's days, by date as YYYY-MM-DD.
std::map<QString, TCsvDay> ListedDays(const char* birth, const char* hour, const char* from,
                                      int count) {
    // Running the built program as a process gives the tests figures that do not come from the
    // window under test. The checks here are EXPECT and not ASSERT, because a function that
    // returns a value cannot use the fatal kind; a failed run still comes back as a map, perhaps
    // an empty one.
    QProcess program;
    program.start(ProgramPath(),
                  {QStringLiteral("days"), QStringLiteral("--birth"), QString::fromLatin1(birth),
                   QStringLiteral("--hour"), QString::fromLatin1(hour), QStringLiteral("--from"),
                   QString::fromLatin1(from), QStringLiteral("--count"), QString::number(count),
                   QStringLiteral("--csv")});
    EXPECT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // SkipEmptyParts drops the empty piece after the last newline, which would otherwise be read
    // as a row of one field.
    const QStringList lines =
        QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    std::map<QString, TCsvDay> days;
    // mid(1) steps over the heading row; on empty output it yields nothing, and the count check
    // below reports it.
    for (const QString& line : lines.mid(1)) {
        // Here empty parts are kept, since a day without a passage has empty columns. A row always
        // needs seven fields: the date, three values, three passage times.
        const QStringList fields = line.split(u',');
        EXPECT_EQ(fields.size(), 7) << line.toStdString();
        if (fields.size() != 7)
            continue;
        // A date listed twice would overwrite its own entry and leave the map short, which the
        // size check after the loop catches.
        TCsvDay& day = days[fields[0]];
        for (int r = 0; r < 3; ++r) {
            // Values sit in fields 1 to 3 and passages in fields 4 to 6, so for r = 2 the value is
            // field 3 and the time is field 6.
            day.Values[static_cast<std::size_t>(r)] = fields[1 + r].toInt();
            day.Crossings[static_cast<std::size_t>(r)] = fields[4 + r];
        }
    }
    EXPECT_EQ(static_cast<int>(days.size()), count);
    return days;
}

// Gives the zero-padded key that ListedDays uses: {2009, 1, 4} becomes "2009-01-04".
QString Iso(TChartDay day) {
    return QDate(day.Year, day.Month, day.Day).toString(Qt::ISODate);
}

// "физический +11 %" and the like, wherever a text says them: the three values, or none.
std::optional<std::array<int, 3>> SpokenValues(const QString& text) {
    // All three rhythms must be found or the result is nullopt, so a text that leaves one out
    // cannot pass as a zero. The colon and the sign are optional, which lets one pattern read both
    // the panel's lines and the spoken sentence; "+11" is read as 11.
    std::array<int, 3> values{};
    for (int r = 0; r < 3; ++r) {
        const QRegularExpression value(QString::fromUtf8(RhythmWords[r]) +
                                       QStringLiteral(":? ([+-]?\\d+) %"));
        const QRegularExpressionMatch match = value.match(text);
        if (!match.hasMatch())
            return std::nullopt;
        values[static_cast<std::size_t>(r)] = match.captured(1).toInt();
    }
    return values;
}

// The passages a text lists, "22:15 физический", as the CSV's columns: a time or "".
std::array<QString, 3> ToldCrossings(const QString& text) {
    // A rhythm the text does not mention keeps its null string, and Qt compares a null QString
    // equal to the empty one from the CSV. A text with only "22:15 физический" therefore gives
    // {"22:15", "", ""}.
    std::array<QString, 3> told;
    for (int r = 0; r < 3; ++r) {
        const QRegularExpression crossing(QStringLiteral("(\\d\\d:\\d\\d) ") +
                                          QString::fromUtf8(RhythmWords[r]));
        const QRegularExpressionMatch match = crossing.match(text);
        if (match.hasMatch())
            told[static_cast<std::size_t>(r)] = match.captured(1);
    }
    return told;
}

// Builds a chart's content directly, without the dialog. The birth is given as year, month, day,
// hour, while the caption is passed in ready made, so it has to be written to agree with the birth
// and the name.
TChartContent Biorhythm(TBirthData birth, const char* name, const char* caption) {
    TChartContent shown;
    shown.ChartMode = TChartMode::cmBiorhythm;
    shown.Year = 2009;
    shown.BioBirth = birth;
    shown.BioName = QString::fromUtf8(name);
    shown.BioCaption = QString::fromUtf8(caption);
    return shown;
}

const TChartContent Klyon = Biorhythm({1980, 3, 15, 10}, "Клён", "Клён  15.3.1980г__10ч");

// Each test gets a main window of its own with the date held at 14 January 2009, and a temporary
// folder for files. A test usually puts a chart into the document, calls Open() and then reads the
// window through Label() and PanelValues().
class DaysWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The date must be set before a test opens the days window: the first span, the day chosen
        // at first and the Home key are all checked against it.
        app.toolkit.Today = QDate(2009, 1, 14);
        app.window.show();
    }

    // Goes through the menu action, as a user would, and then looks for the window among the main
    // window's children. The result is null when no window came up, so callers assert on it before
    // use. Waiting for exposure lets the key presses and grabs that follow work on a window
    // already shown.
    TDaysWindow* Open() {
        app.Trigger("daysWindow");
        auto* days = app.window.findChild<TDaysWindow*>();
        if (days) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(days));
        }
        return days;
    }

    // Finds a panel label by object name. A missing label fails the test and reads as empty text,
    // so the caller can go on without a null check.
    QString Label(TDaysWindow& days, const char* name) {
        auto* label = days.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text() : QString();
    }

    // The panel's three values, as its lines say them.
    std::array<int, 3> PanelValues(TDaysWindow& days) {
        // The three lines are joined so that SpokenValues can search them as one text. If any
        // value is missing the result is -999 three times, far outside any percentage, and the
        // comparison with a listed row fails visibly.
        const QString lines = Label(days, "physicalValue") + u'\n' + Label(days, "emotionalValue") +
                              u'\n' + Label(days, "intellectualValue");
        return SpokenValues(lines).value_or(std::array<int, 3>{-999, -999, -999});
    }

    // "Биор." with the person typed into the dialog for the year 2009, then "Пуск".
    void RequestBiorhythm(const char* name, const char* day, const char* month, const char* year,
                          const char* hour) {
        // The answer is queued before the button is clicked, because the click brings up the
        // dialog and the queued function then fills it in. The cast relies on the next modal
        // dialog being the biorhythm one, so no other answer may be left waiting ahead of it.
        app.toolkit.ModalAnswers.push_back([=](QDialog& shown) {
            auto& dialog = static_cast<TBiorhythmDialog&>(shown);
            dialog.nameField->setText(QString::fromUtf8(name));
            dialog.birthDayField->SetMaskedText(QString::fromLatin1(day));
            dialog.birthMonthField->SetMaskedText(QString::fromLatin1(month));
            dialog.birthYearField->SetMaskedText(QString::fromLatin1(year));
            dialog.birthHourField->SetMaskedText(QString::fromLatin1(hour));
            dialog.targetYearField->SetMaskedText(QStringLiteral("2009"));
            dialog.startButton->click();
        });
        app.window.BiorhythmButtonClick();
    }

    void OpenList(const std::vector<QString>& entries) {
        app.OpenList(folder.filePath(QStringLiteral("family.brm")), entries);
    }

    // Members are destroyed in reverse order, so the application goes first and the folder it may
    // have files in is removed after it.
    QTemporaryDir folder;
    TAppWindow app;
};

// The action follows the chart document: disabled with no chart, enabled by a person's chart, and
// disabled again once an empty content replaces it.
TEST_F(DaysWindowTest, TheItemWaitsForAChartAndItsKeyClashesWithNothing) {
    QAction* item = app.window.findChild<QAction*>(QStringLiteral("daysWindow"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().remove(u'&'), QStringLiteral("Ритмы по дням…"));
    EXPECT_TRUE(
        app.window.findChild<QMenu*>(QStringLiteral("computeMenu"))->actions().contains(item));
    EXPECT_FALSE(item->isEnabled());
    // Triggering the disabled action must not create the window, not even a hidden one, which is
    // why the search is for any such child.
    app.Trigger("daysWindow");
    EXPECT_EQ(app.window.findChild<TDaysWindow*>(), nullptr);

    app.window.Chart().Show(Klyon);
    EXPECT_TRUE(item->isEnabled());
    app.window.Chart().Show(TChartContent());
    EXPECT_FALSE(item->isEnabled());

    const QKeySequence key(Qt::CTRL | Qt::Key_D);
    EXPECT_EQ(item->shortcut(), key);
    // Walking the enum through its meta object covers every standard key the Qt in use knows, with
    // the bindings of the platform the test runs on, so no list has to be kept by hand.
    const QMetaEnum standard = QMetaEnum::fromType<QKeySequence::StandardKey>();
    for (int i = 0; i < standard.keyCount(); ++i) {
        const auto bound = static_cast<QKeySequence::StandardKey>(standard.value(i));
        EXPECT_FALSE(QKeySequence::keyBindings(bound).contains(key)) << standard.key(i);
    }
    // shortcuts() returns an action's alternative keys as well as its primary one, so a clash
    // hidden in an alternative is found too.
    for (const QAction* other : app.window.findChildren<QAction*>()) {
        if (other != item) {
            EXPECT_FALSE(other->shortcuts().contains(key)) << other->objectName().toStdString();
        }
    }
}

// Being a window and a child at once is the point: the main window owns it and destroys it, yet it
// has its own frame, is not modal and can be resized.
TEST_F(DaysWindowTest, OpensOwnedByTheMainWindowForThePersonOfTheChart) {
    app.window.Chart().Show(Klyon);
    TDaysWindow* days = Open();
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->windowTitle(), QStringLiteral("Ритмы по дням"));
    EXPECT_TRUE(days->isWindow());
    EXPECT_EQ(days->parentWidget(), &app.window);
    // The native handle exists only once the window has been shown, and the transient parent that
    // ties it to the main window is read from that handle.
    ASSERT_NE(days->windowHandle(), nullptr);
    EXPECT_EQ(days->windowHandle()->transientParent(), app.window.windowHandle());
    EXPECT_FALSE(days->windowIcon().isNull());
    // Equal minimum and maximum sizes would mean a window of fixed size.
    EXPECT_NE(days->minimumSize(), days->maximumSize());
    EXPECT_FALSE(days->isModal());

    const TDaysView& view = days->View();
    EXPECT_TRUE(view.hasFocus());
    EXPECT_EQ(view.Person().Caption, QStringLiteral("Клён  15.3.1980г__10ч"));
    // The span opens seven days before today: 14 January less 7 is the 7th, then 28 days, with
    // today chosen.
    EXPECT_EQ(view.Span(), (TDaysSpan{{2009, 1, 7}, 28, {2009, 1, 14}}));
    EXPECT_EQ(view.size(), QSize(800, 500));
    EXPECT_EQ(days->findChild<QComboBox*>(QStringLiteral("spanBox"))->currentText(),
              QStringLiteral("четыре недели"));
    EXPECT_EQ(Label(*days, "dayHeading"), QStringLiteral("14.01.2009, среда"));

    // A second time the same window comes to front.
    days->close();
    // The same pointer must come back, so closing may only hide the window. If close() deleted it,
    // this comparison and the next line would use a dead object.
    EXPECT_EQ(Open(), days);
    EXPECT_TRUE(days->isVisible());
}

// Each step's day, values and passages as the program's listing gives them; the direction
// where the values of the days around it differ enough to tell it, and the days to the next
// passage as the listing's next passage of that rhythm.
TEST_F(DaysWindowTest, TheKeysMoveTheChosenDayAndThePanelSaysWhatTheListingSays) {
    // The listing runs from 1 December 2008 to 10 March 2009, wider than the days visited (4 to 22
    // January). The checks also read the day before and the day after, and search forward for the
    // next passage; at() throws if they leave the range.
    const std::map<QString, TCsvDay> listed = ListedDays("15.03.1980", "10", "2008-12-01", 100);
    app.window.Chart().Show(Klyon);
    TDaysWindow* days = Open();
    ASSERT_NE(days, nullptr);
    TDaysView& view = days->View();
    // The steps share one view and run in order, each starting from the day the last one left, so
    // inserting or moving one changes the expected days after it. An arrow moves one day and a
    // page key seven: 15 to 22 January and back.
    const struct {
        const char* Step;
        std::function<void()> Do;
        TChartDay Chosen;
    } steps[] = {
        {"today at first", [] {}, {2009, 1, 14}},
        {"→", [&] { QTest::keyClick(&view, Qt::Key_Right); }, {2009, 1, 15}},
        {"PgDn", [&] { QTest::keyClick(&view, Qt::Key_PageDown); }, {2009, 1, 22}},
        {"PgUp", [&] { QTest::keyClick(&view, Qt::Key_PageUp); }, {2009, 1, 15}},
        {"←", [&] { QTest::keyClick(&view, Qt::Key_Left); }, {2009, 1, 14}},
        {"← again", [&] { QTest::keyClick(&view, Qt::Key_Left); }, {2009, 1, 13}},
        {"← twice more",
         [&] {
             QTest::keyClick(&view, Qt::Key_Left);
             QTest::keyClick(&view, Qt::Key_Left);
         },
         {2009, 1, 11}},
        {"PgUp past the first day", [&] { QTest::keyClick(&view, Qt::Key_PageUp); }, {2009, 1, 4}},
        {"Home", [&] { QTest::keyClick(&view, Qt::Key_Home); }, {2009, 1, 14}},
        {"a click on the column of the 20th",
         [&] {
             // The column is worked out from the span as it stands now, since the earlier PgUp to
             // the 4th had to move it. With a first day of 7 January the 20th would be column 13.
             // One pixel to the right keeps the click off the column's edge.
             const TDaysLayout& layout = view.Geometry().Layout;
             const int index = DaysBetween(view.Span().First, {2009, 1, 20});
             QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                               QPoint(DayLeft(layout, index) + 1, layout.ZeroY + 30));
         },
         {2009, 1, 20}},
    };
    int checkedDirections = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Step);
        step.Do();
        ASSERT_EQ(view.Span().Chosen, step.Chosen);
        // A chosen day outside the 28 shown would not be visible, so the span has to move along
        // with it; the last day shown is the first plus 27.
        EXPECT_LE(view.Span().First, step.Chosen);
        EXPECT_LE(step.Chosen, AddDays(view.Span().First, 27));
        const QString date = Iso(step.Chosen);
        const QDate shown(step.Chosen.Year, step.Chosen.Month, step.Chosen.Day);
        EXPECT_TRUE(Label(*days, "dayHeading").startsWith(shown.toString(u"dd.MM.yyyy, ")));
        const TCsvDay& row = listed.at(date);
        EXPECT_EQ(PanelValues(*days), row.Values) << date.toStdString();
        EXPECT_EQ(ToldCrossings(Label(*days, "dayCrossings")), row.Crossings);
        // What a screen reader hears of the day.
        const QString spoken =
            QAccessible::queryAccessibleInterface(&view)->text(QAccessible::Name);
        EXPECT_TRUE(spoken.startsWith(shown.toString(u"dd.MM.yyyy"))) << spoken.toStdString();
        // This compares an optional with a plain array: nullopt is unequal to any row, so a spoken
        // text without all three values fails.
        EXPECT_EQ(SpokenValues(spoken), row.Values) << spoken.toStdString();
        EXPECT_EQ(ToldCrossings(spoken), row.Crossings);

        const QString lines[] = {Label(*days, "physicalValue"), Label(*days, "emotionalValue"),
                                 Label(*days, "intellectualValue")};
        for (std::size_t r = 0; r < 3; ++r) {
            // Counts the days from the chosen one to the rhythm's next listed passage, zero when
            // it falls on the day itself. For a passage three days on the line must contain " 3
            // д"; the leading space keeps "13 д" from matching, and the single letter suits each
            // Russian form of the word for day.
            int ahead = 0;
            while (listed.at(Iso(AddDays(step.Chosen, ahead))).Crossings[r].isEmpty())
                ++ahead;
            EXPECT_TRUE(ahead == 0 ? lines[r].endsWith(QStringLiteral("в этот день"))
                                   : lines[r].contains(QStringLiteral(" %1 д").arg(ahead)))
                << lines[r].toStdString();
            // The listed values are whole percentages, so near a crest or a trough the neighbours
            // may be equal or one apart and say nothing certain. Neighbours of 40 and 60 must read
            // "растет", while 99 and 99 are passed over.
            const int before = listed.at(Iso(AddDays(step.Chosen, -1))).Values[r];
            const int after = listed.at(Iso(AddDays(step.Chosen, 1))).Values[r];
            if (std::abs(after - before) >= 2) {
                EXPECT_TRUE(lines[r].contains(after > before ? QStringLiteral("растет")
                                                             : QStringLiteral("падает")))
                    << lines[r].toStdString();
                ++checkedDirections;
            }
        }
    }
    // Ten steps with three rhythms allow at most 30 direction checks. Asking for more than 20
    // keeps the condition above from quietly skipping most of them.
    EXPECT_GT(checkedDirections, 20);
}

// The birth day is a floor for the first day and the chosen one, whichever way the user tries to
// go earlier: by key, by wheel or by changing the length of the span.
TEST_F(DaysWindowTest, TheSpanNeverStartsBeforeTheBirthDay) {
    // Born four days before today.
    app.window.Chart().Show(Biorhythm({2009, 1, 10, 5}, "Дуб", "Дуб  10.1.2009г__5ч"));
    TDaysWindow* days = Open();
    ASSERT_NE(days, nullptr);
    TDaysView& view = days->View();
    const TChartDay born{2009, 1, 10};
    // Seven days before today would be 7 January, before the birth, so the span starts on the
    // 10th; the chosen day is still today.
    EXPECT_EQ(view.Span(), (TDaysSpan{born, 28, {2009, 1, 14}}));
    auto* spanBox = days->findChild<QComboBox*>(QStringLiteral("spanBox"));
    const struct {
        const char* Step;
        std::function<void()> Do;
    } steps[] = {
        {"PgUp", [&] { QTest::keyClick(&view, Qt::Key_PageUp); }},
        {"←", [&] { QTest::keyClick(&view, Qt::Key_Left); }},
        {"the wheel turned away, back in time",
         [&] {
             // The wheel's angle is in eighths of a degree, 120 to a notch, and positive when
             // turned away from the user. The pixel delta is left empty, so the angle alone can
             // move the span.
             QWheelEvent wheel(QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)), QPoint(),
                               QPoint(0, 3 * 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                               false);
             QApplication::sendEvent(&view, &wheel);
         }},
        {"three months", [&] { spanBox->setCurrentIndex(2); }},
        {"two weeks", [&] { spanBox->setCurrentIndex(0); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Step);
        step.Do();
        // PgUp from the 14th would reach the 7th and is held at the 10th. The later steps must
        // leave both days there.
        EXPECT_EQ(view.Span().First, born);
        EXPECT_EQ(view.Span().Chosen, born);
    }
    EXPECT_EQ(view.Span().Count, 14);

    // Born after today: the birth day is the first day shown and the chosen one.
    app.window.Chart().Show(Biorhythm({2009, 2, 1, 12}, "Ель", "Ель  1.2.2009г__12ч"));
    // The length of 14 days chosen in the last step survives the change of person, while the
    // chosen day, 10 January, moves up to the new birth day.
    EXPECT_EQ(view.Span(), (TDaysSpan{{2009, 2, 1}, 14, {2009, 2, 1}}));
    EXPECT_EQ(Label(*days, "dayHeading"), QStringLiteral("01.02.2009, воскресенье"));
    // Home asks for today, 14 January, which lies before this birth, so it ends on the birth day
    // as well.
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.Span(), (TDaysSpan{{2009, 2, 1}, 14, {2009, 2, 1}}));
}

// A notch of the wheel moves two weeks a day, four weeks two days and three months six.
TEST_F(DaysWindowTest, TheWheelMovesTheSpanByNotches) {
    app.window.Chart().Show(Klyon);
    TDaysWindow* days = Open();
    ASSERT_NE(days, nullptr);
    TDaysView& view = days->View();
    const auto turn = [&view](int eighths) {
        QWheelEvent wheel(QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, eighths), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        // sendEvent delivers the event before it returns, so the span can be read straight after
        // each turn.
        QApplication::sendEvent(&view, &wheel);
    };
    turn(-120); // towards the user: later days
    EXPECT_EQ(view.Span(), (TDaysSpan{{2009, 1, 9}, 28, {2009, 1, 14}}));
    turn(-60); // half a notch waits for the other half
    EXPECT_EQ(view.Span().First, (TChartDay{2009, 1, 9}));
    // The two halves add up to one notch of two days, 9 to 11 January. Were the first half
    // dropped, slow or fine-grained wheels would never move the span.
    turn(-60);
    EXPECT_EQ(view.Span().First, (TChartDay{2009, 1, 11}));
    // Three notches back are six days, 11 to 5 January. The chosen day stays on the 14th since it
    // is still within the span.
    turn(3 * 120);
    EXPECT_EQ(view.Span(), (TDaysSpan{{2009, 1, 5}, 28, {2009, 1, 14}}));
    days->findChild<QComboBox*>(QStringLiteral("spanBox"))->setCurrentIndex(2);
    turn(-120);
    // The longer span kept its first day, the 5th, and one notch of six days brings it to the
    // 11th.
    EXPECT_EQ(view.Span(), (TDaysSpan{{2009, 1, 11}, 91, {2009, 1, 14}}));
}

// Whichever way a chart gets drawn, the window shows its first person next; the drop-down
// offers the second person of a compatibility chart and, while a list is open, everyone in it.
// The backdrop leaves the window as it was.
TEST_F(DaysWindowTest, FollowsTheChartDocumentWhicheverWayTheChartIsDrawn) {
    // The captions in the order of the drop-down, so that the checks cover both who is offered and
    // who comes first.
    const auto offered = [](TDaysWindow& days) {
        QStringList captions;
        auto* box = days.findChild<QComboBox*>(QStringLiteral("personBox"));
        for (int i = 0; i < box->count(); ++i)
            captions << box->itemText(i);
        return captions;
    };
    app.window.Chart().Show(Klyon);
    TDaysWindow* days = Open();
    ASSERT_NE(days, nullptr);
    TDaysView& view = days->View();
    // Moves the choice to the 15th, off today, so that a window that fell back to today on a new
    // chart would be noticed.
    QTest::keyClick(&view, Qt::Key_Right);

    RequestBiorhythm("Берёза", "02", "11", "1982", "18");
    EXPECT_EQ(view.Person().Caption, QStringLiteral("Берёза  2.11.1982г__18ч"));
    EXPECT_EQ(offered(*days), QStringList{QStringLiteral("Берёза  2.11.1982г__18ч")});
    // The chosen day stays where it was.
    EXPECT_EQ(view.Span().Chosen, (TChartDay{2009, 1, 15}));
    // This row serves twice: Ясень of the compatibility chart below has the same birth day and
    // hour as Берёза, so his values must be the same.
    const std::map<QString, TCsvDay> bereza = ListedDays("02.11.1982", "18", "2009-01-15", 1);
    EXPECT_EQ(PanelValues(*days), bereza.at(QStringLiteral("2009-01-15")).Values);

    // The dialog's answers have to be in place before the button is clicked.
    app.AnswerCompatibilityWithKlyonAndYasen();
    app.window.CompatibilityButtonClick();
    EXPECT_EQ(view.Person().Caption, QStringLiteral("Клён  15.3.1980г__10ч"));
    EXPECT_EQ(offered(*days), (QStringList{QStringLiteral("Клён  15.3.1980г__10ч"),
                                           QStringLiteral("Ясень  2.11.1982г__18ч")}));
    days->findChild<QComboBox*>(QStringLiteral("personBox"))->setCurrentIndex(1);
    EXPECT_EQ(view.Person().Caption, QStringLiteral("Ясень  2.11.1982г__18ч"));
    EXPECT_EQ(PanelValues(*days), bereza.at(QStringLiteral("2009-01-15")).Values);

    // A cancelled request leaves the backdrop, and the window as it was.
    app.toolkit.ModalAnswers.push_back(
        [](QDialog& shown) { static_cast<TBiorhythmDialog&>(shown).cancelButton->click(); });
    app.window.BiorhythmButtonClick();
    // The cancelled request has cleared the document, so the window must be keeping the people it
    // took from the last drawn chart.
    ASSERT_EQ(app.window.Chart().Content().ChartMode, TChartMode::cmNone);
    EXPECT_EQ(view.Person().Caption, QStringLiteral("Ясень  2.11.1982г__18ч"));
    EXPECT_EQ(offered(*days).size(), 2);

    // A list: its people after the chart's, each once.
    OpenList({QStringLiteral("15.03.1980г, 10ч. Клён"), QStringLiteral("01.01.1970г, 08ч. Арка"),
              QStringLiteral("02.11.1982г, 18ч. Берёза")});
    // Клён is in both the chart and the list and appears once. Берёза shares her birth with Ясень
    // but not the name, and keeps an entry of her own, so the birth alone does not make two people
    // one.
    EXPECT_EQ(offered(*days), (QStringList{QStringLiteral("Клён  15.3.1980г__10ч"),
                                           QStringLiteral("Ясень  2.11.1982г__18ч"),
                                           QStringLiteral("Арка  1.1.1970г__8ч"),
                                           QStringLiteral("Берёза  2.11.1982г__18ч")}));
    // Filling the drop-down anew must not change the person selected in it.
    EXPECT_EQ(view.Person().Caption, QStringLiteral("Ясень  2.11.1982г__18ч"));
    days->findChild<QComboBox*>(QStringLiteral("personBox"))->setCurrentIndex(2);
    EXPECT_EQ(view.Person().Caption, QStringLiteral("Арка  1.1.1970г__8ч"));

    // The family window's double click draws Берёза's chart, and the window follows.
    app.Trigger("familyDays");
    TFamilyWindow* family = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<TFamilyWindow*>(widget))
            family = window;
    }
    ASSERT_NE(family, nullptr);
    auto* person = family->findChild<QComboBox*>(QStringLiteral("personFilter"));
    person->setCurrentIndex(3);
    // Confirms that index 3 is Берёза before a row is drawn, because the family window's filter
    // has its own order, different from the drop-down's.
    ASSERT_EQ(person->currentText(), QStringLiteral("Берёза  2.11.1982г__18ч"));
    family->DrawRow(0);
    family->close();
    EXPECT_EQ(view.Person().Caption, QStringLiteral("Берёза  2.11.1982г__18ч"));
    EXPECT_EQ(offered(*days).front(), QStringLiteral("Берёза  2.11.1982г__18ч"));
}

// The view drawn in the window against the days picture drawn into an image from the same
// values: plumbing only (the picture itself is checked in the charts' tests).
TEST_F(DaysWindowTest, FollowsThePaletteAndTheColoursInForce) {
    app.window.Chart().Show(Klyon);
    TDaysWindow* days = Open();
    ASSERT_NE(days, nullptr);
    TDaysView& view = days->View();
    // The day span and marks are written out as constants and not read from the view, so a wrong
    // span in the window shows up as a different picture.
    const auto expected = [&](const TChartColours& colours) {
        TDaysPicture picture;
        picture.Colours = colours;
        picture.Birth = {1980, 3, 15, 10};
        picture.Caption = QStringLiteral("Клён  15.3.1980г__10ч");
        picture.First = {2009, 1, 7};
        picture.Count = 28;
        picture.Today = TChartDay{2009, 1, 14};
        picture.Chosen = TChartDay{2009, 1, 14};
        QImage image(view.size(), QImage::Format_RGB32);
        // A new QImage has undefined pixels; filling it gives any spot the picture does not paint
        // a known colour.
        image.fill(Qt::black);
        TQtCanvas canvas(image);
        DrawDaysPicture(picture, canvas, view.size());
        return image;
    };
    const auto shown = [&] {
        // Pending events are handled first, so that a change of palette has reached the view. Both
        // images are brought to one format because QImage treats different formats as unequal.
        QApplication::processEvents();
        return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The set of colours is carried through the test: after the dark palette only the physical
    // colour is replaced, so the last expected picture is dark with one line's colour changed.
    TChartColours colours;
    ApplyPalette(colours, TPalette::Normal);
    EXPECT_TRUE(shown() == expected(colours));

    app.Trigger("darkPalette");
    ApplyPalette(colours, TPalette::Dark);
    EXPECT_TRUE(shown() == expected(colours));

    app.toolkit.ColorAnswers.push_back(Rgb(10, 200, 30));
    app.Trigger("physColor");
    colours.PhysColor = Rgb(10, 200, 30);
    EXPECT_TRUE(shown() == expected(colours));
    // The panel's mark of the rhythm takes the colour too.
    EXPECT_EQ(
        days->findChild<QLabel*>(QStringLiteral("physicalMark"))->palette().color(QPalette::Window),
        QColor(10, 200, 30));
}

// The span's days are the items of a list, each saying its date, its three values and its
// passages as the program's listing has them; the chosen day is the current item and the
// view's name. (The events that tell a screen reader of a new chosen day need the
// accessibility bus, which the offscreen platform has not: the screen reader's journey
// listens for them.)
TEST_F(DaysWindowTest, AScreenReaderWalksTheSpansDaysAndHearsEachChosenDay) {
    const std::map<QString, TCsvDay> listed = ListedDays("15.03.1980", "10", "2009-01-01", 40);
    app.window.Chart().Show(Klyon);
    TDaysWindow* days = Open();
    ASSERT_NE(days, nullptr);
    TDaysView& view = days->View();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 28);
    // Accessible rectangles are in screen coordinates, so the view's own rectangle is mapped there
    // before the two are compared.
    const QRect viewOnScreen(view.mapToGlobal(QPoint(0, 0)), view.size());
    int crossings = 0;
    for (int i = 0; i < list->childCount(); ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* item = list->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(list->indexOfChild(item), i);
        EXPECT_TRUE(viewOnScreen.contains(item->rect()));
        // Dates are counted from the known first day and not from the view: item 0 is 7 January
        // and item 27 is 3 February, within the 40 days listed.
        const QDate date = QDate(2009, 1, 7).addDays(i);
        const QString name = item->text(QAccessible::Name);
        EXPECT_TRUE(name.startsWith(date.toString(u"dd.MM.yyyy"))) << name.toStdString();
        const TCsvDay& row = listed.at(date.toString(Qt::ISODate));
        EXPECT_EQ(SpokenValues(name), row.Values) << name.toStdString();
        EXPECT_EQ(ToldCrossings(name), row.Crossings) << name.toStdString();
        for (const QString& crossing : row.Crossings)
            crossings += crossing.isEmpty() ? 0 : 1;
        // Item 7 is 14 January, the day chosen at first; exactly that one may be selected and
        // focused.
        EXPECT_EQ(item->state().selected, i == 7);
        EXPECT_EQ(item->state().focused, i == 7);
    }
    // Without this the passage comparisons could all be of empty strings with empty strings.
    EXPECT_GT(crossings, 3);
    // The pointers are compared, so asking for the same day twice has to give the same interface
    // object.
    EXPECT_EQ(list->focusChild(), list->child(7));

    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_TRUE(list->text(QAccessible::Name).startsWith(QStringLiteral("15.01.2009")));
    EXPECT_EQ(list->focusChild(), list->child(8));

    // Two weeks: fewer items, other days.
    QAccessibleInterface* lastOfFour = list->child(27);
    days->findChild<QComboBox*>(QStringLiteral("spanBox"))->setCurrentIndex(0);
    EXPECT_EQ(list->childCount(), 14);
    EXPECT_FALSE(lastOfFour->isValid());
    EXPECT_TRUE(list->child(0)
                    ->text(QAccessible::Name)
                    .startsWith(QDate(view.Span().First.Year, view.Span().First.Month,
                                      view.Span().First.Day)
                                    .toString(u"dd.MM.yyyy")));
}

// "Сохранить картинку…" writes what "render days" draws for the same person, span, palette
// and chosen day with today marked: the very same PNG bytes.
TEST_F(DaysWindowTest, SavesThePictureThatRenderDaysDraws) {
    app.window.Chart().Show(Klyon);
    TDaysWindow* days = Open();
    ASSERT_NE(days, nullptr);
    TDaysView& view = days->View();
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Right);
    // Runs the command inside the test's process and returns the file's bytes. Each call writes
    // over the same rendered.png, so the result is read back at once.
    const auto rendered = [&](const QStringList& more) {
        const QString path = folder.filePath(QStringLiteral("rendered.png"));
        QString output;
        QString errors;
        QTextStream out(&output);
        QTextStream err(&errors);
        const QStringList arguments =
            QStringList{"kvarelon", "render", "days", "--birth",      "15.03.1980", "--hour",
                        "10",       "--name", "Клён", "--mark-today", "--output",   path} +
            more;
        // The date handed in is the one the toolkit holds as today; with another date --mark-today
        // would mark another column and the bytes would differ.
        EXPECT_EQ(RunCommandLine(arguments, out, err, QDate(2009, 1, 14)), 0)
            << errors.toStdString();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    // The file named, or the one written for it.
    const auto saved = [&](const QString& name, const QString& written = QString()) {
        // The file name is queued before the click that asks for it. The second parameter names
        // the file to read back when the window adds an extension to the name given.
        app.toolkit.FileAnswers.push_back(folder.filePath(name));
        days->SavePictureClick();
        QFile file(folder.filePath(written.isEmpty() ? name : written));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    };

    const QByteArray normal = saved(QStringLiteral("normal.png"));
    EXPECT_TRUE(normal.startsWith("\x89PNG"));
    // Two steps right from the 14th choose the 16th. No --count is given, so the command's own
    // default has to agree with the window's 28 days.
    EXPECT_EQ(normal, rendered({"--from", "2009-01-07", "--day", "2009-01-16"}));
    ASSERT_FALSE(app.toolkit.FileDialogsShown.empty());
    const TFileDialog& asked = app.toolkit.FileDialogsShown.back();
    EXPECT_EQ(asked.Kind, TFileDialog::TKind::Save);
    EXPECT_EQ(asked.Filter, QStringLiteral("Файлы PNG (*.png)|*.png|Файлы PDF (*.pdf)|*.pdf"));
    // The suggested name carries the first day of the span, not the chosen day or today, and no
    // extension.
    EXPECT_EQ(asked.FileName, QStringLiteral("kvarelon-days-2009-01-07"));
    EXPECT_TRUE(asked.OverwritePrompt);
    EXPECT_EQ(app.toolkit.Messages.back(), QStringLiteral("картинка сохранена в png-формате!"));

    app.Trigger("darkPalette");
    days->findChild<QComboBox*>(QStringLiteral("spanBox"))->setCurrentIndex(2);
    EXPECT_EQ(saved(QStringLiteral("dark.png")),
              rendered({"--from", "2009-01-07", "--count", "91", "--palette", "dark", "--day",
                        "2009-01-16"}));

    // A name without an extension gets the filter's; a file of that name is asked about.
    const QString picture = folder.filePath(QStringLiteral("picture.png"));
    EXPECT_TRUE(
        saved(QStringLiteral("picture"), QStringLiteral("picture.png")).startsWith("\x89PNG"));
    {
        // Known contents show afterwards whether the file was touched. The block closes the file,
        // so the text is written out before the window looks at it.
        QFile old(picture);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // The number of messages is kept so that a refusal can be shown to add none, neither of
    // success nor of failure.
    const std::size_t messages = app.toolkit.Messages.size();
    app.toolkit.QuestionAnswers.push_back(false);
    app.toolkit.FileAnswers.push_back(folder.filePath(QStringLiteral("picture")));
    days->SavePictureClick();
    // One question in all, so the earlier saves under new names asked nothing. The question names
    // the file with its extension, since that is the one that would be replaced.
    ASSERT_EQ(app.toolkit.Questions.size(), 1U);
    EXPECT_EQ(app.toolkit.Questions.back(),
              QStringLiteral("Файл «%1» уже существует.\rЗаменить его?")
                  .arg(QDir::toNativeSeparators(picture)));
    EXPECT_EQ(app.toolkit.Messages.size(), messages);
    {
        QFile kept(picture);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old"));
    }
    app.toolkit.QuestionAnswers.push_back(true);
    EXPECT_TRUE(
        saved(QStringLiteral("picture"), QStringLiteral("picture.png")).startsWith("\x89PNG"));

    // The format follows the extension in the name; the same click that wrote PNG files before now
    // writes a PDF.
    EXPECT_TRUE(saved(QStringLiteral("page.pdf")).startsWith("%PDF-"));
    EXPECT_EQ(app.toolkit.Messages.back(), QStringLiteral("картинка сохранена в pdf-формате!"));

    // A folder that already has the name makes the write fail whatever rights the test runs with,
    // and the user must then be told that the picture was not saved.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("taken.png")));
    app.toolkit.FileAnswers.push_back(folder.filePath(QStringLiteral("taken.png")));
    days->SavePictureClick();
    EXPECT_TRUE(app.toolkit.Messages.back().startsWith(QStringLiteral("картинка не сохранена")))
        << app.toolkit.Messages.back().toStdString();
}

} // namespace
} // namespace kvarelon
