// The rows of bench/run's table on what a user's files may grow to: the start-up with 10 000
// recovery copies in the state folder against an empty one, and "critical --list" of a list of
// 7 000 000 lines, the time to its first line and its peak memory a line.

#include "side_by_side.h"

#include "list/recovery_copy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

extern char** environ;

namespace kvarelon {
namespace {

void Fail(const QString& what) {
    std::fprintf(stderr, "cannot %s\n", qPrintable(what));
    std::exit(2);
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        Fail(QStringLiteral("write ") + path);
}

// 10 000 copies of one list that another program saved after them, as runs killed one after
// another leave them: the start neither offers them with the plain question nor removes them,
// so every run finds the same folder.
void MakeStateFolder(const QString& state, const QString& list) {
    const QString folder = state + QStringLiteral("/kvarelon");
    if (!QDir().mkpath(folder))
        Fail(QStringLiteral("make ") + folder);
    Put(list, "05.03.1980\xe3, 10\xf7. A\r\n");
    const QByteArray copy("05.03.1980\xe3, 10\xf7. A\r\n01.01.1990\xe3, 08\xf7. B\r\n");
    const QByteArray side =
        SideFileBytes({list, true, 2, QCryptographicHash::hash(copy, QCryptographicHash::Sha256),
                       QCryptographicHash::hash("before", QCryptographicHash::Sha256)});
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < 10000; ++i) {
        // Named as runs name them: process, start time, a random part.
        const QString stem =
            folder + QLatin1Char('/') + PathHash(list) +
            QStringLiteral("-%1-%2-0badf00d").arg(1000 + i).arg(started - i * 1000LL);
        Put(stem + QStringLiteral(".path"), side);
        Put(stem + QStringLiteral(".brm"), copy);
    }
}

// 7 000 000 lines of 17 bytes, the shortest a list takes, within the reader's 128 MB: every
// birth from 1900 to 2099 and hour, then the same again (each repeat is told on stderr).
void WriteSevenMillionLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        Fail(QStringLiteral("write ") + path);
    QByteArray block;
    int lines = 0;
    while (lines < 7000000) {
        for (int year = 1900; year < 2100 && lines < 7000000; ++year) {
            for (int month = 1; month <= 12 && lines < 7000000; ++month) {
                for (int day = 1; day <= 28 && lines < 7000000; ++day) {
                    for (int hour = 0; hour <= 24 && lines < 7000000; ++hour, ++lines) {
                        char line[32];
                        std::snprintf(line, sizeof line, "%02d.%02d.%04d\xe3, %02d\xf7.\r\n", day,
                                      month, year, hour);
                        block += line;
                    }
                }
                if (block.size() > (1 << 20)) {
                    file.write(block);
                    block.clear();
                }
            }
        }
    }
    file.write(block);
}

struct TFirstLine {
    double Seconds = 0;   // from the start to the first line on stdout
    double PeakBytes = 0; // the peak resident memory by then (VmHWM, what GNU time reports)
};

// Starts the program, waits for its first line on stdout, reads its peak memory and ends it:
// by then it has read the whole list, and its memory does not grow while it writes the rest.
TFirstLine FirstLineOf(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0)
        Fail(QStringLiteral("make a pipe"));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        Fail(QStringLiteral("start ") + QString::fromStdString(arguments.front()));
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    TFirstLine result;
    for (char ch = 0; ch != '\n';) {
        if (::read(out[0], &ch, 1) != 1)
            Fail(QStringLiteral("read the first line"));
    }
    result.Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                result.PeakBytes = line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
        }
    }
    ::kill(pid, SIGKILL);
    ::close(out[0]);
    int ended = 0;
    ::waitpid(pid, &ended, 0);
    if (result.PeakBytes <= 0)
        Fail(QStringLiteral("read the peak memory"));
    return result;
}

} // namespace

void MeasureRecovery(const std::string& program) {
    QTemporaryDir folder;
    const QString many = folder.filePath(QStringLiteral("many"));
    const QString empty = folder.filePath(QStringLiteral("empty"));
    MakeStateFolder(many, folder.filePath(QStringLiteral("people.brm")));
    if (!QDir().mkpath(empty + QStringLiteral("/kvarelon")))
        Fail(QStringLiteral("make ") + empty);
    pairs *= StartUpPairsFactor;
    Pair(
        "start-up to the first painted frame with 10 000 recovery copies, vs none", "≤ 1.20",
        [&] { return FirstPaintCpu({program}, {"XDG_STATE_HOME=" + many.toStdString()}); },
        [&] { return FirstPaintCpu({program}, {"XDG_STATE_HOME=" + empty.toStdString()}); },
        "no copies");
    pairs /= StartUpPairsFactor;

    const QString list = folder.filePath(QStringLiteral("seven.brm"));
    WriteSevenMillionLines(list);
    const double fileBytes = static_cast<double>(QFileInfo(list).size());
    std::vector<double> seconds;
    std::vector<double> peaks;
    // One run takes seconds and its numbers hardly move: a few tell them.
    for (int i = 0; i < std::min(pairs, 3); ++i) {
        const TFirstLine run = FirstLineOf(
            {program, "critical", "--list", list.toStdString(), "--year", "2027", "--csv"});
        seconds.push_back(run.Seconds);
        peaks.push_back(run.PeakBytes);
    }
    const double peak = Median(peaks);
    rows.push_back({"critical --list of 7 000 000 lines (1 680 000 people): first line",
                    Format("%.2f s", Median(seconds)), "—", "—", "≤ 5 s"});
    rows.push_back({"peak memory of critical --list of 7 000 000 lines, a line",
                    Format("%.0f B", peak / 7e6) + Format(" (%.0f MB)", peak / 1048576),
                    Format("the file %.0f B a line", fileBytes / 7e6), "—", "≤ 200 B"});
    std::fprintf(stderr, "measured: a large list and a full state folder\n");
}

} // namespace kvarelon
