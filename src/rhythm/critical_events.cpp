#include "rhythm/critical_events.h"

#include <QCryptographicHash>

#include <array>
#include <functional>
#include <unordered_map>

namespace kvarelon {

namespace {

// "Физический ритм: из минуса в плюс".
QString RhythmSummary(std::uint8_t rhythm, std::uint8_t crossing) {
    QString name = RhythmName(rhythm);
    name[0] = name[0].toUpper();
    return name + QStringLiteral(" ритм: ") + DirectionName(crossing);
}

// The description of a moment up to the birth date, which follows it.
QString DescriptionStart(std::uint8_t rhythm, std::uint8_t crossing) {
    return QStringLiteral("Критический момент: ") + RhythmName(rhythm) +
           QStringLiteral(" ритм (период ") + SixDecimals(RhythmPeriods[rhythm - 1u]) +
           QStringLiteral(" дня) переходит через ноль ") + DirectionName(crossing) +
           QStringLiteral(".\nРождение ");
}

// The person's key cut where the moment goes in between: birth date and hour, then the name's
// hash (empty without a name).
struct TPersonUid {
    QString Birth;
    QString NameHash;
};

TPersonUid PersonUid(const TBirthData& birth, const QString& name) {
    const QString key = CalendarPersonKey(birth, name);
    const qsizetype hashAt = key.indexOf(u'~');
    if (hashAt < 0)
        return {key, QString()};
    return {key.left(hashAt), key.mid(hashAt + 1)};
}

// "-physical-1-": what a UID holds between the birth and the moment.
QString UidRhythm(std::uint8_t rhythm, std::uint8_t crossing) {
    return u'-' + RhythmKey(rhythm) + u'-' + QString::number(crossing) + u'-';
}

// Writes the UID into uid, whose memory is used again from one event to the next.
void MakeUid(QString& uid, const TPersonUid& person, const QString& rhythm, const TDateTime& at) {
    const QString start = CalendarTimeText({at.Year, at.Month, at.Day, at.Minutes});
    uid.resize(0);
    uid.append(person.Birth).append(rhythm).append(QStringView(start).left(13));
    if (!person.NameHash.isEmpty())
        uid.append(u'-').append(person.NameHash);
    uid.append(QLatin1String("@kvarelon"));
}

// Turns moments into events. What depends on the person only (the name's hash above all) is
// worked out once a person, what depends on the rhythm and crossing once a calendar.
class TEventMaker {
public:
    explicit TEventMaker(std::uint16_t reminderHours) : reminderHours_(reminderHours) {
        for (std::uint8_t rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
            for (std::uint8_t crossing = WholePeriodPoint; crossing <= HalfPeriodPoint;
                 ++crossing) {
                TKind& kind = kinds_[Kind(rhythm, crossing)];
                kind.Summary = RhythmSummary(rhythm, crossing);
                kind.NamedSummary = kind.Summary.at(0).toLower() + kind.Summary.mid(1);
                kind.Description = DescriptionStart(rhythm, crossing);
                kind.Uid = UidRhythm(rhythm, crossing);
            }
        }
        event_.Category = QStringLiteral("Биоритмы");
        alarmStart_ = QStringLiteral("Через ") + QString::number(reminderHours) +
                      QStringLiteral(" ч. критический момент: ");
    }

    const TCalendarEvent& Event(const TCriticalMoment& moment) {
        const TPerson& person = Person(moment);
        const TKind& kind = kinds_[Kind(moment.Rhythm, moment.Crossing)];
        const TDateTime& at = moment.Moment;
        // The texts are rewritten in place, in the memory of the event before.
        MakeUid(event_.Uid, person.Uid, kind.Uid, at);
        event_.Start = {at.Year, at.Month, at.Day, at.Minutes};
        event_.Summary.resize(0);
        if (moment.Name.isEmpty())
            event_.Summary.append(kind.Summary);
        else
            event_.Summary.append(moment.Name)
                .append(QLatin1String(": "))
                .append(kind.NamedSummary);
        event_.Description.resize(0);
        event_.Description.append(kind.Description).append(person.Birth);
        if (reminderHours_ > 0) {
            event_.AlarmDescription.resize(0);
            event_.AlarmDescription.append(alarmStart_).append(event_.Summary);
        }
        return event_;
    }

private:
    struct TKind {
        QString Summary;
        QString NamedSummary; // after "name: "
        QString Description;
        QString Uid; // between the birth and the moment
    };
    struct TPerson {
        TPersonUid Uid;
        QString Birth; // "15.03.1980 в 10 ч."
    };

    static std::size_t Kind(std::uint8_t rhythm, std::uint8_t crossing) {
        return (rhythm - 1u) * 2u + (crossing == WholePeriodPoint ? 0u : 1u);
    }

    // The moments of one person share their name's text, so the text's address and the birth
    // find the person without comparing names; two copies of a name are two entries alike.
    struct TPersonKey {
        const QChar* Name;
        std::uint64_t Birth;
        bool operator==(const TPersonKey&) const = default;
    };
    struct TPersonHash {
        std::size_t operator()(const TPersonKey& key) const {
            return std::hash<const void*>()(key.Name) ^ std::hash<std::uint64_t>()(key.Birth);
        }
    };

    const TPerson& Person(const TCriticalMoment& moment) {
        const TBirthData& birth = moment.Birth;
        const TPersonKey key{moment.Name.constData(),
                             std::uint64_t{birth.Year} << 48 | std::uint64_t{birth.Month} << 32 |
                                 std::uint64_t{birth.Day} << 16 | birth.Hour};
        auto found = people_.find(key);
        if (found == people_.end()) {
            const TDateTime born{birth.Year, birth.Month, birth.Day, 0};
            TPerson person{PersonUid(birth, moment.Name),
                           RussianDate(born) + QStringLiteral(" в ") + QString::number(birth.Hour) +
                               QStringLiteral(" ч.")};
            found = people_.emplace(key, std::move(person)).first;
        }
        return found->second;
    }

    std::uint16_t reminderHours_;
    QString alarmStart_; // the alarm's text before the summary
    std::array<TKind, RhythmCount * 2> kinds_;
    std::unordered_map<TPersonKey, TPerson, TPersonHash> people_;
    TCalendarEvent event_;
};

} // namespace

QString CalendarSummary(const TCriticalMoment& moment) {
    const QString summary = RhythmSummary(moment.Rhythm, moment.Crossing);
    if (moment.Name.isEmpty())
        return summary;
    return moment.Name + QStringLiteral(": ") + summary.at(0).toLower() + summary.mid(1);
}

QString CalendarPersonKey(const TBirthData& birth, const QString& name) {
    QString key = QStringLiteral("%1%2%3T%4")
                      .arg(birth.Year, 4, 10, QLatin1Char('0'))
                      .arg(birth.Month, 2, 10, QLatin1Char('0'))
                      .arg(birth.Day, 2, 10, QLatin1Char('0'))
                      .arg(birth.Hour, 2, 10, QLatin1Char('0'));
    if (!name.isEmpty()) {
        const QByteArray hash =
            QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
        key += u'~' + QString::fromLatin1(hash.left(12));
    }
    return key;
}

QString CalendarUid(const TCriticalMoment& moment) {
    QString uid;
    MakeUid(uid, PersonUid(moment.Birth, moment.Name), UidRhythm(moment.Rhythm, moment.Crossing),
            moment.Moment);
    return uid;
}

bool WriteCriticalEvents(QIODevice& device, const std::vector<TCriticalMoment>& moments,
                         const TCalendarHeader& header) {
    TCalendarWriter writer(device, header);
    TEventMaker maker(header.ReminderHours);
    for (const TCriticalMoment& moment : moments) {
        if (!writer.Add(maker.Event(moment)))
            return false;
    }
    return writer.Finish();
}

TFailure WriteCriticalCalendar(const QString& path, const std::vector<TCriticalMoment>& moments,
                               const TCalendarHeader& header) {
    return WriteWholeFile(
        path, [&](QIODevice& file) { return WriteCriticalEvents(file, moments, header); });
}

} // namespace kvarelon
