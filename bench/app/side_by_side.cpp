// The program measured side by side with real baselines, each pair taken alternately in one
// run: medians of CPU time and their ratio. bench/run builds and starts it:
//   side_by_side --source <repository> --program <kvarelon> --empty-window <empty_window>
//                --locales <folder holding ru_RU.UTF-8> [--pairs N]

#include "charts/redraw.h"
#include "dialogs/list_chooser_dialog.h"
#include "list/birth_list.h"
#include "list/birth_list_document.h"
#include "list/list_file.h"
#include "list/random_entries.h"
#include "platform/cp1251.h"
#include "platform/file_errors.h"
#include "platform/fonts.h"
#include "platform/image_writers.h"
#include "platform/qt_canvas.h"
#include "platform/recording_canvas.h"
#include "state/chart_state.h"
#include "state/palette.h"
#include "state/picture_size.h"
#include "support/chart_case.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace kvarelon {
namespace {

constexpr int LineCount = 100000;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU time of fn in this process, per call when it runs `repeat` times.
double CpuOf(const std::function<void()>& fn, int repeat = 1) {
    const double start = ProcessCpuSeconds();
    for (int i = 0; i < repeat; ++i)
        fn();
    return (ProcessCpuSeconds() - start) / repeat;
}

// Runs a program to its end and returns the CPU time (user and system) it used, and what it
// wrote on stdout when `output` is given; exits on a failure, since a baseline that did not
// run measures nothing.
double ChildCpu(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnv,
                std::string* output = nullptr) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e != nullptr; ++e)
        envStore.emplace_back(*e);
    envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (std::string& entry : envStore)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    FILE* captured = output != nullptr ? std::tmpfile() : nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (captured != nullptr)
        posix_spawn_file_actions_adddup2(&actions, fileno(captured), 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        std::exit(2);
    }
    if (captured != nullptr) {
        std::rewind(captured);
        output->clear();
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, captured) != nullptr)
            *output += buffer;
        std::fclose(captured);
    }
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The CPU time a program used up to its first painted frame, as it reports it.
double FirstPaintCpu(const std::vector<std::string>& arguments) {
    std::string output;
    ChildCpu(arguments, {"KVARELON_QUIT_AFTER_FIRST_PAINT=1"}, &output);
    double seconds = 0;
    if (std::sscanf(output.c_str(), "first paint after %lf", &seconds) != 1) {
        std::fprintf(stderr, "%s did not report its first paint\n", arguments.front().c_str());
        std::exit(2);
    }
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct TRow {
    std::string Measure;
    std::string Program;
    std::string Baseline;
    std::string Ratio;
    std::string Goal;
};

std::vector<TRow> rows;
int pairs = 15;
// A start-up run is short and swings with the machine's other work; its rows take more pairs.
constexpr int StartUpPairsFactor = 3;

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Time(double seconds) {
    if (seconds < 1e-3)
        return Format("%.1f µs", seconds * 1e6);
    return Format("%.2f ms", seconds * 1e3);
}

// Measures program and baseline alternately, `pairs` times, and adds the row.
void Pair(const std::string& measure, const std::string& goal,
          const std::function<double()>& program, const std::function<double()>& baseline,
          const char* baselineName = nullptr) {
    std::vector<double> a;
    std::vector<double> b;
    program(); // warm caches on both sides before the first pair
    baseline();
    for (int i = 0; i < pairs; ++i) {
        a.push_back(program());
        b.push_back(baseline());
    }
    const double ma = Median(a);
    const double mb = Median(b);
    const std::string baselineText =
        baselineName != nullptr ? std::string(baselineName) + " " + Time(mb) : Time(mb);
    rows.push_back({measure, Time(ma), baselineText, Format("%.2f ×", ma / mb), goal});
    std::fprintf(stderr, "measured: %s\n", measure.c_str());
}

// --- charts ---------------------------------------------------------------------------------

QSize WindowFor(int cellWidth, int cellHeight) {
    return OuterSizeForCells(cellWidth, cellHeight);
}

void DrawChartOn(QImage& image, TChartState state, QSize window) {
    image.fill(Qt::black);
    TQtCanvas canvas(image);
    RedrawChart(state, canvas, window);
}

// The picture timed must be the snapshot the tests compare with, byte for byte.
bool SameAsReference(const QImage& drawn, const QString& referencePath) {
    const QImage reference =
        QImage(referencePath).convertToFormat(QImage::Format_RGB32, Qt::ThresholdDither);
    if (reference.size() != drawn.size())
        return false;
    for (int y = 0; y < drawn.height(); ++y) {
        if (std::memcmp(reference.constScanLine(y), drawn.constScanLine(y),
                        static_cast<std::size_t>(drawn.width()) * 4) != 0)
            return false;
    }
    return true;
}

QColor ToColour(TColor colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// The recorded operations drawn again with plain QPainter calls, each with its own pen,
// brush and font, as a program without a canvas of its own would draw them.
void Replay(QImage& image, const std::vector<TDrawOp>& ops) {
    image.fill(Qt::black);
    QPainter painter(&image);
    for (const TDrawOp& op : ops) {
        const TCanvasSettings& s = op.Settings;
        switch (op.Kind) {
        case TDrawKind::Rectangle:
            painter.setPen(QPen(ToColour(s.PenColor), std::max(1, s.PenWidth)));
            if (s.BrushStyle == TBrushStyle::Solid)
                painter.setBrush(ToColour(s.BrushColor));
            else
                painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(QPoint(op.X1, op.Y1), QPoint(op.X2 - 1, op.Y2 - 1)));
            break;
        case TDrawKind::Line:
            painter.setPen(QPen(ToColour(s.PenColor), std::max(1, s.PenWidth)));
            painter.drawLine(op.X1, op.Y1, op.X2, op.Y2);
            break;
        case TDrawKind::Text: {
            QFont font(s.FontName);
            font.setPixelSize(PointsToPixels(s.FontSize));
            font.setBold(s.FontBold);
            painter.setFont(font);
            painter.setPen(ToColour(s.FontColor));
            if (s.BrushStyle == TBrushStyle::Solid) {
                painter.setBackgroundMode(Qt::OpaqueMode);
                painter.setBackground(ToColour(s.BrushColor));
            } else {
                painter.setBackgroundMode(Qt::TransparentMode);
            }
            painter.drawText(QRect(QPoint(op.X1, op.Y1), QPoint(op.X2, op.Y2)),
                             Qt::AlignLeft | Qt::AlignTop, op.Text);
            break;
        }
        }
    }
}

bool MeasureCharts(const QString& source) {
    struct TCase {
        const char* Name;
        TChartMode Mode;
        TPalette Palette;
    };
    const TCase cases[] = {
        {"biorhythm_normal", TChartMode::cmBiorhythm, TPalette::Normal},
        {"biorhythm_dark", TChartMode::cmBiorhythm, TPalette::Dark},
        {"compatibility_normal", TChartMode::cmCompatibility, TPalette::Normal},
        {"compatibility_dark", TChartMode::cmCompatibility, TPalette::Dark},
    };
    const QSize window = WindowFor(20, 30);
    const QSize picture = ExportedPictureSize(window);
    bool identical = true;
    for (const TCase& c : cases) {
        QImage image(picture, QImage::Format_RGB32);
        DrawChartOn(image, ChartCase(c.Mode, c.Palette, 20, 30), window);
        const bool same =
            SameAsReference(image, source + QStringLiteral("/tests/charts/reference/") +
                                       QLatin1String(c.Name) + QStringLiteral(".png"));
        std::printf("picture %-22s %s the chart snapshot\n", c.Name,
                    same ? "byte-identical to" : "DIFFERS from");
        identical = identical && same;
    }

    constexpr int Repeat = 20;
    const QSize size = picture;
    for (const TChartMode mode : {TChartMode::cmBiorhythm, TChartMode::cmCompatibility}) {
        const char* name = mode == TChartMode::cmBiorhythm ? "biorhythm" : "compatibility";
        const TChartState state = ChartCase(mode, TPalette::Normal, 20, 30);
        QImage image(size, QImage::Format_RGB32);
        QImage fillImage(size, QImage::Format_RGB32);
        Pair(
            std::string("redraw ") + name + " 784×450, cell 20×30, vs one QImage::fill", "≤ 15",
            [&] { return CpuOf([&] { DrawChartOn(image, state, window); }, Repeat); },
            [&] { return CpuOf([&] { fillImage.fill(Qt::white); }, Repeat); });
        TRecordingCanvas recording;
        TChartState recorded = state;
        RedrawChart(recorded, recording, window);
        const std::vector<TDrawOp> ops = recording.Ops();
        QImage replayImage(size, QImage::Format_RGB32);
        Pair(
            std::string("redraw ") + name + " vs plain-QPainter replay of its operations", "≤ 0.6",
            [&] { return CpuOf([&] { DrawChartOn(image, state, window); }, Repeat); },
            [&] { return CpuOf([&] { Replay(replayImage, ops); }, Repeat); });
    }
    {
        const QSize bigWindow = WindowFor(40, 60);
        const QSize bigPicture = ExportedPictureSize(bigWindow);
        const TChartState big = ChartCase(TChartMode::cmBiorhythm, TPalette::Normal, 40, 60);
        const TChartState small = ChartCase(TChartMode::cmBiorhythm, TPalette::Normal, 20, 30);
        QImage bigImage(bigPicture, QImage::Format_RGB32);
        QImage smallImage(picture, QImage::Format_RGB32);
        const double pixels = static_cast<double>(bigPicture.width()) * bigPicture.height() /
                              (static_cast<double>(picture.width()) * picture.height());
        Pair(
            "redraw biorhythm at cell 40×60 (" + std::to_string(bigPicture.width()) + "×" +
                std::to_string(bigPicture.height()) + ", " + Format("%.1f", pixels) +
                "× the pixels) vs cell 20×30",
            "≤ 3", [&] { return CpuOf([&] { DrawChartOn(bigImage, big, bigWindow); }, Repeat); },
            [&] { return CpuOf([&] { DrawChartOn(smallImage, small, window); }, Repeat); });
    }
    return identical;
}

// --- lists ----------------------------------------------------------------------------------

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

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
        "load a 100 000-line list and sort it by name, vs sort(1) of the names", "≤ 1.0",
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
        rows.push_back({"\"доб.в список\" into a sorted list of 100 000 (chooser)",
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
        rows.push_back({"heap of the list and chooser holding 100 000 entries, above none",
                        Format("%.0f B/entry", perEntry),
                        Format("(%.1f MB in all)", (static_cast<double>(full) - empty) / 1e6), "—",
                        "≤ 120 B/entry"});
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
            "save 100 000 entries, vs cp + sync of the same bytes", "≤ 1.5",
            [&] { return CpuOf([&] { WriteListFile(target, saved.Entries()); }); },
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

void MeasureJpeg(const QString& dirPath) {
    const QSize window = WindowFor(20, 30);
    QImage image(ExportedPictureSize(window), QImage::Format_RGB32);
    DrawChartOn(image, ChartCase(TChartMode::cmBiorhythm, TPalette::Normal, 20, 30), window);
    const QString ppm = dirPath + QStringLiteral("/picture.ppm");
    const QString ours = dirPath + QStringLiteral("/ours.jpg");
    const QString theirs = dirPath + QStringLiteral("/cjpeg.jpg");
    image.convertToFormat(QImage::Format_RGB888).save(ppm, "PPM");
    Pair(
        "JPEG export of the 784×450 picture, vs cjpeg -dct float -quality 90", "≤ 1.2",
        [&] {
            return CpuOf([&] {
                const TEncodedImage jpeg = EncodeJpeg(image);
                WriteWholeFile(ours, jpeg.Bytes);
            });
        },
        [&] {
            return ChildCpu({"cjpeg", "-dct", "float", "-quality", "90", "-outfile",
                             theirs.toStdString(), ppm.toStdString()},
                            {});
        },
        "cjpeg");
    QFile a(ours);
    QFile b(theirs);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
        std::printf("JPEG DIFFERS from cjpeg's\n");
}

// The cores of a virtual machine need not run at the same speed (here one ran a start-up a
// fifth faster than the other), and a process lands on either; the measuring program and every
// program it starts run on one core, so that each pair is compared on the same one. Returns it.
int PinToOneCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            return sched_setaffinity(0, sizeof one, &one) == 0 ? cpu : -1;
        }
    }
    return -1;
}

int pinnedCore = -1;

void PrintTable() {
    std::printf("\n| measure | program | baseline | ratio | goal |\n|---|---|---|---|---|\n");
    for (const TRow& row : rows)
        std::printf("| %s | %s | %s | %s | %s |\n", row.Measure.c_str(), row.Program.c_str(),
                    row.Baseline.c_str(), row.Ratio.c_str(), row.Goal.c_str());
    std::printf("\nmedians of CPU time over %d alternating pairs (after one warm-up pair), %d for "
                "the start-up rows; chart rows time %d redraws per sample\n",
                pairs, pairs * StartUpPairsFactor, 20);
    if (pinnedCore >= 0)
        std::printf("everything measured ran on core %d, the programs started included\n",
                    pinnedCore);
}

} // namespace
} // namespace kvarelon

int main(int argc, char** argv) {
    using namespace kvarelon;
    QString source;
    std::string program;
    std::string emptyWindow;
    std::string locales;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--source")
            source = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--program")
            program = argv[i + 1];
        else if (option == "--empty-window")
            emptyWindow = argv[i + 1];
        else if (option == "--locales")
            locales = argv[i + 1];
        else if (option == "--pairs")
            pairs = std::max(1, std::atoi(argv[i + 1]));
    }
    if (source.isEmpty() || program.empty() || emptyWindow.empty() || locales.empty()) {
        std::fprintf(stderr, "usage: side_by_side --source DIR --program FILE --empty-window FILE "
                             "--locales DIR [--pairs N]\n");
        return 2;
    }
    pinnedCore = PinToOneCore();
    QApplication application(argc, argv);
    RegisterFontSubstitutes();

    const bool identical = MeasureCharts(source);

    // The CPU time from the start of the process to the first painted frame, as each program
    // reads it off its own clock when the frame is done; then the whole run to its exit.
    pairs *= StartUpPairsFactor;
    Pair(
        "start-up to the first painted frame, vs an empty Qt Widgets main window", "≤ 1.2",
        [&] { return FirstPaintCpu({program}); }, [&] { return FirstPaintCpu({emptyWindow}); },
        "empty window");
    // Why the row above cannot come near 1: the empty window never asks for a font before its
    // first frame (it starts fontconfig only when it is torn down), while a window that shows
    // any text must read the system's font configuration and fill Qt's font database first.
    // The same empty window, made to resolve its application font once before it shows, is
    // the floor for any window with a menu; the program is measured against it too.
    Pair(
        "(an empty window that first resolves one font, vs the empty window)", "—",
        [&] {
            return FirstPaintCpu({emptyWindow, "--resolve-font"});
        },
        [&] { return FirstPaintCpu({emptyWindow}); }, "empty window");
    Pair(
        "(start-up to the first painted frame, vs that empty window with one font)", "—",
        [&] { return FirstPaintCpu({program}); },
        [&] {
            return FirstPaintCpu({emptyWindow, "--resolve-font"});
        },
        "one-font window");
    const std::vector<std::string> startEnv{"KVARELON_QUIT_AFTER_FIRST_PAINT=1"};
    Pair(
        "(the same run to its exit, windows torn down, vs the empty window)", "—",
        [&] { return ChildCpu({program}, startEnv); },
        [&] { return ChildCpu({emptyWindow}, startEnv); }, "empty window");
    pairs /= StartUpPairsFactor;

    MeasureLists(locales);
    QTemporaryDir dir;
    MeasureJpeg(dir.path());

    PrintTable();
    return identical ? 0 : 1;
}
