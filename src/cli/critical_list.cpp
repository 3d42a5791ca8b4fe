#include "cli/critical_list.h"

#include "cli/cli_values.h"
#include "list/birth_checks.h"
#include "list/birth_entry.h"
#include "list/list_file.h"
#include "platform/cp1251.h"
#include "platform/file_errors.h"

#include <QDir>
#include <QFile>
#include <QHashFunctions>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace kvarelon {

namespace {

// A message of the checks on one line: their carriage returns become spaces.
QString OneLine(const QString& message) {
    return QString(message).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// The two or four digits at a fixed place of an accepted line.
std::uint16_t NumberAt(QByteArrayView line, qsizetype first, qsizetype count) {
    std::uint16_t value = 0;
    for (qsizetype i = first; i < first + count; ++i)
        value = static_cast<std::uint16_t>(value * 10 + (line[i] - '0'));
    return value;
}

// Reads the people of a list file line by line into a roll, and reports on err every line it
// leaves out, in the order of the file. Accepted lines wait in small batches, so that the
// looks into the table of people already read go to the memory together rather than one
// after another: for a list of millions that is most of the reading's time.
class TFamilyReader {
public:
    TFamilyReader(const QString& file, const QString& prefix, QTextStream& err)
        : err_(err), head_(prefix + file + QStringLiteral(", строка ")), seen_(roll_) {}

    void Take(const TListLine& line) {
        if (!line.Accepted) {
            // A file of noise is told about by its first lines and a count.
            if (dropped_++ < MaxDroppedLinesKept) {
                Flush();
                Report(line.Number, DropReason(line));
            }
            return;
        }
        const QByteArrayView text = line.Text;
        const TBirthData birth{NumberAt(text, 6, 4), NumberAt(text, 3, 2), NumberAt(text, 0, 2),
                               NumberAt(text, 13, 2)};
        const QString check = CheckBiorhythmBirth(birth.Day, birth.Month, birth.Hour);
        if (!check.isEmpty()) {
            Flush();
            Report(line.Number,
                   QStringLiteral(" пропущена: «%1» - %2").arg(DecodeCp1251(text), OneLine(check)));
            return;
        }
        const QByteArrayView name = NameOf(text);
        const std::uint64_t hash = TPersonSet::Hash(birth, name);
        seen_.Prefetch(hash);
        pending_.push_back({birth, line.Number, bytes_.size(), text.size(), hash});
        bytes_.append(text);
        if (pending_.size() == BatchSize)
            Flush();
    }

    // Takes the lines that wait.
    void Flush() {
        for (const TPending& line : pending_) {
            const QByteArrayView text = QByteArrayView(bytes_).sliced(line.Start, line.Size);
            const QByteArrayView name = NameOf(text);
            if (const std::optional<std::size_t> first = seen_.Find(line.Birth, name, line.Hash)) {
                Start(line.Number);
                message_ += QStringLiteral(": «");
                AppendDecoded(text);
                message_ += QStringLiteral("» повторяет строку ");
                message_ += QString::number(firstLines_[*first]);
                message_ += QStringLiteral(", человек считается один раз\n");
                err_ << message_;
                continue;
            }
            roll_.Add(line.Birth, name);
            firstLines_.push_back(static_cast<std::uint32_t>(line.Number));
            seen_.Insert(roll_.Count() - 1);
        }
        pending_.clear();
        bytes_.clear();
    }

    qsizetype Dropped() const { return dropped_; }
    TFamilyRoll& Roll() { return roll_; }

private:
    static constexpr std::size_t BatchSize = 32;

    struct TPending {
        TBirthData Birth;
        qsizetype Number;
        qsizetype Start; // in bytes_
        qsizetype Size;
        std::uint64_t Hash;
    };

    static QString DropReason(const TListLine& line) {
        switch (line.Fault) {
        case TLineFault::NotUtf8:
            return QStringLiteral(" пропущена: она не в кодировке UTF-8, в которой записан список");
        case TLineFault::NotInCp1251:
            return QStringLiteral(" пропущена: в ней знак U+%1, которого нет в кодировке "
                                  "Windows-1251, а список хранит только такие знаки")
                .arg(QString::number(line.Character, 16).toUpper().rightJustified(4, u'0'));
        case TLineFault::None:
        case TLineFault::Layout:
            break;
        }
        return line.Text.isEmpty()
                   ? QStringLiteral(" пропущена: она пустая")
                   : QStringLiteral(" пропущена: она не в формате списка «ДД.ММ.ГГГГг, ЧЧч. имя» "
                                    "(день, месяц и час - по две цифры, год - четыре, перед "
                                    "именем - пробел)");
    }
    static QByteArrayView NameOf(QByteArrayView text) {
        return text.size() > DatePrefixLength ? text.sliced(DatePrefixLength) : QByteArrayView();
    }
    // One line of the report is made in one text that serves every line: a list of millions of
    // repeated lines reports millions.
    void Start(qsizetype number) {
        message_.clear();
        message_ += head_;
        message_ += QString::number(number);
    }
    void AppendDecoded(QByteArrayView text) {
        const qsizetype at = message_.size();
        message_.resize(at + text.size());
        DecodeCp1251(text, reinterpret_cast<char16_t*>(message_.data() + at));
    }
    void Report(qsizetype number, const QString& text) {
        Start(number);
        message_ += text;
        message_ += u'\n';
        err_ << message_;
    }

    QTextStream& err_;
    const QString head_;
    TFamilyRoll roll_;
    TPersonSet seen_;
    // The line that gave each member, for the message about a line that repeats it.
    std::vector<std::uint32_t> firstLines_;
    qsizetype dropped_ = 0;
    std::vector<TPending> pending_;
    QByteArray bytes_; // the texts of the lines that wait
    QString message_;
};

// Reads the list at path line by line: standard input for "-", a pipe (bash's <(command) too)
// as it comes, and anything else as the list reader reads a file (which refuses what is no
// regular file, since the window would later save over it).
TFailure ReadListSourceLines(const QString& path, const TListLineReader::TVisit& visit) {
    QFile file;
    struct stat status {};
    errno = 0;
    if (IsStandardStream(path)) {
        if (!file.open(stdin, QIODevice::ReadOnly))
            return Failed(TFailureKind::InputOutput);
    } else if (::stat(QFile::encodeName(path).constData(), &status) == 0 &&
               S_ISFIFO(status.st_mode)) {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly))
            return DiagnoseFileFailure(path, TFileAccess::Read, errno);
    } else {
        return ReadListLines(path, visit);
    }
    return ReadListDeviceLines(file, visit);
}

} // namespace

QString ListSourceName(const QString& path) {
    return IsStandardStream(path) ? QStringLiteral("стандартный ввод")
                                  : QDir::toNativeSeparators(path);
}

std::optional<TFamilyRoll> ReadFamily(const QString& path, const QString& prefix,
                                      QTextStream& err) {
    const QString file = ListSourceName(path);
    TFamilyReader reader(file, prefix, err);
    const TFailure status =
        ReadListSourceLines(path, [&reader](const TListLine& line) { reader.Take(line); });
    reader.Flush();
    if (!status.Ok()) {
        err << prefix << QStringLiteral("список «%1» не прочитан: %2").arg(file, status.Reason())
            << '\n';
        return std::nullopt;
    }
    if (reader.Dropped() > MaxDroppedLinesKept) {
        err << prefix
            << QStringLiteral("%1: пропущены еще строки не в формате списка, всего %2")
                   .arg(file, QString::number(reader.Dropped() - MaxDroppedLinesKept))
            << '\n';
    }
    if (reader.Roll().Count() == 0) {
        // An empty listing or calendar would pass for a year without critical days, and would
        // replace a good calendar file with nothing.
        err << prefix
            << QStringLiteral("в списке %1 нет ни одного человека для расчета: ничего не "
                              "выведено, календарь не записан")
                   .arg(file)
            << '\n';
        return std::nullopt;
    }
    return std::move(reader.Roll());
}

TFamilyMomentStream::TFamilyMomentStream(const TFamilyRoll& roll, std::uint16_t year, bool names)
    : roll_(roll), year_(year), names_(names) {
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
    if (names_ && named_ != cursor.Member) {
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
