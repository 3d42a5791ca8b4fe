/*
 * Turns zero crossings of a person's rhythms into calendar events. CriticalMoments takes the
 * chart's flags and gives each a date and time, and CalendarText writes those moments as iCalendar
 * text. On the way CalendarUid and CalendarSummary supply an event's identity and wording,
 * EscapeCalendarText guards the text values, and AddLine folds and ends each line. CalendarText
 * does not check the year itself, so CheckCalendarYear has to accept it first.
 */
#include "cli/critical_calendar.h"

#include "rhythm/biorhythm_flags.h"

#include <QCryptographicHash>
#include <QDate>

#include <algorithm>
#include <array>

namespace kvarelon {

namespace {

// Counted in octets of UTF-8, not in characters, and without the CR LF; a Cyrillic letter takes
// two.
constexpr qsizetype FoldOctets = 75;

// The floating local time of a moment, "YYYYMMDDTHHMMSS"; 24:00 becomes 00:00 of the next day.
QString FloatingTime(const TDateTime& moment) {
    QDate date(moment.Year, moment.Month, moment.Day);
    int minutes = moment.Minutes;
    // 31.12.2024 with 1440 minutes comes out as 20250101T000000: the date moves on, across the
    // year if need be, and the minutes restart at 0.
    if (minutes >= 24 * 60) {
        date = date.addDays(1);
        minutes -= 24 * 60;
    }
    return date.toString(QStringLiteral("yyyyMMdd")) + u'T' +
           QStringLiteral("%1%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0')) +
           QStringLiteral("00");
}

QString CrossingWords(std::uint8_t crossing) {
    return crossing == WholePeriodPoint ? QStringLiteral("из минуса в плюс")
                                        : QStringLiteral("из плюса в минус");
}

// Folding works on the UTF-8 bytes and comes after any escaping, so the backslashes that escaping
// adds count towards the line length.
void AddLine(QByteArray& text, const QString& line) {
    text += FoldCalendarLine(line.toUtf8());
    text += "\r\n";
}

} // namespace

std::vector<TCriticalMoment> CriticalMoments(const TBirthData& birth, const QString& name,
                                             std::uint16_t year) {
    TMonthDays monthDays;
    // This call has to come before MomentDateTime below: it leaves monthDays with February set for
    // the target year.
    const std::vector<TFlagMark> flags = BiorhythmFlags(monthDays, birth, year);
    std::vector<TCriticalMoment> moments;
    moments.reserve(flags.size());
    for (const TFlagMark& flag : flags) {
        moments.push_back({birth, name, flag.Rhythm, flag.Crossing, flag.Month, flag.DayPos,
                           MomentDateTime(monthDays, year, {flag.Month, flag.DayPos})});
    }
    return moments;
}

void SortByTime(std::vector<TCriticalMoment>& moments) {
    // The year is not compared, so the moments must all belong to one target year.
    std::stable_sort(moments.begin(), moments.end(),
                     [](const TCriticalMoment& a, const TCriticalMoment& b) {
                         if (a.Month != b.Month)
                             return a.Month < b.Month;
                         return a.DayPos < b.DayPos;
                     });
}

std::optional<QString> CheckCalendarYear(std::uint16_t year) {
    // The upper limit is 9998 because 24:00 on 31 December is written as 1 January of the next
    // year, which must still have four digits.
    if (year < 1 || year > 9998)
        return QStringLiteral("календарь iCalendar принимает годы от 1 до 9998, а не %1").arg(year);
    // 2000 and 2024 pass because both calendars agree on them; 2100 is refused, since a moment on
    // its 29 February would have no real date.
    if (IsLeapYear(year) != QDate::isLeapYear(year)) {
        return QStringLiteral("в %1 году график считает 29 февраля, которого нет в "
                              "григорианском календаре; календарь iCalendar для этого года не "
                              "записывается")
            .arg(year);
    }
    return std::nullopt;
}

QString CalendarSummary(const TCriticalMoment& moment) {
    QString rhythm = RhythmName(moment.Rhythm);
    rhythm[0] = rhythm[0].toUpper();
    QString summary = QStringLiteral("%1 ритм: %2").arg(rhythm, CrossingWords(moment.Crossing));
    // With a name the sentence no longer starts the text, so its capital is undone: "Клён:
    // физический ритм: из минуса в плюс".
    if (!moment.Name.isEmpty())
        summary = moment.Name + QStringLiteral(": ") + summary.at(0).toLower() + summary.mid(1);
    return summary;
}

QString CalendarPersonKey(const TBirthData& birth, const QString& name) {
    // Fixed widths keep the fields apart without separators: 15.03.1980 at 10 h gives 19800315T10.
    QString key = QStringLiteral("%1%2%3T%4")
                      .arg(birth.Year, 4, 10, QLatin1Char('0'))
                      .arg(birth.Month, 2, 10, QLatin1Char('0'))
                      .arg(birth.Day, 2, 10, QLatin1Char('0'))
                      .arg(birth.Hour, 2, 10, QLatin1Char('0'));
    // The name enters only as 12 hex digits of its hash, so its letters and punctuation never
    // reach the UID. Changing the hash, its length or the "~" that CalendarUid looks for would
    // change the UIDs, and a repeated import would double the events.
    if (!name.isEmpty()) {
        const QByteArray hash =
            QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
        key += u'~' + QString::fromLatin1(hash.left(12));
    }
    return key;
}

QString CalendarUid(const TCriticalMoment& moment) {
    // The person's key is split round the moment, as the UIDs were always written: birth,
    // rhythm, crossing, moment, then the name's hash.
    const QString person = CalendarPersonKey(moment.Birth, moment.Name);
    // Without a name there is no "~": indexOf gives -1, left(-1) returns the whole key, and no
    // hash is appended below.
    const qsizetype hashAt = person.indexOf(u'~');
    // The first 13 characters of the time stop at the minutes, as in
    // 19800315T10-physical-1-20240301T0730.
    QString uid = QStringLiteral("%1-%2-%3-%4")
                      .arg(person.left(hashAt))
                      .arg(RhythmKey(moment.Rhythm))
                      .arg(int{moment.Crossing})
                      .arg(FloatingTime(moment.Moment).left(13));
    if (hashAt >= 0)
        uid += u'-' + person.mid(hashAt + 1);
    return uid + QStringLiteral("@kvarelon");
}

QByteArray CalendarText(const std::vector<TCriticalMoment>& moments, const QString& title,
                        const QDateTime& stamp, std::uint16_t reminderHours) {
    // One stamp is formatted once and shared by the whole file.
    const QString stampText = stamp.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QByteArray text;
    AddLine(text, QStringLiteral("BEGIN:VCALENDAR"));
    AddLine(text, QStringLiteral("VERSION:2.0"));
    AddLine(text, QStringLiteral("PRODID:-//Kvarelon//Kvarelon critical days//RU"));
    AddLine(text, QStringLiteral("CALSCALE:GREGORIAN"));
    AddLine(text, QStringLiteral("METHOD:PUBLISH"));
    AddLine(text, QStringLiteral("X-WR-CALNAME:") + EscapeCalendarText(title));
    for (const TCriticalMoment& moment : moments) {
        // Only the date is printed from this, so the minutes stay 0; the birth hour is added to
        // the text separately.
        const TDateTime born{moment.Birth.Year, moment.Birth.Month, moment.Birth.Day, 0};
        AddLine(text, QStringLiteral("BEGIN:VEVENT"));
        AddLine(text, QStringLiteral("UID:") + CalendarUid(moment));
        AddLine(text, QStringLiteral("DTSTAMP:") + stampText);
        AddLine(text, QStringLiteral("DTSTART:") + FloatingTime(moment.Moment));
        // A crossing is an instant, so the event has no length; TRANSP:TRANSPARENT below keeps it
        // from marking the person as busy.
        AddLine(text, QStringLiteral("DURATION:PT0S"));
        AddLine(text, QStringLiteral("SUMMARY:") + EscapeCalendarText(CalendarSummary(moment)));
        AddLine(text,
                QStringLiteral("DESCRIPTION:") +
                    EscapeCalendarText(
                        QStringLiteral("Критический момент: %1 ритм (период %2 дня) переходит "
                                       "через ноль %3.\nРождение %4 в %5 ч.")
                            .arg(RhythmName(moment.Rhythm))
                            .arg(SixDecimals(RhythmPeriods[moment.Rhythm - 1u]))
                            .arg(CrossingWords(moment.Crossing), RussianDate(born))
                            .arg(moment.Birth.Hour)));
        AddLine(text,
                QStringLiteral("CATEGORIES:") + EscapeCalendarText(QStringLiteral("Биоритмы")));
        AddLine(text, QStringLiteral("TRANSP:TRANSPARENT"));
        // The alarm must stand inside its VEVENT, because its trigger counts from that event's
        // start: 12 hours gives TRIGGER:-PT12H.
        if (reminderHours > 0) {
            AddLine(text, QStringLiteral("BEGIN:VALARM"));
            AddLine(text, QStringLiteral("ACTION:DISPLAY"));
            // The summary is put in by the last arg, so a "%1" inside a person's name is not taken
            // for a placeholder.
            AddLine(text,
                    QStringLiteral("DESCRIPTION:") +
                        EscapeCalendarText(QStringLiteral("Через %1 ч. критический момент: %2")
                                               .arg(reminderHours)
                                               .arg(CalendarSummary(moment))));
            AddLine(text, QStringLiteral("TRIGGER:-PT%1H").arg(reminderHours));
            AddLine(text, QStringLiteral("END:VALARM"));
        }
        AddLine(text, QStringLiteral("END:VEVENT"));
    }
    AddLine(text, QStringLiteral("END:VCALENDAR"));
    return text;
}

QByteArray FoldCalendarLine(const QByteArray& line) {
    QByteArray folded;
    qsizetype start = 0;
    qsizetype limit = FoldOctets; // the first line has 75 octets, the others a space and 74
    // 200 ASCII octets become pieces of 75, 74 and 51; a line of exactly 75 stays whole.
    while (line.size() - start > limit) {
        // line[end] is the first octet of the next piece. If it continues a character, the cut
        // moves back to that character's start, and the piece comes out shorter than the limit.
        qsizetype end = start + limit;
        // Never cut inside a UTF-8 sequence: step back over continuation bytes.
        while (end > start && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
            --end;
        folded += line.mid(start, end - start);
        folded += "\r\n ";
        start = end;
        limit = FoldOctets - 1;
    }
    folded += line.mid(start);
    return folded;
}

QString EscapeCalendarText(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    // A carriage return is dropped, so CR LF becomes a single \n escape. Only values go through
    // here: escaping a whole content line would also touch the separators that belong to its
    // syntax.
    for (const QChar c : text) {
        if (c == u'\\' || c == u';' || c == u',')
            escaped += u'\\' + QString(c);
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c != u'\r')
            escaped += c;
    }
    return escaped;
}

} // namespace kvarelon
