#include "app/main_window.h"
#include "support/fake_toolkit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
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
        QAction* item = window_->findChild<QAction*>(QStringLiteral("ICS1"));
        ASSERT_NE(item, nullptr);
        // Every command that changes the chart redraws it; the menu follows the redraw.
        window_->RedrawChart();
        item->trigger();
    }

    void SetBiorhythmChart(std::uint16_t year) {
        state_.ChartMode = TChartMode::cmBiorhythm;
        state_.Year = year;
        state_.BioYear = 1980;
        state_.BioMonth = 3;
        state_.BioDay = 15;
        state_.BioHour = 10;
        state_.BioName.clear();
        state_.BioCaption = QStringLiteral("  15.3.1980г__10ч");
    }

    QTemporaryDir folder_;
    TFakeToolkit toolkit_;
    TChartState state_;
    std::unique_ptr<TfmBior> window_;
};

// The window writes the same events as the command line's --ics for the chart's person and
// year (plumbing: the command line's file is checked by an outside reader elsewhere).
TEST_F(CalendarCommandTest, SavesTheChartsMomentsAsTheCommandLineDoes) {
    SetBiorhythmChart(2009);
    const QString path = folder_.filePath(QStringLiteral("year"));
    toolkit_.FileAnswers.push_back(path);
    Click();

    ASSERT_EQ(toolkit_.FileDialogsShown.size(), 1u);
    const TFileDialog& shown = toolkit_.FileDialogsShown.front();
    EXPECT_EQ(shown.Kind, TFileDialog::TKind::Save);
    EXPECT_TRUE(shown.Filter.contains(QStringLiteral("*.ics")));
    // A name typed without an extension gets ".ics".
    const QByteArray written = ReadAll(path + QStringLiteral(".ics"));
    ASSERT_FALSE(written.isEmpty());

    const QString reference = folder_.filePath(QStringLiteral("reference.ics"));
    QProcess program;
    program.start(QStringLiteral(KVARELON_EXECUTABLE),
                  {QStringLiteral("critical"), QStringLiteral("--birth"),
                   QStringLiteral("15.03.1980"), QStringLiteral("--hour"), QStringLiteral("10"),
                   QStringLiteral("--year"), QStringLiteral("2009"), QStringLiteral("--ics"),
                   reference});
    ASSERT_TRUE(program.waitForFinished(30000));
    ASSERT_EQ(program.exitCode(), 0);
    const QByteArray expected = ReadAll(reference);
    // The titles differ (the window names the person); the events must not.
    const auto events = [](const QByteArray& text) {
        return WithoutStamps(text.mid(text.indexOf("BEGIN:VEVENT")));
    };
    EXPECT_EQ(events(written), events(expected));
    ASSERT_EQ(toolkit_.Messages.size(), 1u);
    EXPECT_EQ(toolkit_.Messages.front(),
              QStringLiteral("календарь сохранен: %1 событий").arg(written.count("BEGIN:VEVENT")));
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
        state_.ChartMode = row.mode;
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
    Click();
    ASSERT_EQ(toolkit_.Messages.size(), 1u);
    EXPECT_TRUE(toolkit_.Messages.front().startsWith(QStringLiteral("календарь не сохранен")))
        << toolkit_.Messages.front().toStdString();
}

} // namespace
} // namespace kvarelon
