#pragma once

#include "rhythm/calendar.h"

namespace kvarelon {

// Where a drawn year table lies and how long the months of its year are: what the flags and
// bars drawn into it need besides the picture.
struct TTableFrame {
    int Left = 0;         // x of the table's left edge
    int Top = 0;          // y of the table's top edge
    TMonthDays MonthDays; // February set for the table's year
};

} // namespace kvarelon
