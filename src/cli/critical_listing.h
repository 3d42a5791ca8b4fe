#pragma once

#include "cli/family_roll.h"
#include "rhythm/biorhythm_flags.h"
#include "rhythm/critical_moments.h"

#include <QString>
#include <QTextStream>

#include <cstdint>
#include <functional>
#include <vector>

namespace kvarelon {

// How "critical" prints its moments: a table to read, or CSV in UTF-8, with a byte-order mark
// in front for a spreadsheet, which otherwise takes the file for the system's old code page.
enum class TListingKind : std::uint8_t { Table, Csv, CsvWithBom };

// One person's flags in the chart's drawing order. A name, when not empty, stands in the
// table's head, and the CSV gets a first column, person, with the caption of the chart, as a
// list's listing shows it ("Клён  15.3.1980г__10ч"). The CSV's date and
// time are a calendar's (24:00 of a month's last day is 00:00 of the next day); its month and
// day_pos keep the chart's placement. Needs February of monthDays set for the year.
void WritePersonListing(QTextStream& out, TListingKind kind, const TMonthDays& monthDays,
                        std::uint16_t year, const TBirthData& birth, const QString& name,
                        const std::vector<TFlagMark>& flags);

// One line of a list run's listing, for a moment of the member at that index.
using TListingLine = std::function<void(const TCriticalMoment&, std::size_t member)>;

// Writes the head of the listing of everyone in a list (source names the list in the table's
// head); returns the writer of its lines.
TListingLine FamilyListing(QTextStream& out, TListingKind kind, const QString& source,
                           std::uint16_t year, const TFamilyRoll& members);

} // namespace kvarelon
