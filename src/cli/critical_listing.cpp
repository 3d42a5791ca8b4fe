/*
 * Puts critical moments into text, as a padded table or as CSV, for one person or for a whole
 * list. The one-person writer gets all flags at once and finishes the listing itself. The list
 * writer puts out only the heading and returns a callable that adds one line per moment, so the
 * caller can feed it moments one by one without collecting them. Both CSV paths share the header
 * and the columns from rhythm on; the optional person column in front must be chosen alike for
 * header and rows.
 */
#include "cli/critical_listing.h"

#include "cli/cli_values.h"
#include "list/birth_checks.h"

#include <algorithm>

namespace kvarelon {

namespace {

QString CrossingText(std::uint8_t crossing) {
    return crossing == WholePeriodPoint ? QStringLiteral("из - в +") : QStringLiteral("из + в -");
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a,"b" becomes "a,""b""".
QString CsvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// The CSV's header, after the byte-order mark when one is asked for.
void CsvHeader(QTextStream& out, TListingKind kind, bool person) {
    // The mark counts only as the first character of the output, so nothing may be written to out
    // before the header.
    if (kind == TListingKind::CsvWithBom)
        out << QChar(0xFEFF);
    if (person)
        out << "person,";
    out << "rhythm,crossing,month,day_pos,date,time\n";
}

// The CSV's columns of one moment from rhythm on: the chart's month and day position, the
// calendar's date and time.
void CsvMoment(QTextStream& out, int rhythm, std::uint8_t crossing, std::uint8_t month,
               double dayPos, const TDateTime& moment) {
    // Only the date and time columns use this converted value; the table prints its moments
    // without the conversion.
    const TDateTime calendar = CalendarDateTime(moment);
    out << RhythmKey(rhythm) << ',' << int{crossing} << ',' << int{month} << ','
        << SixDecimals(dayPos) << ',' << IsoDate(calendar) << ',' << ClockTime(calendar) << '\n';
}

void WriteTableHead(QTextStream& out) {
    out << QStringLiteral("Переход \"из - в +\": ритм входит в плюс, \"из + в -\": в минус.\n\n");
}

} // namespace

// Keeps the order of flags. monthDays must have February set for year, since each flag's date is
// worked out from it.
void WritePersonListing(QTextStream& out, TListingKind kind, const TMonthDays& monthDays,
                        std::uint16_t year, const TBirthData& birth, const QString& name,
                        const std::vector<TFlagMark>& flags) {
    if (kind != TListingKind::Table) {
        // An empty caption stands for "no person column", in the header and in every row alike.
        const QString caption =
            name.isEmpty() ? QString()
                           : BirthCaption(name, birth.Day, birth.Month, birth.Year, birth.Hour);
        CsvHeader(out, kind, !caption.isEmpty());
        for (const TFlagMark& flag : flags) {
            if (!caption.isEmpty())
                out << CsvField(caption) << ',';
            CsvMoment(out, flag.Rhythm, flag.Crossing, flag.Month, flag.DayPos,
                      MomentDateTime(monthDays, year, {flag.Month, flag.DayPos}));
        }
        return;
    }
    // The hour stays 0 because only the date is printed from this value; the birth hour is written
    // separately.
    const TDateTime born{birth.Year, birth.Month, birth.Day, 0};
    out << QStringLiteral("Критические дни %1 года; ").arg(year);
    if (!name.isEmpty())
        out << name << QStringLiteral(", ");
    out << QStringLiteral("рождение %1 в %2 ч.\n").arg(RussianDate(born)).arg(birth.Hour);
    WriteTableHead(out);
    // These widths are repeated in the rows below and must change together with them.
    out << QStringLiteral("ритм").leftJustified(18) << QStringLiteral("переход").leftJustified(10)
        << QStringLiteral("дата").leftJustified(12) << QStringLiteral("время") << '\n';
    for (const TFlagMark& flag : flags) {
        const TDateTime moment = MomentDateTime(monthDays, year, {flag.Month, flag.DayPos});
        out << RhythmName(flag.Rhythm).leftJustified(18)
            << CrossingText(flag.Crossing).leftJustified(10)
            << RussianDate(moment).leftJustified(12) << ClockTime(moment) << '\n';
    }
}

// The returned callable keeps references to out and members, so both must outlive it, and each
// index passed to it must belong to this members. source appears only in the table's heading.
TListingLine FamilyListing(QTextStream& out, TListingKind kind, const QString& source,
                           std::uint16_t year, const TFamilyRoll& members) {
    // A listing of millions of moments writes a caption for each: one text serves them all.
    if (kind != TListingKind::Table) {
        CsvHeader(out, kind, true);
        return [&out, &members, caption = QString()](const TCriticalMoment& moment,
                                                     std::size_t member) mutable {
            members.WriteCaption(member, caption);
            out << CsvField(caption) << ',';
            CsvMoment(out, moment.Rhythm, moment.Crossing, moment.Month, moment.DayPos,
                      moment.Moment);
        };
    }
    // Every person has moments in every year (each period is far shorter than a year), so
    // the widest caption is the widest of the members'.
    qsizetype width = QStringLiteral("человек").size();
    // The heading goes out before any moment is known, so the width is measured here. With a
    // widest caption of 25 characters the column takes 27, two of them as the gap.
    for (std::size_t i = 0; i < members.Count(); ++i)
        width = std::max(width, members.CaptionLength(i));
    // source is filled in last, so a "%1" within a file name is not taken for a placeholder.
    out << QStringLiteral("Критические дни %1 года; список %2.\n").arg(year).arg(source);
    WriteTableHead(out);
    out << QStringLiteral("человек").leftJustified(width + 2)
        << QStringLiteral("ритм").leftJustified(18) << QStringLiteral("переход").leftJustified(10)
        << QStringLiteral("дата").leftJustified(12) << QStringLiteral("время") << '\n';
    return [&out, &members, width, caption = QString()](const TCriticalMoment& moment,
                                                        std::size_t member) mutable {
        members.WriteCaption(member, caption);
        out << caption.leftJustified(width + 2) << RhythmName(moment.Rhythm).leftJustified(18)
            << CrossingText(moment.Crossing).leftJustified(10)
            << RussianDate(moment.Moment).leftJustified(12) << ClockTime(moment.Moment) << '\n';
    };
}

} // namespace kvarelon
