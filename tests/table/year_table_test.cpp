/*
 * Checks the empty year table, meaning its background, grid, month and day names, captions and
 * title, before any marks are put on it. Each test adjusts the picture first, then draws once
 * through the fixture, which keeps the returned frame and leaves the operations on a recording
 * canvas. Helpers pick operations by kind or by exact text without changing their order, so
 * indexes into the results follow the drawing order. Expected positions are sums of cell sizes and
 * the recording canvas's fixed character metrics. Parameterised suites cover the length of
 * February and the cell heights at which the month names change font.
 */
#include "platform/recording_canvas.h"
#include "table/table_text.h"
#include "table/year_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kvarelon {
namespace {

// The recording canvas with a tooltip colour of its own, to see that the captions use it.
class TTooltipCanvas : public TRecordingCanvas {
public:
    // An unlikely colour, so that a caption box can't match by accident with one of the picture's
    // own colours.
    TColor InfoBackground() const override { return Rgb(1, 2, 3); }
};

// The default cell of 20 x 30 in biorhythm mode (table top 66). With the recording canvas's
// metrics the label font of 15 points is 11 pixels a character, so TableLeft = 8 * 11 + 5.
class YearTable : public ::testing::Test {
protected:
    // The three captions differ from one another, so a search for one can't find another and a
    // test can tell which of them a chart mode draws.
    YearTable() {
        state.CellWidth = 20;
        state.CellHeight = 30;
        state.ChartMode = TChartMode::cmBiorhythm;
        state.BioCaption = QStringLiteral("Клён  5.3.2000г__12ч");
        state.Caption1 = QStringLiteral("Первый");
        state.Caption2 = QStringLiteral("Второй");
    }

    // Operations pile up on the canvas from call to call, so a test draws once, after its changes
    // to the picture.
    void Draw(std::uint16_t year = 2009) { frame = DrawYearTable(state, canvas, year); }

    std::vector<TDrawOp> OpsOf(TDrawKind kind) const {
        std::vector<TDrawOp> result;
        for (const TDrawOp& op : canvas.Ops()) {
            if (op.Kind == kind)
                result.push_back(op);
        }
        return result;
    }

    // The match is exact, spaces included: captions are drawn with added spaces and must be
    // searched for with them.
    std::vector<TDrawOp> TextsOf(const QString& text) const {
        std::vector<TDrawOp> result;
        for (const TDrawOp& op : OpsOf(TDrawKind::Text)) {
            if (op.Text == text)
                result.push_back(op);
        }
        return result;
    }

    TChartPicture state;
    TTooltipCanvas canvas;
    TTableFrame frame;
};

TEST_F(YearTable, BackgroundThenTableBodyOutlinedInGridColour) {
    Draw();
    EXPECT_EQ(frame.Left, 93);
    EXPECT_EQ(frame.Top, 66);
    const std::vector<TDrawOp> rects = OpsOf(TDrawKind::Rectangle);
    // Later drawing adds more rectangles, the month-end blanks among them, so only a minimum is
    // required before the first two are read.
    ASSERT_GE(rects.size(), 2u);
    // The background has a fixed size whatever the surface.
    EXPECT_EQ(rects[0].X1, 0);
    EXPECT_EQ(rects[0].Y1, 0);
    EXPECT_EQ(rects[0].X2, 2000);
    EXPECT_EQ(rects[0].Y2, 1600);
    EXPECT_EQ(rects[0].Settings.BrushColor, state.BackColor);
    EXPECT_EQ(rects[0].Settings.PenColor, state.BackColor);

    // The body is 31 cells wide and 12 rows high: 31 * 20 = 620, and 66 + 12 * 30 = 426.
    EXPECT_EQ(rects[1].X1, 93);
    EXPECT_EQ(rects[1].Y1, 66);
    EXPECT_EQ(rects[1].X2, 93 + 620);
    EXPECT_EQ(rects[1].Y2, 426);
    EXPECT_EQ(rects[1].Settings.BrushColor, state.TableColor);
    EXPECT_EQ(rects[1].Settings.BrushStyle, TBrushStyle::Solid);
    EXPECT_EQ(rects[1].Settings.PenColor, state.GridColor);
    EXPECT_EQ(rects[1].Settings.PenWidth, 1);
}

TEST_F(YearTable, GridHasThinDayLinesThickFifthsAndAlternatingMonthLines) {
    Draw();
    const std::vector<TDrawOp> lines = OpsOf(TDrawKind::Line);
    // In drawing order: 30 thin day lines, 7 thick lines at each fifth day from 0 to 30, 6 thin
    // month lines and 7 thick ones. The index runs on through the four loops, so the order of the
    // groups is checked too.
    ASSERT_EQ(lines.size(), 30u + 7u + 6u + 7u);
    const int tl = 93;
    std::size_t i = 0;
    // There is no line for day 31, whose right edge at 620 is the outline of the table's body.
    for (int day = 1; day <= 30; ++day, ++i) {
        SCOPED_TRACE(day);
        EXPECT_EQ(lines[i].Settings.PenWidth, 1);
        EXPECT_EQ(lines[i].X1, tl + day * 20);
        EXPECT_EQ(lines[i].X2, tl + day * 20);
        EXPECT_EQ(lines[i].Y1, 66);
        EXPECT_EQ(lines[i].Y2, 426);
    }
    // These repeat the thin lines at 100, 200 and so on up to 600. Coming later, the thick line
    // covers the thin one.
    for (int fifth = 0; fifth <= 6; ++fifth, ++i) {
        SCOPED_TRACE(fifth);
        EXPECT_EQ(lines[i].Settings.PenWidth, 2);
        EXPECT_EQ(lines[i].X1, tl + fifth * 100);
        EXPECT_EQ(lines[i].X2, tl + fifth * 100);
    }
    // Thin lines close the odd months, at 30, 90 and on to 330 below the table's top. The thick
    // ones below fall at 0, 60 and on to 360, which includes both edges of the table.
    for (int odd = 1; odd <= 6; ++odd, ++i) {
        SCOPED_TRACE(odd);
        EXPECT_EQ(lines[i].Settings.PenWidth, 1);
        EXPECT_EQ(lines[i].Y1, 66 + (2 * odd - 1) * 30);
        EXPECT_EQ(lines[i].Y2, lines[i].Y1);
        EXPECT_EQ(lines[i].X1, tl);
        EXPECT_EQ(lines[i].X2, tl + 620);
    }
    for (int even = 0; even <= 6; ++even, ++i) {
        SCOPED_TRACE(even);
        EXPECT_EQ(lines[i].Settings.PenWidth, 2);
        EXPECT_EQ(lines[i].Y1, 66 + 2 * even * 30);
        EXPECT_EQ(lines[i].X2, tl + 620);
    }
    for (const TDrawOp& line : lines)
        EXPECT_EQ(line.Settings.PenColor, state.GridColor);
}

struct TBlankCase {
    const char* Name;
    std::uint16_t Year;
    int FebruaryDays;
};

void PrintTo(const TBlankCase& row, std::ostream* os) {
    *os << row.Name;
}

class MonthEndBlanks : public YearTable, public ::testing::WithParamInterface<TBlankCase> {};

TEST_P(MonthEndBlanks, CutTheDaysAfterEachMonthsEnd) {
    const TBlankCase& row = GetParam();
    Draw(row.Year);
    // The frame's month lengths are indexed by month number, so February is 2, while the local
    // array below starts at 0 for January.
    EXPECT_EQ(frame.MonthDays[2], row.FebruaryDays);
    const int tl = 93;
    // Background, body, twelve blanks, the right strip.
    const std::vector<TDrawOp> rects = OpsOf(TDrawKind::Rectangle);
    ASSERT_EQ(rects.size(), 15u);
    const int monthDays[] = {31, row.FebruaryDays, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        // Two rectangles come before the blanks, so January's is at index 2 and December's at 13.
        const TDrawOp& blank = rects[static_cast<std::size_t>(month + 1)];
        // A blank starts at the end of the month's last day and runs to 32 cells, one beyond the
        // table. For a February of 28 days that is 93 + 560 = 653 to 93 + 640 = 733.
        EXPECT_EQ(blank.X1, tl + monthDays[month - 1] * 20);
        // One pixel below the row's top, so the grid line above the month stays visible.
        EXPECT_EQ(blank.Y1, 66 + (month - 1) * 30 + 1);
        EXPECT_EQ(blank.X2, tl + 32 * 20);
        EXPECT_EQ(blank.Y2, 66 + month * 30);
        EXPECT_EQ(blank.Settings.BrushColor, state.BackColor);
        EXPECT_EQ(blank.Settings.PenColor, state.GridColor);
        EXPECT_EQ(blank.Settings.PenWidth, 1);
        // The right-hand month name stands two pixels right of the month's last day.
        const std::vector<TDrawOp> names = TextsOf(MonthName(month));
        // Each month is named on both sides of its row, the left name first. Both entries are read
        // below, so any other count has to stop the test.
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[1].X1, tl + monthDays[month - 1] * 20 + 2);
        EXPECT_EQ(names[1].Y1, 66 + (month - 1) * 30 + 2);
        // The left name is checked by its right edge, because names of different lengths line up
        // against the table.
        EXPECT_EQ(names[0].X2, tl - 2);
    }
    // The strip comes after the blanks and paints over the part of them beyond day 31,
    // grid-coloured outlines included, from 714 to 733.
    const TDrawOp& strip = rects[14];
    EXPECT_EQ(strip.X1, tl + 620 + 1);
    EXPECT_EQ(strip.Y1, 66);
    EXPECT_EQ(strip.X2, tl + 640);
    EXPECT_EQ(strip.Y2, 426);
    EXPECT_EQ(strip.Settings.PenColor, state.BackColor);
    EXPECT_EQ(strip.Settings.BrushColor, state.BackColor);
}

// 1900 is expected to have 29 days in February, so a length that followed the Gregorian century
// rule would fail this row.
INSTANTIATE_TEST_SUITE_P(LeapAndCommonYears, MonthEndBlanks,
                         ::testing::Values(TBlankCase{"Leap2008", 2008, 29},
                                           TBlankCase{"Common2009", 2009, 28},
                                           TBlankCase{"Century1900IsLeap", 1900, 29}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The font also decides where the table starts, because the left margin has to hold the month
// names.
struct TLabelFontCase {
    int CellHeight;
    int Size;
    bool Bold;
    int TableLeft; // eight characters of the recording canvas's metrics plus 5
};

void PrintTo(const TLabelFontCase& row, std::ostream* os) {
    *os << "CellHeight " << row.CellHeight;
}

class LabelFontRule : public YearTable, public ::testing::WithParamInterface<TLabelFontCase> {};

TEST_P(LabelFontRule, SetsMonthNameFontAndTableLeft) {
    const TLabelFontCase& row = GetParam();
    state.CellHeight = static_cast<std::uint16_t>(row.CellHeight);
    // The rule is checked directly first, then through the drawn names, so a failure shows whether
    // the rule or its use has changed.
    EXPECT_EQ(LabelFont(row.CellHeight), (TFontChoice{row.Size, row.Bold}));
    Draw();
    EXPECT_EQ(frame.Left, row.TableLeft);
    for (int month = 1; month <= 12; ++month) {
        // Covers the names on both sides of the table, which share one font.
        for (const TDrawOp& name : TextsOf(MonthName(month))) {
            EXPECT_EQ(name.Settings.FontName, QStringLiteral("Arial"));
            EXPECT_EQ(name.Settings.FontSize, row.Size);
            EXPECT_EQ(name.Settings.FontBold, row.Bold);
            EXPECT_EQ(name.Settings.FontColor, state.LabelColor);
            EXPECT_EQ(name.Settings.BrushStyle, TBrushStyle::Clear);
        }
    }
}

// The size is half the cell height rounded down, 17 / 2 = 8 and 35 / 2 = 17, until at 36 it drops
// to 14 and turns bold. The margin follows the character width, not the height: sizes 8 and 9 both
// give 8 * 7 + 5 = 61.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, LabelFontRule,
    ::testing::Values(TLabelFontCase{17, 8, false, 61}, TLabelFontCase{18, 9, false, 61},
                      TLabelFontCase{35, 17, false, 109}, TLabelFontCase{36, 14, true, 101}),
    [](const auto& info) { return "CellHeight" + std::to_string(info.param.CellHeight); });

TEST_F(YearTable, DayLabelsAreNinePointsUpTo23AndAThirdPlusTwoFrom24) {
    // 24 / 3 + 2 = 10, and the default height of 30 gives the 12 points expected below.
    EXPECT_EQ(DayLabelSize(23), 9);
    EXPECT_EQ(DayLabelSize(24), 10);
    Draw();
    const int tl = 93;
    // Day labels at 12 points: 16 pixels, 9 a character, 20 high.
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        const std::vector<TDrawOp> labels = TextsOf(DayLabel(5 * i));
        // Each fifth day is labelled twice, above the table and then below it.
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0].Settings.FontSize, 12);
        // A label ends at the right edge of its day. For day 5 that is 93 + 100 = 193, and two
        // characters of 9 pixels put its start at 175.
        EXPECT_EQ(labels[0].X2, tl + 5 * i * 20);
        EXPECT_EQ(labels[0].X1, tl + 5 * i * 20 - 18);
        EXPECT_EQ(labels[0].Y1, 66 - 20);
        EXPECT_EQ(labels[1].X1, labels[0].X1);
        EXPECT_EQ(labels[1].Y1, 426);
    }
    // The leading space makes one-digit days as wide as two-digit ones, so the same 18 pixels fit
    // both.
    EXPECT_EQ(DayLabel(5), QStringLiteral(" 5"));
    EXPECT_EQ(DayLabel(30), QStringLiteral("30"));
}

TEST_F(YearTable, YearCaptionStandsOnTheTooltipColourAtCellWidth) {
    // The compatibility chart's table top: 30 x 2.7.
    state.ChartMode = TChartMode::cmCompatibility;
    Draw(2009);
    const std::vector<TDrawOp> captions = TextsOf(QStringLiteral(" на 2009г."));
    ASSERT_EQ(captions.size(), 1u);
    const TDrawOp& caption = captions[0];
    // 17 points bold: 23 pixels, 28 high.
    EXPECT_EQ(caption.X1, 20);
    // The caption's bottom stays 4 pixels above the table: 81 - 4 - 28 = 49.
    EXPECT_EQ(caption.Y1, 81 - 4 - 28);
    EXPECT_EQ(caption.Settings.FontSize, 17);
    EXPECT_TRUE(caption.Settings.FontBold);
    EXPECT_EQ(caption.Settings.FontColor, state.NameColor);
    EXPECT_EQ(caption.Settings.BrushStyle, TBrushStyle::Solid);
    EXPECT_EQ(caption.Settings.BrushColor, Rgb(1, 2, 3));
    // The largest 16-bit year must come out whole, neither cut nor negative.
    EXPECT_EQ(YearCaption(65535), QStringLiteral(" на 65535г."));
}

TEST_F(YearTable, BiorhythmModeDrawsOneCaptionAndItsTitle) {
    Draw();
    // The caption is drawn with a space on each side, which widens the coloured box around the
    // name.
    const std::vector<TDrawOp> captions = TextsOf(u' ' + state.BioCaption + u' ');
    ASSERT_EQ(captions.size(), 1u);
    // Person captions at 15 points: 25 pixels high.
    EXPECT_EQ(captions[0].X1, 93 + 60);
    EXPECT_EQ(captions[0].Y1, 66 - 15 - 8 - 25);
    EXPECT_EQ(captions[0].Settings.FontSize, 15);
    EXPECT_FALSE(captions[0].Settings.FontBold);
    EXPECT_EQ(captions[0].Settings.BrushColor, Rgb(1, 2, 3));
    EXPECT_EQ(captions[0].Settings.BrushStyle, TBrushStyle::Solid);
    // The compatibility chart's captions are filled in as well, so their absence shows that the
    // mode chooses what is drawn.
    EXPECT_TRUE(TextsOf(u' ' + state.Caption1 + u' ').empty());

    const std::vector<TDrawOp> titles = TextsOf(QStringLiteral(" Биоритмы"));
    ASSERT_EQ(titles.size(), 1u);
    // 17 points: 28 high.
    EXPECT_EQ(titles[0].X1, 2);
    // Comes to 3, so the title stands above the caption, whose top is at 18.
    EXPECT_EQ(titles[0].Y1, 66 - 28 - 30 - 5);
    EXPECT_EQ(titles[0].Settings.FontName, QStringLiteral("Impact"));
    EXPECT_EQ(titles[0].Settings.FontSize, 17);
    EXPECT_FALSE(titles[0].Settings.FontBold);
    EXPECT_EQ(titles[0].Settings.FontColor, state.LabelColor);
    // Unlike the captions, the title has no box and lets the background show through.
    EXPECT_EQ(titles[0].Settings.BrushStyle, TBrushStyle::Clear);
}

TEST_F(YearTable, CompatibilityModeDrawsTheFirstPersonAboveTheSecond) {
    state.ChartMode = TChartMode::cmCompatibility;
    // Has to be emptied before drawing, since the caption's text is taken from the picture then.
    state.Caption2.clear();
    Draw();
    EXPECT_EQ(frame.Top, 81);
    const std::vector<TDrawOp> first = TextsOf(QStringLiteral(" Первый "));
    // An empty caption still draws its two spaces on the box.
    const std::vector<TDrawOp> second = TextsOf(QStringLiteral("  "));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].X1, 93 + 80);
    EXPECT_EQ(second[0].Y1, 81 - 15 - 5 - 25);
    EXPECT_EQ(first[0].X1, 93 + 80);
    EXPECT_EQ(first[0].Y1, 81 - 15 - 7 - 50);
    EXPECT_EQ(second[0].Settings.BrushStyle, TBrushStyle::Solid);
    EXPECT_TRUE(TextsOf(u' ' + state.BioCaption + u' ').empty());
    EXPECT_EQ(TextsOf(QStringLiteral("Совместимость")).size(), 1u);
    EXPECT_TRUE(TextsOf(QStringLiteral(" Биоритмы")).empty());
}

TEST_F(YearTable, LeavesAClearBrushTheBackgroundPenAndTheDayLabelFont) {
    // At this height the month names turn bold. The default of 30 would leave a plain font and
    // could not show that the bold carries over to the day labels.
    state.CellHeight = 36;
    Draw();
    // Drawing doesn't restore the canvas, so these settings are what the next drawing on it starts
    // from.
    const TCanvasSettings& after = canvas.Settings();
    EXPECT_EQ(after.BrushStyle, TBrushStyle::Clear);
    EXPECT_EQ(after.BrushColor, state.BackColor);
    EXPECT_EQ(after.PenColor, state.BackColor);
    EXPECT_EQ(after.PenWidth, 1);
    EXPECT_EQ(after.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(after.FontColor, state.LabelColor);
    // Gives 14, the day labels' size, which shows that they set the font last.
    EXPECT_EQ(after.FontSize, 36 / 3 + 2);
    // The day labels keep the bold of the tall rows' month names.
    EXPECT_TRUE(after.FontBold);
}

} // namespace
} // namespace kvarelon
