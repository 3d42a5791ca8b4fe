#include "list/recovery_copy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QByteArray Copy("05.03.1980\xe3, 10\xf7. A\r\n01.01.1990\xe3, 08\xf7. B\r\n");
const QByteArray ListFile("05.03.1980\xe3, 10\xf7. A\r\n");

bool Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A state folder as thousands of killed runs leave it: count copies of one list that another
// program saved since (their side files say what the file held then), which are neither taken
// back by the plain question nor removed; or, with stale, copies a month and more old.
bool MakeFolder(const QTemporaryDir& dir, int count, bool stale) {
    const QString folder = dir.filePath(QStringLiteral("kvarelon"));
    const QString list = dir.filePath(QStringLiteral("people.brm"));
    if (!QDir().mkpath(folder) || !Put(list, ListFile))
        return false;
    kvarelon::TCopySide side{list, true, 2,
                             QCryptographicHash::hash(Copy, QCryptographicHash::Sha256),
                             QCryptographicHash::hash("before", QCryptographicHash::Sha256)};
    const QByteArray sideBytes = kvarelon::SideFileBytes(side);
    const QDateTime old = QDateTime::currentDateTime().addDays(-kvarelon::MaxCopyAgeDays - 1);
    const qint64 started = (stale ? old : QDateTime::currentDateTime()).toMSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        // Named as runs name them: process, start time, a random part.
        const QString stem =
            folder + QLatin1Char('/') + kvarelon::PathHash(list) +
            QStringLiteral("-%1-%2-0badf00d").arg(1000 + i).arg(started - i * 1000LL);
        if (!Put(stem + QStringLiteral(".path"), sideBytes) ||
            !Put(stem + QStringLiteral(".brm"), Copy))
            return false;
        if (stale) {
            QFile copy(stem + QStringLiteral(".brm"));
            if (!copy.open(QIODevice::ReadWrite) ||
                !copy.setFileTime(old, QFileDevice::FileModificationTime))
                return false;
        }
    }
    return true;
}

// The start-up's look into the state folder: empty, and with 10 000 copies that stay. The scan
// looks at a bounded number of them; the rest cost a line of the folder each.
void BM_ScanRecoveryFolder(benchmark::State& state) {
    QTemporaryDir dir;
    if (!MakeFolder(dir, static_cast<int>(state.range(0)), false)) {
        state.SkipWithError("cannot make the state folder");
        return;
    }
    const QString folder = dir.filePath(QStringLiteral("kvarelon"));
    for (auto _ : state) {
        const kvarelon::TRecoveryScan scan = kvarelon::ScanRecoveryFolder(folder);
        benchmark::DoNotOptimize(scan.Copies.data());
    }
}
BENCHMARK(BM_ScanRecoveryFolder)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond);

// 10 000 copies a month and more old: each scan removes a bounded number of them, the folder
// made anew before each scan outside the time.
void BM_ScanStaleRecoveryFolder(benchmark::State& state) {
    std::unique_ptr<QTemporaryDir> dir;
    for (auto _ : state) {
        state.PauseTiming();
        dir = std::make_unique<QTemporaryDir>();
        if (!MakeFolder(*dir, 10000, true)) {
            state.SkipWithError("cannot make the state folder");
            return;
        }
        state.ResumeTiming();
        const kvarelon::TRecoveryScan scan =
            kvarelon::ScanRecoveryFolder(dir->filePath(QStringLiteral("kvarelon")));
        benchmark::DoNotOptimize(scan.Removed);
    }
}
BENCHMARK(BM_ScanStaleRecoveryFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

// Two runs left a copy of a list of state.range(0) people, each with a person added and one
// deleted: the scan reads the list file once for its digest and its people, and once more
// to name the people each copy lacks.
void BM_ScanCopiesOfALargeList(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("kvarelon"));
    const QString list = dir.filePath(QStringLiteral("people.brm"));
    QByteArray file;
    const auto person = [](qint64 i) {
        return QStringLiteral("%1.%2.%3\xe3, %4\xf7. person %5\r\n")
            .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
            .arg(1 + i / 28 % 12, 2, 10, QLatin1Char('0'))
            .arg(1900 + i % 120)
            .arg(i % 24, 2, 10, QLatin1Char('0'))
            .arg(i)
            .toLatin1();
    };
    const qint64 people = state.range(0);
    for (qint64 i = 0; i < people; ++i)
        file += person(i);
    if (!QDir().mkpath(folder) || !Put(list, file)) {
        state.SkipWithError("cannot make the list");
        return;
    }
    const QByteArray fileSha = QCryptographicHash::hash(file, QCryptographicHash::Sha256);
    for (int run = 0; run < 2; ++run) {
        QByteArray copy = file;
        copy.remove(0, person(0).size());
        copy += person(people + run);
        const kvarelon::TCopySide side{list, true, people,
                                       QCryptographicHash::hash(copy, QCryptographicHash::Sha256),
                                       fileSha};
        const QString stem = folder + QLatin1Char('/') + kvarelon::PathHash(list) +
                             QStringLiteral("-%1-%2-0badf00d")
                                 .arg(2000 + run)
                                 .arg(QDateTime::currentMSecsSinceEpoch() - run * 1000);
        if (!Put(stem + QStringLiteral(".path"), kvarelon::SideFileBytes(side)) ||
            !Put(stem + QStringLiteral(".brm"), copy)) {
            state.SkipWithError("cannot leave the copies");
            return;
        }
    }
    for (auto _ : state) {
        const kvarelon::TRecoveryScan scan = kvarelon::ScanRecoveryFolder(folder);
        if (scan.Copies.size() != 2 || !scan.Copies[0].Difference ||
            scan.Copies[0].Difference->OnlyInCopy != 1 ||
            scan.Copies[0].Difference->OnlyInFile != 1) {
            state.SkipWithError("the copies were not found as left");
            return;
        }
        benchmark::DoNotOptimize(scan.Copies.data());
    }
}
BENCHMARK(BM_ScanCopiesOfALargeList)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
