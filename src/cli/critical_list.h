#pragma once

#include "cli/family_roll.h"
#include "list/family_moments.h"

#include <QByteArrayView>
#include <QString>
#include <QTextStream>

#include <cstdint>
#include <optional>
#include <vector>

namespace kvarelon {

// How messages and the table name the list at path: "стандартный ввод" for "-".
QString ListSourceName(const QString& path);

// The people of a list file, read line by line: the file is never held whole; "-" reads them
// from standard input. Every line the list or the birth checks do not take is reported on err,
// after prefix, in one line that names the file and the line, as it is met, and left out; so is
// a line that repeats a person already read (the same birth data and name would give the same
// events with the same UIDs). Nothing, with the reason on err, when the file cannot be read or
// holds no one to count.
std::optional<TFamilyRoll> ReadFamily(const QString& path, const QString& prefix, QTextStream& err);

// The critical moments of several people in the target year in time order, made one by one as
// they are asked for: a few numbers per person and rhythm are held, never the year's moments.
// The order is FamilyMoments' own: by time, at equal times in the members' order and, for one
// person, in the chart's drawing order.
class TFamilyMomentStream {
public:
    // roll must outlive the stream. Without names the moments' Name stays empty, which spares
    // making a name for each moment where nobody reads it.
    TFamilyMomentStream(const TFamilyRoll& roll, std::uint16_t year, bool names = true);
    TFamilyMomentStream(const std::vector<TFamilyMember>& members, std::uint16_t year);

    // The next moment, with the index of its member; nullptr after the last. The moment stays
    // valid until the next call.
    const TCriticalMoment* Next(std::size_t* member = nullptr);

private:
    // Where one rhythm of one person is in its walk through the year.
    struct TCursor {
        double DayPos;
        std::uint32_t Member;
        std::uint8_t Month;
        std::uint8_t Rhythm;
        std::uint8_t Crossing;
    };
    // The heap's order: true when a comes after b.
    static bool After(const TCursor& a, const TCursor& b);
    void Start();

    std::optional<TFamilyRoll> own_; // the roll made from members
    const TFamilyRoll& roll_;
    std::uint16_t year_;
    TMonthDays monthDays_; // February set for the target year
    std::vector<TCursor> heap_;
    TCriticalMoment moment_;
    bool names_ = true;
    std::size_t named_ = SIZE_MAX; // the member whose name moment_ holds
};

} // namespace kvarelon
