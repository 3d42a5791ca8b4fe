// The list rows of bench/run's table: load and sort against sort(1), the chooser, adding a
// name, the heap per entry and the save against cp + sync.

#include "side_by_side.h"

#include "dialogs/list_chooser_dialog.h"
#include "list/birth_list.h"
#include "list/birth_list_document.h"
#include "list/list_file.h"
#include "list/random_entries.h"
#include "platform/cp1251.h"
#include "platform/file_errors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

namespace kvarelon {
namespace {

constexpr int LineCount = 1000000;

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Counts the paint events of a widget.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(watched, event);
    }
};

// CPU time from a hidden chooser over a loaded list to the chooser on the screen, scrolled to
// its end and painted with its last row in view. The chooser is hidden and scrolled back to
// the top again outside the time.
double ShowChooserAtEnd(TListChooserDialog& chooser) {
    TListBox& rows = *chooser.entriesList;
    TPaintCounter counter;
    rows.viewport()->installEventFilter(&counter);
    const auto lastRowInView = [&] {
        const QRect last = rows.visualItemRect(rows.item(rows.count() - 1));
        return last.isValid() && rows.viewport()->rect().contains(last);
    };
    QElapsedTimer guard;
    guard.start();
    const double cpu = CpuOf([&] {
        chooser.show();
        rows.scrollToBottom();
        while (counter.Paints == 0 || !lastRowInView()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (guard.elapsed() > 20000) {
                std::fprintf(stderr, "the chooser was not painted at its end\n");
                std::exit(2);
            }
        }
    });
    rows.viewport()->removeEventFilter(&counter);
    chooser.hide();
    chooser.SetTopIndex(0);
    QApplication::processEvents();
    return cpu;
}

} // namespace

void MeasureLists(const std::string& locales) {
    QTemporaryDir dir;
    const QString listPath = dir.filePath(QStringLiteral("big.brm"));
    const QString namesPath = dir.filePath(QStringLiteral("names.txt"));
    const std::vector<QByteArray> entries = RandomEntries(LineCount, 1251);
    if (!WriteListFile(listPath, entries).Ok()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(listPath));
        std::exit(2);
    }
    {
        QFile names(namesPath);
        if (!names.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(namesPath));
            std::exit(2);
        }
        for (const QByteArray& entry : entries)
            names.write(DecodeCp1251(entry.mid(DatePrefixLength)).toUtf8() + '\n');
    }
    const std::vector<std::string> sortCommand{"sort", "-o", "/dev/null", namesPath.toStdString()};
    const std::vector<std::string> sortEnv{"LC_ALL=ru_RU.UTF-8", "LOCPATH=" + locales};

    Pair(
        "load a 1 000 000-line list and sort it by name, vs sort(1) of the names", "≤ 1.0",
        [&] {
            // The list is made and let go outside the time, as in the chooser row below.
            TBirthList list;
            return CpuOf([&] {
                TListReadResult read = ReadListFile(listPath);
                list.AddMany(std::move(read.Contents.Lines));
                list.SortBy(TSortKey::ByName);
            });
        },
        [&] { return ChildCpu(sortCommand, sortEnv); }, "sort");

    // A chooser as the program starts with it: an empty list, not in sorted mode. Only
    // opening the file and the sort command are timed.
    Pair(
        "the same through the chooser (filled, sorted, refilled), vs sort(1)", "≤ 1.2",
        [&] {
            TBirthListDocument freshList;
            TListChooserDialog fresh(freshList);
            fresh.show();
            return CpuOf([&] {
                freshList.Load(listPath);
                fresh.SortByNameButtonClick();
            });
        },
        [&] { return ChildCpu(sortCommand, sortEnv); }, "sort");

    {
        // As in the program: the chooser exists, hidden, when a file is loaded into the list.
        TBirthListDocument shownList;
        TListChooserDialog shown(shownList);
        shownList.ReplaceEntries(ReadListFile(listPath).Contents.Lines);
        std::vector<double> times;
        for (int i = 0; i <= pairs; ++i)
            times.push_back(ShowChooserAtEnd(shown));
        times.erase(times.begin());
        rows.push_back({"the chooser shown and scrolled to the end after the list is loaded",
                        Time(Median(times)), "—", "—", "≤ 50 ms"});
    }

    TBirthListDocument list;
    TListChooserDialog chooser(list);
    chooser.show();
    list.ReplaceEntries(ReadListFile(listPath).Contents.Lines);
    chooser.SortByNameButtonClick();
    {
        // The list is in sorted mode after the sort command; new names land all over it.
        const std::vector<QByteArray> added = RandomEntries(pairs + 1, 7);
        std::vector<double> times;
        for (const QByteArray& entry : added)
            times.push_back(CpuOf([&] { list.Add(entry); }));
        times.erase(times.begin());
        rows.push_back({"\"доб.в список\" into a sorted list of 1 000 000 (chooser)",
                        Time(Median(times)), "—", "—", "≤ 1 ms"});
    }

    {
        TBirthListDocument memoryList;
        const std::size_t before = HeapInUse();
        auto* held = new TListChooserDialog(memoryList);
        const std::size_t empty = HeapInUse();
        TListReadResult read = ReadListFile(listPath);
        memoryList.ReplaceEntries(std::move(read.Contents.Lines));
        read = {};
        const std::size_t full = HeapInUse();
        const double perEntry =
            (static_cast<double>(full) - static_cast<double>(empty)) / LineCount;
        rows.push_back({"heap of the list and chooser holding 1 000 000 entries, above none",
                        Format("%.0f B/entry", perEntry),
                        Format("(%.1f MB in all)", (static_cast<double>(full) - empty) / 1e6), "—",
                        "≤ 100 B/entry"});
        delete held;
        (void)before;
    }

    {
        TBirthList saved;
        TListReadResult read = ReadListFile(listPath);
        saved.AddMany(std::move(read.Contents.Lines));
        const QString target = dir.filePath(QStringLiteral("saved.brm"));
        const std::string copy = dir.filePath(QStringLiteral("copy.brm")).toStdString();
        Pair(
            "save 1 000 000 entries, vs cp + sync of the same bytes", "≤ 1.5",
            [&] { return CpuOf([&] { WriteListFileOf(target, saved); }); },
            [&] {
                return ChildCpu({"cp", listPath.toStdString(), copy}, {}) +
                       ChildCpu({"sync", copy}, {});
            },
            "cp+sync");
        QFile a(target);
        QFile b(listPath);
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) ||
            a.readAll() != b.readAll())
            std::printf("saved list DIFFERS from the file it was read from\n");
    }
}

} // namespace kvarelon
