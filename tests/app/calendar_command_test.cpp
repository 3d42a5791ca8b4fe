#include "app/main_window.h"
#include "support/fake_toolkit.h"
#include "support/test_paths.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kvarelon {
namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The DTSTAMP lines tell when a file was written; everything else must agree.
QByteArray WithoutStamps(QByteArray text) {
    static const QRegularExpression stamp(QStringLiteral("DTSTAMP:[0-9TZ]+\r\n"));
    return QString::fromUtf8(text).remove(stamp).toUtf8();
}

class CalendarCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        window_ = std::make_unique<TfmBior>(state_, toolkit_);
    }

    void Click() {
        QAction* item = window_->findChild<QAction*>(QStringLiteral("exportCalendar"));
        ASSERT_NE(item, nullptr);
        // The chart the test set up is shown; the menu follows what is shown.
        window_->Chart().Show(shown_);
        item->trigger();
    }

    // The question after the file dialog: how many hours before each moment to remind, or
    // cancelled.
    void AnswerReminder(std::optional<int> hours) {
        toolkit_.ModalAnswers.push_back([hours](QDialog& dialog) {
            auto* question = qobject_cast<QInputDialog*>(&dialog);
            ASSERT_NE(question, nullptr) << dialog.objectName().toStdString();
            EXPECT_EQ(question->objectName(), QStringLiteral("ReminderDialog"));
            EXPECT_EQ(question->intValue(), 0); // no reminder unless one is asked for
            if (!hours) {
                question->reject();
                return;
            }
            question->setIntValue(*hours);
            question->accept();
        });
    }

    // The events of the command line's calendar for the chart's person, 2009.
    QByteArray CommandLineCalendar(const QStringList& extra) {
        const QString reference = folder_.filePath(QStringLiteral("reference.ics"));
        QProcess program;
        program.start(ProgramPath(),
                      QStringList{QStringLiteral("critical"), QStringLiteral("--birth"),
                                  QStringLiteral("15.03.1980"), QStringLiteral("--hour"),
                                  QStringLiteral("10"), QStringLiteral("--year"),
                                  QStringLiteral("2009"), QStringLiteral("--ics"), reference} +
                          extra);
        EXPECT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        return ReadAll(reference);
    }

    void SetBiorhythmChart(std::uint16_t year) {
        shown_.ChartMode = TChartMode::cmBiorhythm;
        shown_.Year = year;
        shown_.BioBirth.Year = 1980;
        shown_.BioBirth.Month = 3;
        shown_.BioBirth.Day = 15;
        shown_.BioBirth.Hour = 10;
        shown_.BioName.clear();
        shown_.BioCaption = QStringLiteral("  15.3.1980г__10ч");
    }

    QTemporaryDir folder_;
    TFakeToolkit toolkit_;
    TChartState state_;
    std::unique_ptr<TfmBior> window_;
    TChartContent shown_; // the chart on the screen at the next click
};

// The window writes the same events as the command line's --ics for the chart's person and
// year (plumbing: the command line's file is checked by an outside reader elsewhere).
TEST_F(CalendarCommandTest, SavesTheChartsMomentsAsTheCommandLineDoes) {
    SetBiorhythmChart(2009);
    const QString path = folder_.filePath(QStringLiteral("year"));
    toolkit_.FileAnswers.push_back(path);
    AnswerReminder(0);
    Click();

    ASSERT_EQ(toolkit_.FileDialogsShown.size(), 1u);
    const TFileDialog& shown = toolkit_.FileDialogsShown.front();
    EXPECT_EQ(shown.Kind, TFileDialog::TKind::Save);
    EXPECT_TRUE(shown.Filter.contains(QStringLiteral("*.ics")));
    // A name typed without an extension gets ".ics".
    const QByteArray written = ReadAll(path + QStringLiteral(".ics"));
    ASSERT_FALSE(written.isEmpty());

    const QByteArray expected = CommandLineCalendar({});
    // The titles differ (the window names the person); the events must not.
    const auto events = [](const QByteArray& text) {
        return WithoutStamps(text.mid(text.indexOf("BEGIN:VEVENT")));
    };
    EXPECT_EQ(events(written), events(expected));
    ASSERT_EQ(toolkit_.Messages.size(), 1u);
    EXPECT_EQ(toolkit_.Messages.front(),
              QStringLiteral("календарь сохранен: %1 событий").arg(written.count("BEGIN:VEVENT")));
}

// A reminder asked for in the window is the command line's --remind: every event has the
// same alarm (the alarm itself is read by two outside parsers elsewhere).
TEST_F(CalendarCommandTest, AddsTheReminderAskedForAfterTheFileIsChosen) {
    SetBiorhythmChart(2009);
    const QString path = folder_.filePath(QStringLiteral("remind.ics"));
    toolkit_.FileAnswers.push_back(path);
    AnswerReminder(36);
    Click();
    EXPECT_EQ(toolkit_.ModalCount, 1);
    const QByteArray written = ReadAll(path);
    const qsizetype events = written.count("BEGIN:VEVENT");
    ASSERT_GT(events, 70);
    EXPECT_EQ(written.count("BEGIN:VALARM\r\nACTION:DISPLAY\r\n"), events);
    EXPECT_EQ(written.count("TRIGGER:-PT36H\r\n"), events);
    const QByteArray expected =
        CommandLineCalendar({QStringLiteral("--remind"), QStringLiteral("36")});
    const auto eventsOf = [](const QByteArray& text) {
        return WithoutStamps(text.mid(text.indexOf("BEGIN:VEVENT")));
    };
    EXPECT_EQ(eventsOf(written), eventsOf(expected));
}

// Cancelling the reminder question cancels the command: no file, no message.
TEST_F(CalendarCommandTest, ACancelledReminderQuestionWritesNothing) {
    SetBiorhythmChart(2009);
    const QString path = folder_.filePath(QStringLiteral("cancelled.ics"));
    toolkit_.FileAnswers.push_back(path);
    AnswerReminder(std::nullopt);
    Click();
    EXPECT_EQ(toolkit_.ModalCount, 1);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(toolkit_.Messages.empty());
}

// Birth data that fail the checks give no person: the command says so before any dialog, and
// a calendar already there stays byte for byte.
TEST_F(CalendarCommandTest, ABirthThatFailsTheChecksKeepsTheOldFile) {
    const QString path = folder_.filePath(QStringLiteral("old.ics"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("OLD CALENDAR\r\n");
    }
    const struct {
        const char* name;
        std::uint16_t day, month, hour;
    } cases[] = {{"31 February", 31, 2, 10}, {"month 13", 15, 13, 10}, {"hour 25", 15, 3, 25}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        SetBiorhythmChart(2009);
        shown_.BioBirth.Day = row.day;
        shown_.BioBirth.Month = row.month;
        shown_.BioBirth.Hour = row.hour;
        toolkit_.Messages.clear();
        toolkit_.FileDialogsShown.clear();
        toolkit_.FileAnswers = {path};
        AnswerReminder(0);
        Click();
        toolkit_.FileAnswers.clear();
        toolkit_.ModalAnswers.clear();
        EXPECT_TRUE(toolkit_.FileDialogsShown.empty());
        EXPECT_EQ(toolkit_.Messages,
                  std::vector<QString>{QStringLiteral(
                      "календарь не записан: на графике нет\rчеловека с верной датой рождения")});
        EXPECT_EQ(ReadAll(path), QByteArray("OLD CALENDAR\r\n"));
    }
}

TEST_F(CalendarCommandTest, RefusesWithoutABiorhythmChartOrForAYearNoCalendarHolds) {
    const struct {
        const char* name;
        TChartMode mode;
        std::uint16_t year;
        std::size_t messages; // the backdrop's command is disabled and says nothing
    } cases[] = {
        {"backdrop", TChartMode::cmNone, 2009, 0},
        {"compatibility chart", TChartMode::cmCompatibility, 2009, 1},
        {"29 February 2100 on the chart only", TChartMode::cmBiorhythm, 2100, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        SetBiorhythmChart(row.year);
        shown_.ChartMode = row.mode;
        toolkit_.Messages.clear();
        toolkit_.FileDialogsShown.clear();
        toolkit_.FileAnswers.push_back(folder_.filePath(QStringLiteral("refused.ics")));
        Click();
        toolkit_.FileAnswers.clear();
        EXPECT_TRUE(toolkit_.FileDialogsShown.empty());
        EXPECT_EQ(toolkit_.Messages.size(), row.messages);
        EXPECT_FALSE(QFile::exists(folder_.filePath(QStringLiteral("refused.ics"))));
    }
}

TEST_F(CalendarCommandTest, ReportsAFileThatCannotBeWritten) {
    SetBiorhythmChart(2009);
    toolkit_.FileAnswers.push_back(folder_.filePath(QStringLiteral("missing/year.ics")));
    AnswerReminder(0);
    Click();
    ASSERT_EQ(toolkit_.Messages.size(), 1u);
    EXPECT_TRUE(toolkit_.Messages.front().startsWith(QStringLiteral("календарь не сохранен")))
        << toolkit_.Messages.front().toStdString();
}

} // namespace
} // namespace kvarelon
