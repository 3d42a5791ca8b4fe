#pragma once

#include "platform/colour.h"

#include <QString>

#include <array>
#include <cstdint>

namespace kvarelon {

enum class TChartMode : std::uint8_t { cmNone = 0, cmBiorhythm = 1, cmCompatibility = 2 };

// The value 2 is not used.
enum class TInputState : std::uint8_t { isInvalid = 0, isValid = 1, isCancelled = 3 };

// Days per month, indexed by month 1 to 12. February stays 0 until the first chart sets it
// for the year it works in. A month outside 1 to 12 has 0 days, and writing it changes no
// month: no value, checked or not, makes the table read or write outside itself.
struct TMonthDays {
    std::array<std::uint8_t, 12> Days{31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    std::uint8_t& operator[](int month) {
        if (month < 1 || month > 12) {
            Outside = 0;
            return Outside;
        }
        return Days[static_cast<std::size_t>(month - 1)];
    }
    std::uint8_t operator[](int month) const {
        return month < 1 || month > 12 ? std::uint8_t{0}
                                       : Days[static_cast<std::size_t>(month - 1)];
    }

    std::uint8_t Outside = 0; // what an index outside 1 to 12 reads and writes
};

// Everything the program shows and remembers during one run. One instance, owned by the
// application and passed by reference; the drawing code only reads it, apart from TableTop
// (set by RedrawChart for the chart it draws), TableLeft (set by every drawing of the year
// table) and February in MonthDays (set for the year a chart works in).
struct TChartState {
    std::array<double, 4> ParsedNumbers{0.0, 0.0, 0.0, 0.0};
    std::uint16_t CellWidth = 20;  // pixels per day column
    std::uint16_t CellHeight = 30; // pixels per month row
    std::uint16_t TableLeft = 0;   // x of the year table's left edge
    std::uint16_t TableTop = 75;   // y of the year table's top edge
    TMonthDays MonthDays;
    std::uint8_t FixedSize = 1; // 1 = cells keep their size when the window is resized
    TChartMode ChartMode = TChartMode::cmNone;
    TInputState InputState = TInputState::isInvalid;
    TColor FlagStickColor = Rgb(192, 192, 192);
    TColor BackColor = Rgb(221, 221, 221);
    TColor TableColor = Rgb(255, 255, 255);
    TColor GridColor = Rgb(128, 128, 128);
    TColor LabelColor = Rgb(0, 0, 0);
    TColor NameColor = Rgb(128, 0, 128);
    TColor PhysColor = Rgb(255, 128, 0);
    TColor EmoColor = Rgb(80, 80, 255);
    TColor IntelColor = Rgb(0, 187, 0);
    std::uint16_t Year = 0; // target year of both charts; start-up sets the current year
    std::uint16_t BioYear = 0;
    std::uint16_t BioMonth = 0;
    std::uint16_t BioDay = 0;
    std::uint16_t BioHour = 0; // 0 to 24
    std::uint16_t Year1 = 0;
    std::uint16_t Year2 = 0;
    std::uint16_t Month1 = 0;
    std::uint16_t Month2 = 0;
    std::uint16_t Day1 = 0;
    std::uint16_t Day2 = 0;
    std::uint16_t Hour1 = 0;
    std::uint16_t Hour2 = 0;
    QString Name1;
    QString Name2;
    QString BioName;
    QString Caption1;
    QString Caption2;
    QString BioCaption;
};

// Round to the nearest integer, exact halves to the even neighbour.
std::int64_t RoundHalfEven(double value);

// Table top for a chart mode: CellHeight x 2.2 for biorhythm, x 2.7 for compatibility,
// rounded half to even (15 gives 40, 35 gives 94). Other modes keep the current value.
std::uint16_t TableTopFor(TChartMode mode, std::uint16_t cellHeight, std::uint16_t current);

} // namespace kvarelon
