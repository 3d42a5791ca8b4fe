/*
 * Checks the conversions between chart values and command-line text: a moment of a year becomes a
 * date with a minute of the day, which is written as an ISO date, a Russian date or a clock time,
 * while typed dates and small numbers are parsed into values. Minute 1440 is legal here and shows
 * as 24:00; CalendarDateTime turns it into 00:00 of the following day.
 */
#include "cli/cli_values.h"

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

TEST(MomentDateTime, RoundsToTheMinuteAndKeepsAMonthsEndInItsMonth) {
    TMonthDays common;
    SetFebruaryLength(common, 2009);
    TMonthDays leap;
    SetFebruaryLength(leap, 2008);
    // The rows hold references, so both month tables must outlive them. DayPos counts days from
    // the month's start: 10.926913 is day 11, and 0.926913 * 1440 = 1334.75 minutes rounds to
    // 1335, or 22:15.
    const struct {
        const TMonthDays& MonthDays;
        std::uint16_t Year;
        TYearMoment Moment;
        const char* Date;
        const char* Time;
    } rows[] = {
        {common, 2009, {1, 0.0}, "2009-01-01", "00:00"},
        {common, 2009, {1, 10.926913}, "2009-01-11", "22:15"},
        {common, 2009, {1, 31.0}, "2009-01-31", "24:00"},
        {common, 2009, {2, 0.0}, "2009-02-01", "00:00"},
        {common, 2009, {1, 30.9999}, "2009-01-31", "24:00"}, // 0.144 minutes short of the end
        {common, 2009, {3, 0.0003}, "2009-03-01", "00:00"},  // 0.432 minutes
        {common, 2009, {3, 0.0004}, "2009-03-01", "00:01"},  // 0.576 minutes
        {common, 2009, {4, 4.99999}, "2009-04-06", "00:00"},
        {common, 2009, {2, 28.0}, "2009-02-28", "24:00"},
        {leap, 2008, {2, 28.0}, "2008-02-29", "00:00"},
        {leap, 2008, {2, 29.0}, "2008-02-29", "24:00"},
        {common, 2009, {12, 31.0}, "2009-12-31", "24:00"},
        {common, 812, {6, 14.5}, "0812-06-15", "12:00"},
    };
    // A time that rounds up to a full day moves to the next date inside a month, as 4.99999 in
    // April gives 6 April 00:00, but stays at 24:00 on the month's last day. The month table
    // decides which applies: 28.0 in February ends the month in 2009 and starts the 29th in 2008.
    for (const auto& row : rows) {
        const TDateTime moment = MomentDateTime(row.MonthDays, row.Year, row.Moment);
        EXPECT_EQ(IsoDate(moment), QString::fromLatin1(row.Date)) << row.Moment.DayPos;
        EXPECT_EQ(ClockTime(moment), QString::fromLatin1(row.Time)) << row.Moment.DayPos;
    }
    EXPECT_EQ(RussianDate(MomentDateTime(common, 2009, {3, 1.5})), QStringLiteral("02.03.2009"));
}

// What a calendar, Python's datetime and a spreadsheet call the chart's 24:00 of a month's last
// day: 00:00 of the next day, in the charts' calendar, whose 1900 has a 29 February.
TEST(CalendarDateTime, TakesTheEndOfADayToTheNextDay) {
    // The last number is the minute of the day, so 615 is 10:15. Minute 1439 of 31 December stays
    // put, while 1440 carries through day, month and year.
    const struct {
        TDateTime Moment;
        TDateTime Calendar;
    } rows[] = {
        {{2009, 1, 31, 1440}, {2009, 2, 1, 0}},       {{2009, 2, 28, 1440}, {2009, 3, 1, 0}},
        {{2008, 2, 28, 1440}, {2008, 2, 29, 0}},      {{2008, 2, 29, 1440}, {2008, 3, 1, 0}},
        {{1900, 2, 28, 1440}, {1900, 2, 29, 0}},      {{2009, 4, 30, 1440}, {2009, 5, 1, 0}},
        {{2009, 12, 31, 1440}, {2010, 1, 1, 0}},      {{2009, 3, 5, 615}, {2009, 3, 5, 615}},
        {{2009, 12, 31, 1439}, {2009, 12, 31, 1439}},
    };
    for (const auto& row : rows) {
        const TDateTime got = CalendarDateTime(row.Moment);
        EXPECT_EQ(IsoDate(got) + u' ' + ClockTime(got),
                  IsoDate(row.Calendar) + u' ' + ClockTime(row.Calendar))
            << IsoDate(row.Moment).toStdString() << ' ' << ClockTime(row.Moment).toStdString();
    }
}

TEST(ParseDateValue, TakesOneOrTwoDigitsForDayAndMonthAndFourForTheYear) {
    // The text's shape decides, not the calendar: 31.04.2000 and 00.00.0000 parse, so a returned
    // value need not be a real date.
    const struct {
        const char* Text;
        bool Valid;
        TDateValue Value;
    } rows[] = {
        {"15.03.1980", true, {15, 3, 1980}},
        {"5.3.1980", true, {5, 3, 1980}},
        {"31.04.2000", true, {31, 4, 2000}},
        {"00.00.0000", true, {0, 0, 0}},
        {"15.03.80", false, {}},
        {"15/03/1980", false, {}},
        {"115.03.1980", false, {}},
        {"15.03.1980.", false, {}},
        {"", false, {}},
        {"-1.03.1980", false, {}},
        // Digits of other scripts are digits to a regular expression but no number to us.
        {"05.03.١٩٨٠", false, {}},
        {"٠٥.03.1980", false, {}},
    };
    for (const auto& row : rows) {
        const std::optional<TDateValue> value = ParseDateValue(QString::fromUtf8(row.Text));
        ASSERT_EQ(value.has_value(), row.Valid) << row.Text;
        if (value) {
            EXPECT_EQ(value->Day, row.Value.Day) << row.Text;
            EXPECT_EQ(value->Month, row.Value.Month) << row.Text;
            EXPECT_EQ(value->Year, row.Value.Year) << row.Text;
        }
    }
    // Four digits still fit, five do not; a sign, a fraction or digits of another script give no
    // number rather than a partial one.
    EXPECT_EQ(ParseSmallNumber(QStringLiteral("24")), 24);
    EXPECT_EQ(ParseSmallNumber(QStringLiteral("9999")), 9999);
    EXPECT_EQ(ParseSmallNumber(QStringLiteral("10000")), std::nullopt);
    EXPECT_EQ(ParseSmallNumber(QStringLiteral("-1")), std::nullopt);
    EXPECT_EQ(ParseSmallNumber(QStringLiteral("1.5")), std::nullopt);
    EXPECT_EQ(ParseSmallNumber(QStringLiteral("٢٤")), std::nullopt);
}

} // namespace
} // namespace kvarelon
