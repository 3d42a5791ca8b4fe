#include "list/critical_events.h"

#include <QCryptographicHash>

#include <array>
#include <functional>
#include <vector>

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

QByteArray CalendarText(const QString& text) {
    QByteArray bytes;
    AppendCalendarText(bytes, text);
    return bytes;
}

// Turns moments into events. The texts are kept as the file's escaped UTF-8: what depends on
// the person only (the name's hash above all) is worked out once a person, what depends on the
// rhythm and crossing once a calendar, and an event only points at them.
class TEventMaker {
public:
    explicit TEventMaker(std::uint16_t reminderHours) {
        for (std::uint8_t rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
            for (std::uint8_t crossing = WholePeriodPoint; crossing <= HalfPeriodPoint;
                 ++crossing) {
                TKind& kind = kinds_[Kind(rhythm, crossing)];
                const QString summary = RhythmSummary(rhythm, crossing);
                kind.Summary = CalendarText(summary);
                kind.NamedSummary = CalendarText(summary.at(0).toLower() + summary.mid(1));
                kind.Description = CalendarText(DescriptionStart(rhythm, crossing));
                kind.Uid = UidRhythm(rhythm, crossing).toUtf8();
            }
        }
        category_ = CalendarText(QStringLiteral("Биоритмы"));
        alarmStart_ = CalendarText(QStringLiteral("Через ") + QString::number(reminderHours) +
                                   QStringLiteral(" ч. критический момент: "));
    }

    // The event of a moment; it points into the maker and into its own memory, which the next
    // call reuses.
    const TCalendarEventBytes& Event(const TCriticalMoment& moment) {
        const TPerson& person = Person(moment);
        const TKind& kind = kinds_[Kind(moment.Rhythm, moment.Crossing)];
        const TDateTime& at = moment.Moment;
        event_.Start = {at.Year, at.Month, at.Day, at.Minutes};
        start_ = CalendarTimeChars(event_.Start);
        // The UID has the start to the minute.
        event_.Uid = {person.Text(UidBirth), kind.Uid, QByteArrayView(start_.data(), 13),
                      person.Text(UidEnd)};
        const QByteArrayView namePrefix = person.Text(NamePrefix);
        const QByteArrayView summary =
            namePrefix.isEmpty() ? QByteArrayView(kind.Summary) : QByteArrayView(kind.NamedSummary);
        event_.Summary = {namePrefix, summary};
        event_.Description = {kind.Description, person.Text(Birth)};
        event_.Category = {category_};
        event_.AlarmDescription = {alarmStart_, namePrefix, summary};
        return event_;
    }

private:
    struct TKind {
        QByteArray Summary;
        QByteArray NamedSummary; // after "name: "
        QByteArray Description;
        QByteArray Uid; // between the birth and the moment
    };
    // A person's texts, kept in one block since a large list holds many people.
    enum TPersonText : std::size_t {
        UidBirth,   // "19800315T10"
        UidEnd,     // "-" and the name's hash when there is a name, then "@kvarelon"
        NamePrefix, // "name: ", empty without a name
        Birth,      // "15.03.1980 в 10 ч."
        PersonTextCount
    };
    struct TPerson {
        QByteArray Texts;
        std::array<std::uint32_t, PersonTextCount> Ends{}; // where each text ends in Texts

        QByteArrayView Text(TPersonText text) const {
            const std::uint32_t begin = text == UidBirth ? 0 : Ends[text - 1];
            return QByteArrayView(Texts).sliced(begin, Ends[text] - begin);
        }
    };

    static std::size_t Kind(std::uint8_t rhythm, std::uint8_t crossing) {
        return (rhythm - 1u) * 2u + (crossing == WholePeriodPoint ? 0u : 1u);
    }

    // A person is the birth and the name's text. The key holds the name itself, not where its
    // text lies: a source that makes each member's name anew may give another person's name the
    // memory a freed one had.
    struct TPersonKey {
        QString Name;
        std::uint64_t Birth;
        std::size_t NameHash;
        bool operator==(const TPersonKey& other) const {
            return Birth == other.Birth && NameHash == other.NameHash && Name == other.Name;
        }
    };
    // A slot of the people's table for a key: its bits mixed by two multiplications.
    static std::size_t SlotOf(const TPersonKey& key, std::size_t mask) {
        const std::uint64_t bits = key.NameHash ^ key.Birth * 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>((bits * 0xBF58476D1CE4E5B9u) >> 32) & mask;
    }

    static TPerson MakePerson(const TBirthData& birth, const QString& name) {
        const TPersonUid uid = PersonUid(birth, name);
        const TDateTime born{birth.Year, birth.Month, birth.Day, 0};
        TPerson person;
        const auto end = [&person](TPersonText text) {
            person.Ends[text] = static_cast<std::uint32_t>(person.Texts.size());
        };
        person.Texts = uid.Birth.toUtf8();
        end(UidBirth);
        if (!uid.NameHash.isEmpty())
            person.Texts += '-' + uid.NameHash.toUtf8();
        person.Texts += "@kvarelon";
        end(UidEnd);
        if (!name.isEmpty())
            person.Texts += CalendarText(name) + ": ";
        end(NamePrefix);
        person.Texts += CalendarText(RussianDate(born) + QStringLiteral(" в ") +
                                     QString::number(birth.Hour) + QStringLiteral(" ч."));
        end(Birth);
        person.Texts.squeeze();
        return person;
    }

    // Every event looks its person up: an open table of numbers into flat arrays is kept
    // small and close together, where a node a person would be a cache miss an event.
    const TPerson& Person(const TCriticalMoment& moment) {
        const TBirthData& birth = moment.Birth;
        TPersonKey key{moment.Name,
                       std::uint64_t{birth.Year} << 48 | std::uint64_t{birth.Month} << 32 |
                           std::uint64_t{birth.Day} << 16 | birth.Hour,
                       qHash(moment.Name)};
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = SlotOf(key, mask);
        for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
            if (keys_[slots_[slot] - 1] == key)
                return people_[slots_[slot] - 1];
        }
        keys_.push_back(std::move(key));
        people_.push_back(MakePerson(birth, moment.Name));
        slots_[slot] = static_cast<std::uint32_t>(people_.size());
        // At most half the slots in use keeps the runs of taken slots short.
        if (people_.size() * 2 > slots_.size())
            Grow();
        return people_.back();
    }

    void Grow() {
        slots_.assign(slots_.size() * 2, 0);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            std::size_t slot = SlotOf(keys_[i], mask);
            while (slots_[slot] != 0)
                slot = (slot + 1) & mask;
            slots_[slot] = static_cast<std::uint32_t>(i + 1);
        }
    }

    QByteArray category_;
    QByteArray alarmStart_; // the alarm's text before the summary
    std::array<TKind, RhythmCount * 2> kinds_;
    // The people met so far, in that order, and the table that finds them: a slot holds a
    // person's number plus one, 0 when it is free; the size is a power of two.
    std::vector<TPersonKey> keys_;
    std::vector<TPerson> people_;
    std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(256, 0);
    std::array<char, 15> start_{};
    TCalendarEventBytes event_;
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

bool WriteCriticalEvents(QIODevice& device, const TCriticalMomentSource& moments,
                         const TCalendarHeader& header) {
    TCalendarWriter writer(device, header);
    TEventMaker maker(header.ReminderHours);
    while (const TCriticalMoment* moment = moments()) {
        if (!writer.Add(maker.Event(*moment)))
            return false;
    }
    return writer.Finish();
}

namespace {

// The moments of a vector, in its order.
TCriticalMomentSource EachOf(const std::vector<TCriticalMoment>& moments) {
    return [&moments, next = std::size_t{0}]() mutable -> const TCriticalMoment* {
        return next < moments.size() ? &moments[next++] : nullptr;
    };
}

} // namespace

bool WriteCriticalEvents(QIODevice& device, const std::vector<TCriticalMoment>& moments,
                         const TCalendarHeader& header) {
    return WriteCriticalEvents(device, EachOf(moments), header);
}

TFailure WriteCriticalCalendar(const QString& path, const TCriticalMomentSource& moments,
                               const TCalendarHeader& header) {
    return WriteWholeFile(
        path, [&](QIODevice& file) { return WriteCriticalEvents(file, moments, header); });
}

TFailure WriteCriticalCalendar(const QString& path, const std::vector<TCriticalMoment>& moments,
                               const TCalendarHeader& header) {
    return WriteCriticalCalendar(path, EachOf(moments), header);
}

} // namespace kvarelon
