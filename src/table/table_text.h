#pragma once

#include <QString>

#include <cstdint>

namespace kvarelon {

// Short month name, month 1 to 12 ("январь" to "декабрь", at most 8 characters).
QString MonthName(int month);

// Day label of day 1 to 31: exactly two characters, right-aligned (" 5", "10").
QString DayLabel(int day);

// " на 2009г.": the caption of the target year above the table.
QString YearCaption(std::uint16_t year);

// A font size in points and its weight.
struct TFontChoice {
    int Size = 8;
    bool Bold = false;

    bool operator==(const TFontChoice&) const = default;
};

// The font of the month names for a cell height in pixels: size 8 below 18, cellHeight div 2
// from 18 to 35, cellHeight div 3 + 2 bold from 36 on.
TFontChoice LabelFont(int cellHeight);

// Size in points of the day numbers above and below the table: cellHeight div 3 + 2 from 24
// on, 9 below.
int DayLabelSize(int cellHeight);

} // namespace kvarelon
