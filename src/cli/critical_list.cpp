#include "cli/critical_list.h"

#include "list/birth_checks.h"
#include "list/birth_entry.h"
#include "list/list_file.h"
#include "platform/cp1251.h"

#include <QDir>
#include <QHashFunctions>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace kvarelon {

namespace {

QString Decoded(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    DecodeCp1251(bytes, reinterpret_cast<char16_t*>(text.data()));
    return text;
}

// A message of the checks on one line: their carriage returns become spaces.
QString OneLine(const QString& message) {
    return QString(message).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// Decimal digits of a number.
qsizetype Digits(unsigned value) {
    qsizetype digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// The two or four digits at a fixed place of an accepted line.
std::uint16_t NumberAt(QByteArrayView line, qsizetype first, qsizetype count) {
    std::uint16_t value = 0;
    for (qsizetype i = first; i < first + count; ++i)
        value = static_cast<std::uint16_t>(value * 10 + (line[i] - '0'));
    return value;
}

// The people read so far, found by their birth data and name: a table of member indexes with
// open addressing, at most half full, so that a person costs some eight bytes here.
class TPersonSet {
public:
    explicit TPersonSet(const TFamilyRoll& roll) : roll_(roll) {}

    // The index of the member with that birth and name, or nothing.
    std::optional<std::size_t> Find(const TBirthData& birth, QByteArrayView name) const {
        if (slots_.empty())
            return std::nullopt;
        for (std::size_t at = Hash(birth, name) & Mask();; at = (at + 1) & Mask()) {
            const std::uint32_t slot = slots_[at];
            if (slot == 0)
                return std::nullopt;
            const std::size_t member = slot - 1;
            const TBirthData& other = roll_.Birth(member);
            if (other.Year == birth.Year && other.Month == birth.Month && other.Day == birth.Day &&
                other.Hour == birth.Hour && roll_.NameBytes(member) == name)
                return member;
        }
    }

    // The member at index, just added to the roll.
    void Insert(std::size_t member) {
        if ((count_ + 1) * 2 > slots_.size())
            Grow();
        Place(member);
        ++count_;
    }

private:
    static std::size_t Hash(const TBirthData& birth, QByteArrayView name) {
        const std::uint64_t born = std::uint64_t{birth.Year} << 48 |
                                   std::uint64_t{birth.Month} << 32 |
                                   std::uint64_t{birth.Day} << 16 | birth.Hour;
        return qHash(name, static_cast<std::size_t>(born * 0x9E3779B97F4A7C15ULL));
    }
    std::size_t Mask() const { return slots_.size() - 1; }
    void Place(std::size_t member) {
        std::size_t at = Hash(roll_.Birth(member), roll_.NameBytes(member)) & Mask();
        while (slots_[at] != 0)
            at = (at + 1) & Mask();
        slots_[at] = static_cast<std::uint32_t>(member + 1);
    }
    void Grow() {
        slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
        for (std::size_t member = 0; member < count_; ++member)
            Place(member);
    }

    const TFamilyRoll& roll_;
    std::vector<std::uint32_t> slots_;
    std::size_t count_ = 0;
};

} // namespace

TFamilyRoll::TFamilyRoll(const std::vector<TFamilyMember>& members) {
    for (const TFamilyMember& member : members)
        Add(member.Birth, EncodeCp1251(member.Name));
}

QByteArrayView TFamilyRoll::NameBytes(std::size_t i) const {
    const std::uint32_t start = i == 0 ? 0 : nameEnds_[i - 1];
    return QByteArrayView(names_.data() + start, nameEnds_[i] - start);
}

QString TFamilyRoll::Name(std::size_t i) const {
    return Decoded(NameBytes(i));
}

QString TFamilyRoll::Caption(std::size_t i) const {
    const TBirthData& birth = births_[i];
    return BirthCaption(Name(i), birth.Day, birth.Month, birth.Year, birth.Hour);
}

qsizetype TFamilyRoll::CaptionLength(std::size_t i) const {
    // The name, two spaces, day "." month "." year, "г__", hour, "ч".
    const TBirthData& birth = births_[i];
    return NameBytes(i).size() + 2 + Digits(birth.Day) + 1 + Digits(birth.Month) + 1 +
           Digits(birth.Year) + 3 + Digits(birth.Hour) + 1;
}

void TFamilyRoll::Add(const TBirthData& birth, QByteArrayView name) {
    births_.push_back(birth);
    names_.insert(names_.end(), name.begin(), name.end());
    nameEnds_.push_back(static_cast<std::uint32_t>(names_.size()));
}

std::size_t TFamilyRoll::Footprint() const {
    return births_.capacity() * sizeof(TBirthData) + nameEnds_.capacity() * sizeof(std::uint32_t) +
           names_.capacity();
}

std::optional<TFamilyRoll> ReadFamily(const QString& path, const QString& prefix,
                                      QTextStream& err) {
    const QString file = QDir::toNativeSeparators(path);
    TFamilyRoll roll;
    TPersonSet seen(roll);
    // The line that gave each member, for the message about a line that repeats it.
    std::vector<std::uint32_t> firstLines;
    qsizetype dropped = 0;
    const auto report = [&](qsizetype number, const QString& text) {
        err << prefix << file << QStringLiteral(", строка ") << number << text << '\n';
    };
    const TFailure status = ReadListLines(path, [&](const TListLine& line) {
        if (!line.Accepted) {
            // A file of noise is told about by its first lines and a count.
            if (dropped++ < MaxDroppedLinesKept) {
                report(line.Number,
                       line.Text.isEmpty()
                           ? QStringLiteral(" пропущена: она пустая")
                           : QStringLiteral(" пропущена: она не в формате списка «ДД.ММ.ГГГГг, "
                                            "ЧЧч. имя» (день, месяц и час - по две цифры, год - "
                                            "четыре, перед именем - пробел)"));
            }
            return;
        }
        const QByteArrayView text = line.Text;
        const TBirthData birth{NumberAt(text, 6, 4), NumberAt(text, 3, 2), NumberAt(text, 0, 2),
                               NumberAt(text, 13, 2)};
        const QString check = CheckBiorhythmBirth(birth.Day, birth.Month, birth.Hour);
        if (!check.isEmpty()) {
            report(line.Number,
                   QStringLiteral(" пропущена: «%1» - %2").arg(Decoded(text), OneLine(check)));
            return;
        }
        const QByteArrayView name =
            text.size() > DatePrefixLength ? text.sliced(DatePrefixLength) : QByteArrayView();
        if (const std::optional<std::size_t> first = seen.Find(birth, name)) {
            report(line.Number,
                   QStringLiteral(": «%1» повторяет строку %2, человек считается один раз")
                       .arg(Decoded(text), QString::number(firstLines[*first])));
            return;
        }
        roll.Add(birth, name);
        firstLines.push_back(static_cast<std::uint32_t>(line.Number));
        seen.Insert(roll.Count() - 1);
    });
    if (!status.Ok()) {
        err << prefix << QStringLiteral("список «%1» не прочитан: %2").arg(file, status.Reason())
            << '\n';
        return std::nullopt;
    }
    if (dropped > MaxDroppedLinesKept) {
        err << prefix
            << QStringLiteral("%1: пропущены еще строки не в формате списка, всего %2")
                   .arg(file, QString::number(dropped - MaxDroppedLinesKept))
            << '\n';
    }
    if (roll.Count() == 0) {
        // An empty listing or calendar would pass for a year without critical days, and would
        // replace a good calendar file with nothing.
        err << prefix
            << QStringLiteral("в списке %1 нет ни одного человека для расчета: ничего не "
                              "выведено, календарь не записан")
                   .arg(file)
            << '\n';
        return std::nullopt;
    }
    return roll;
}

TFamilyMomentStream::TFamilyMomentStream(const TFamilyRoll& roll, std::uint16_t year)
    : roll_(roll), year_(year) {
    Start();
}

TFamilyMomentStream::TFamilyMomentStream(const std::vector<TFamilyMember>& members,
                                         std::uint16_t year)
    : own_(TFamilyRoll(members)), roll_(*own_), year_(year) {
    Start();
}

void TFamilyMomentStream::Start() {
    SetFebruaryLength(monthDays_, year_);
    heap_.reserve(roll_.Count() * RhythmCount);
    for (std::size_t i = 0; i < roll_.Count(); ++i) {
        // The start of every rhythm's walk, as the chart finds it.
        const TBirthData& birth = roll_.Birth(i);
        TMonthDays birthMonths;
        SetFebruaryLength(birthMonths, birth.Year);
        const bool bornBefore = year_ > birth.Year;
        const double days = bornBefore ? DaysToYearStart(birthMonths, birth, year_)
                                       : DaysFromYearStart(birthMonths, year_, birth);
        for (int rhythm = 1; rhythm <= RhythmCount; ++rhythm) {
            const TCrossing first = FirstCrossing(
                bornBefore, days, RhythmPeriods[static_cast<std::size_t>(rhythm - 1)]);
            heap_.push_back({first.DayPos, static_cast<std::uint32_t>(i), 1,
                             static_cast<std::uint8_t>(rhythm), first.Crossing});
        }
    }
    std::make_heap(heap_.begin(), heap_.end(), After);
}

bool TFamilyMomentStream::After(const TCursor& a, const TCursor& b) {
    if (a.Month != b.Month)
        return a.Month > b.Month;
    if (a.DayPos != b.DayPos)
        return a.DayPos > b.DayPos;
    if (a.Member != b.Member)
        return a.Member > b.Member;
    return a.Rhythm > b.Rhythm;
}

const TCriticalMoment* TFamilyMomentStream::Next(std::size_t* member) {
    if (heap_.empty())
        return nullptr;
    std::pop_heap(heap_.begin(), heap_.end(), After);
    TCursor& cursor = heap_.back();
    moment_.Birth = roll_.Birth(cursor.Member);
    // The three rhythms of a person often follow one another: the name is decoded once.
    if (named_ != cursor.Member) {
        moment_.Name = roll_.Name(cursor.Member);
        named_ = cursor.Member;
    }
    moment_.Rhythm = cursor.Rhythm;
    moment_.Crossing = cursor.Crossing;
    moment_.Month = cursor.Month;
    moment_.DayPos = cursor.DayPos;
    moment_.Moment = MomentDateTime(monthDays_, year_, {cursor.Month, cursor.DayPos});
    if (member)
        *member = cursor.Member;
    // A rhythm's walk goes on half a period later, with the other crossing, and ends once it
    // steps out of December.
    cursor.Crossing = cursor.Crossing == WholePeriodPoint ? HalfPeriodPoint : WholePeriodPoint;
    StepHalfPeriod(monthDays_, cursor.Month, cursor.DayPos,
                   RhythmPeriods[static_cast<std::size_t>(cursor.Rhythm - 1)]);
    if (cursor.Month <= 12)
        std::push_heap(heap_.begin(), heap_.end(), After);
    else
        heap_.pop_back();
    return &moment_;
}

} // namespace kvarelon
