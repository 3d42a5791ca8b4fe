#pragma once

#include "platform/colour.h"
#include "rhythm/calendar.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace kvarelon {

enum class TChartMode : std::uint8_t { cmNone = 0, cmBiorhythm = 1, cmCompatibility = 2 };

// The value 2 is not used.
enum class TInputState : std::uint8_t { isInvalid = 0, isValid = 1, isCancelled = 3 };

// The nine colours of the picture; the defaults are the normal palette.
struct TChartColours {
    TColor FlagStickColor = Rgb(192, 192, 192);
    TColor BackColor = Rgb(221, 221, 221);
    TColor TableColor = Rgb(255, 255, 255);
    TColor GridColor = Rgb(128, 128, 128);
    TColor LabelColor = Rgb(0, 0, 0);
    TColor NameColor = Rgb(128, 0, 128);
    TColor PhysColor = Rgb(255, 128, 0);
    TColor EmoColor = Rgb(80, 80, 255);
    TColor IntelColor = Rgb(0, 187, 0);

    bool operator==(const TChartColours&) const = default;
};

// What a chart shows: which chart, its target year, the person of the biorhythm chart or the
// two people of the compatibility chart, their names and the caption lines above the table.
// Each person is one birth moment; the names are what the user typed and the captions what the
// table shows.
struct TChartContent {
    TChartMode ChartMode = TChartMode::cmNone;
    std::uint16_t Year = 0; // target year of both charts; start-up sets the current year
    TBirthData BioBirth;    // the person of the biorhythm chart
    TBirthData Birth1;      // the first person of the compatibility chart
    TBirthData Birth2;      // the second person
    QString BioName;
    QString Name1;
    QString Name2;
    QString BioCaption;
    QString Caption1;
    QString Caption2;
};

// What one picture is drawn from: what the chart shows, its cells and colours. The drawing only
// reads it.
struct TChartPicture : TChartColours, TChartContent {
    std::uint16_t CellWidth = 20;  // pixels per day column
    std::uint16_t CellHeight = 30; // pixels per month row
    // The day whose cell the biorhythm chart frames when it lies in the target year: today in
    // the window. Null, the default, frames none, so that a picture never depends on the clock
    // unless asked.
    QDate Today;
};

// Everything the program shows and remembers during one run: the picture and what the window
// keeps beside it. One instance, owned by the application and passed by reference; in the window
// what the chart shows is changed through its chart document only.
struct TChartState : TChartPicture {
    bool FixedSize = true; // cells keep their size when the window is resized
    TInputState InputState = TInputState::isInvalid;
};

// Top edge of the year table for a chart mode: CellHeight x 2.2 for biorhythm, x 2.7 for
// compatibility (more room for two caption lines), x 2.5 with no chart, rounded half to even
// (15 gives 40, 35 gives 94 for compatibility).
std::uint16_t TableTopFor(TChartMode mode, std::uint16_t cellHeight);

} // namespace kvarelon
