/*
 * Tests the picture export commands end to end: a test queues an answer for the file dialog,
 * triggers a menu action on a real main window, then inspects the dialog recorded by the fake
 * toolkit, the messages shown and the bytes on disk. The answer has to be queued before the action
 * is triggered, because the results are checked as soon as the trigger returns. Expected pixels
 * come from painting the same chart state into an image in memory, so a check only holds while the
 * chart and window size stay as they were at the export. Recorded dialogs and messages pile up
 * within a test, which is why loops clear them or look at the last one.
 */
#include "app/main_window.h"
#include "platform/image_writers.h"
#include "platform/qt_canvas.h"
#include "support/chart_case.h"
#include "support/cjpeg_reference.h"
#include "support/fake_toolkit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>

namespace kvarelon {
namespace {

const QString ListOpenTitle = QStringLiteral("выберите файл дат рождения");
// All files, the list files, then the two picture formats, in this order.
const QString OpenFilters =
    QStringLiteral("Все файлы (*.*)|*.*|Файлы \"имя-дата рожд.\" (*.brm)|*.brm|"
                   "Графические файлы (*.bmp)|*.bmp|Графические файлы (*.jpg)|*.jpg");
const QString BmpSaved = QStringLiteral("картинка сохранена в bmp-формате!");
const QString JpegSaved = QStringLiteral("картинка сохранена в jpg-формате!");

// Reads four bytes, least significant first, by starting at the highest and shifting: 36 01 00 00
// (hex) gives 0x136. The cast to an unsigned byte matters where char is signed, since a byte of
// 0x80 or more would otherwise set all the higher bits. The caller must make sure that offset + 3
// lies inside the array.
std::uint32_t Le32(const QByteArray& bytes, int offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers need a
// check on size or content that empty bytes fail.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Gives each test its own folder, toolkit, chart state and shown window with a chart already set.
// A fatal failure in SetUp keeps the test body from running, so the bodies use the window and
// surface without checking them again.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        window_ = std::make_unique<TfmBior>(state_, toolkit_);
        window_->show();
        // The size is fixed before any picture is made because the picture's dimensions follow the
        // client area. Settle then lets the layout catch up.
        SetOuterSize(*window_, QSize(800, 540));
        Settle();
        surface_ = window_->findChild<QWidget*>(QStringLiteral("ChartSurface"));
        ASSERT_NE(surface_, nullptr);
        // The picture commands serve a chart; the tests below that need another set it.
        SetBiorhythmChart();
    }

    // Handling one event can post others, as a resize does for the layout, so a single pass may
    // leave work pending. Three rounds let such follow-up events run too.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    }

    // Finds the action by its object name. The assertion leaves only this helper when the name is
    // unknown; the calling test goes on with the failure recorded.
    void Click(const char* itemName) {
        QAction* item = window_->findChild<QAction*>(QString::fromLatin1(itemName));
        ASSERT_NE(item, nullptr) << itemName;
        item->trigger();
    }

    QString PathOf(const QString& name) const { return folder_.filePath(name); }

    // The list's open dialog as "Открыть" shows it next (answered with a cancel).
    TFileDialog NextListOpenDialog() {
        toolkit_.FileAnswers.push_back(std::nullopt);
        Click("OpenFile");
        EXPECT_FALSE(toolkit_.FileDialogsShown.empty());
        // Returns a copy, so later dialogs cannot change it. With nothing recorded a default
        // dialog is returned, as back() on an empty container is undefined.
        return toolkit_.FileDialogsShown.empty() ? TFileDialog() : toolkit_.FileDialogsShown.back();
    }

    // The export leaves the list's open dialog as the list files need it.
    void ExpectListOpenDialogUntouched() {
        // This check opens a dialog itself and so adds an entry to FileDialogsShown. Callers run
        // it after their own checks on the export's dialog, and clear the record before expecting
        // it to be empty.
        const TFileDialog list = NextListOpenDialog();
        EXPECT_EQ(list.Kind, TFileDialog::TKind::Open);
        EXPECT_EQ(list.Title, ListOpenTitle);
        EXPECT_EQ(list.Filter, OpenFilters);
        // Filter positions count from 1 over the name and mask pairs in OpenFilters: 1 is all
        // files, 2 the list files, 3 BMP and 4 JPEG. The exports expect 3 or 4, so a value left
        // over from them would show here.
        EXPECT_EQ(list.FilterIndex, 2);
        EXPECT_EQ(list.DefaultExt, QStringLiteral("*.*"));
        EXPECT_TRUE(list.CreatePrompt);
        EXPECT_FALSE(list.OverwritePrompt);
        EXPECT_TRUE(list.FileName.isEmpty());
    }

    // The picture drawn from the state as the export should draw it: as wide as the client
    // area and 31 rows less high.
    QImage ExpectedPicture() {
        // A client area of 800 by 500 gives a picture of 800 by 469. The height must be above 31,
        // or the image is null.
        const QSize client = window_->ClientSize();
        QImage picture(client.width(), client.height() - 31, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so the background is filled first; whatever the
        // painting leaves uncovered then compares reliably.
        picture.fill(window_->palette().color(QPalette::Window));
        TQtCanvas canvas(picture);
        window_->PaintPicture(canvas);
        return picture;
    }

    void SetBiorhythmChart() { window_->Chart().Show(KlyonBiorhythm()); }

    void SetCompatibilityChart() {
        TChartContent shown;
        shown.ChartMode = TChartMode::cmCompatibility;
        shown.Year = 2009;
        // The birth fields run year, month, day, hour, while the captions put the day first:
        // {1980, 3, 15, 10} belongs to 15.3.1980, 10 hours.
        shown.Birth1 = {1980, 3, 15, 10};
        shown.Birth2 = {1985, 7, 2, 12};
        shown.Caption1 = QStringLiteral("Клён  15.3.1980г__10ч");
        shown.Caption2 = QStringLiteral("Ива  2.7.1985г__12ч");
        window_->Chart().Show(shown);
    }

    // Members are destroyed in reverse order, so the window goes before the state and toolkit it
    // was built with, and the folder goes last. Keep window_ declared after them.
    QTemporaryDir folder_;
    TFakeToolkit toolkit_;
    TChartState state_;
    std::unique_ptr<TfmBior> window_;
    // Found among the window's children and owned by the window, so it must not be deleted here.
    QWidget* surface_ = nullptr;
};

TEST_F(ExportTest, DialogSettingsDuringTheExportAndRestoredAfterConfirmOrCancel) {
    const struct {
        const char* item;
        int filterIndex;
        QString title;
        bool confirm;
        QString message;
    } cases[] = {
        {"exportBmp", 3, QStringLiteral("BMP-файл для записи картинки:"), true, BmpSaved},
        {"exportBmp", 3, QStringLiteral("BMP-файл для записи картинки:"), false, {}},
        {"exportJpeg", 4, QStringLiteral("JPG-файл для записи картинки:"), true, JpegSaved},
        {"exportJpeg", 4, QStringLiteral("JPG-файл для записи картинки:"), false, {}},
    };
    int index = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message()
                     << row.item << (row.confirm ? " confirmed" : " cancelled"));
        // The counter gives each case a fresh name, picture0.img to picture3.img. A cancelled
        // export can then be checked by the file's absence without meeting one from the case
        // before.
        const QString path = PathOf(QStringLiteral("picture%1.img").arg(index++));
        toolkit_.Messages.clear();
        toolkit_.FileAnswers.push_back(row.confirm ? std::optional<QString>(path) : std::nullopt);

        Click(row.item);

        ASSERT_FALSE(toolkit_.FileDialogsShown.empty());
        // A reference into the toolkit's record, to be used only until the next dialog is shown;
        // the list dialog check at the end of the round shows one.
        const TFileDialog& shown = toolkit_.FileDialogsShown.back();
        EXPECT_EQ(shown.FilterIndex, row.filterIndex);
        EXPECT_TRUE(shown.FileName.isEmpty());
        EXPECT_EQ(shown.Title, row.title);
        EXPECT_EQ(shown.Filter, OpenFilters);
        EXPECT_EQ(QFile::exists(path), row.confirm);
        if (row.confirm)
            EXPECT_EQ(toolkit_.Messages, std::vector<QString>{row.message});
        else
            EXPECT_TRUE(toolkit_.Messages.empty());
        ExpectListOpenDialogUntouched();
    }
}

// In every mode the file holds the picture drawn from the state, pixel for pixel.
TEST_F(ExportTest, BmpHeaderAndPixelsAreThePictureDrawnFromTheState) {
    const struct {
        const char* name;
        TChartMode mode;
    } cases[] = {
        {"backdrop", TChartMode::cmNone},
        {"biorhythm", TChartMode::cmBiorhythm},
        {"compatibility", TChartMode::cmCompatibility},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.mode == TChartMode::cmBiorhythm)
            SetBiorhythmChart();
        else if (row.mode == TChartMode::cmCompatibility)
            SetCompatibilityChart();
        const QString path = PathOf(QString::fromLatin1(row.name) + QStringLiteral(".bmp"));
        toolkit_.FileAnswers.push_back(path);
        Click("exportBmp");

        const QByteArray bytes = ReadAll(path);
        const QSize client = window_->ClientSize();
        const int width = client.width();
        const int height = client.height() - 31;
        // BMP rows are padded to a multiple of 4 bytes. A width of 801 needs 2403 bytes and takes
        // 2404; a width of 800 needs exactly 2400.
        const int rowSize = (width * 3 + 3) / 4 * 4;
        // The 54 bytes are the 14-byte file header and the 40-byte info header. The assertion is
        // fatal because the reads below index into the array.
        ASSERT_EQ(bytes.size(), 54 + rowSize * height);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        EXPECT_EQ(Le32(bytes, 2), static_cast<std::uint32_t>(bytes.size()));
        EXPECT_EQ(Le32(bytes, 18), static_cast<std::uint32_t>(width));
        // A positive height in a BMP means that the rows are stored from the bottom up.
        EXPECT_EQ(Le32(bytes, 22), static_cast<std::uint32_t>(height));
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[28]), 24);
        EXPECT_EQ(Le32(bytes, 30), 0u);

        // QImage comparison also requires equal formats, so the decoded file is converted to the
        // format of the expected picture.
        const QImage written = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(written, ExpectedPicture());
    }
}

// The backdrop is nobody's picture: the picture commands wait for a chart, and a command
// triggered all the same asks for no file and writes none.
TEST_F(ExportTest, TheBackdropIsNotExported) {
    // Only the mode changes; the births and captions of the chart from SetUp stay, so the mode
    // alone has to disable the commands.
    TChartContent shown = window_->Chart().Content();
    shown.ChartMode = TChartMode::cmNone;
    window_->Chart().Show(shown);
    for (const char* item :
         {"exportBmp", "exportJpeg", "exportPdf", "printPicture", "exportCalendar"}) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(window_->findChild<QAction*>(QString::fromLatin1(item))->isEnabled());
        Click(item);
    }
    EXPECT_TRUE(toolkit_.FileDialogsShown.empty());
    EXPECT_TRUE(toolkit_.Messages.empty());
    EXPECT_TRUE(QDir(folder_.path()).isEmpty());
}

// The window on the screen shows the picture over its whole client area with the bottom panel
// over the last 27 rows; the file holds the rows above the last 31 and nothing of the panel.
TEST_F(ExportTest, FileHoldsTheTopOfTheClientAreaWithoutTheBottomPanel) {
    QWidget* panel = window_->findChild<QWidget*>(QStringLiteral("bottomPanel"));
    ASSERT_NE(panel, nullptr);
    const QImage screen = surface_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The row arithmetic below needs one image pixel per client pixel, which this size check
    // establishes.
    ASSERT_EQ(screen.size(), window_->ClientSize());
    EXPECT_EQ(panel->geometry().top(), screen.height() - 27);

    const QString path = PathOf(QStringLiteral("window.bmp"));
    toolkit_.FileAnswers.push_back(path);
    Click("exportBmp");
    const QImage written = QImage(path).convertToFormat(QImage::Format_RGB32);
    // With 500 client rows the file holds rows 0 to 468 and the panel covers 473 to 499; the four
    // rows between are in neither.
    ASSERT_EQ(written.size(), QSize(screen.width(), screen.height() - 31));
    EXPECT_EQ(written, screen.copy(0, 0, screen.width(), screen.height() - 31));
    // The panel really is on the screen image, in a colour the backdrop never has there.
    EXPECT_EQ(screen.pixel(300, screen.height() - 2),
              panel->palette().color(QPalette::Window).rgb());
}

TEST_F(ExportTest, JpegIsWhatCjpegWritesForThePicture) {
    SetBiorhythmChart();
    const QString path = PathOf(QStringLiteral("chart.jpg"));
    toolkit_.FileAnswers.push_back(path);
    Click("exportJpeg");
    EXPECT_EQ(toolkit_.Messages, std::vector<QString>{JpegSaved});

    const QByteArray written = ReadAll(path);
    const QByteArray reference = CjpegOutput(ExpectedPicture(), folder_.path());
    // Without this, a failed reference run and a missing export would both be empty and compare as
    // equal.
    ASSERT_FALSE(reference.isEmpty());
    EXPECT_TRUE(written == reference)
        << "ours " << written.size() << " bytes, cjpeg's " << reference.size() << " bytes";
    EXPECT_TRUE(written.startsWith(QByteArray("\xFF\xD8\xFF\xE0", 4)));
    // The JFIF mark follows the two-byte start marker, the two-byte APP0 marker and a two-byte
    // length. The explicit length 5 keeps the closing zero byte in the comparison.
    EXPECT_EQ(written.mid(6, 5), QByteArray("JFIF\0", 5));
}

// The dialog adds the format's extension to a name typed without one and asks before it
// accepts an existing file; the export writes exactly the path that the dialog returned, so
// that the file replaced is the one the user was asked about.
TEST_F(ExportTest, TheDialogNamesTheFileThatIsWritten) {
    const struct {
        const char* item;
        const char* answered;
        const char* extension;
        const char* format;
    } cases[] = {
        {"exportBmp", "plain", "bmp", "BMP"},
        {"exportJpeg", "photo", "jpg", "JPEG"},
        {"exportBmp", "named.dat", "bmp", "BMP"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.answered);
        const QString path = PathOf(QString::fromLatin1(row.answered));
        toolkit_.FileAnswers.push_back(path);
        Click(row.item);
        const TFileDialog& shown = toolkit_.FileDialogsShown.back();
        EXPECT_EQ(shown.DefaultExt, QString::fromLatin1(row.extension));
        EXPECT_TRUE(shown.OverwritePrompt);
        EXPECT_EQ(shown.Kind, TFileDialog::TKind::Save);
        // The image is decoded from its bytes, so the file's name, such as "plain" or "named.dat",
        // plays no part in it.
        EXPECT_FALSE(QImage::fromData(ReadAll(path), row.format).isNull());
        // A second extension must not be added on writing: for "named.dat" there may be no
        // "named.dat.bmp" beside it.
        EXPECT_FALSE(QFile::exists(path + QLatin1Char('.') + QLatin1String(row.extension)));
        // Afterwards the list's dialog opens list files, adding nothing to their names.
        ExpectListOpenDialogUntouched();
    }
}

TEST_F(ExportTest, UnwritableFileBringsTheReasonAndNoSuccessMessage) {
    // A folder with the name of a picture makes a path that exists but cannot be opened as a file.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("taken.bmp")));
    const struct {
        const char* item;
        QString path;
        QString reason;
    } cases[] = {
        {"exportBmp", PathOf(QStringLiteral("taken.bmp")), QStringLiteral("папка")},
        {"exportJpeg", PathOf(QStringLiteral("taken.bmp")), QStringLiteral("папка")},
        {"exportBmp", PathOf(QStringLiteral("missing/picture.bmp")), QStringLiteral("нет папки")},
        {"exportJpeg", PathOf(QStringLiteral("missing/picture.jpg")), QStringLiteral("нет папки")},
        // No permission: nobody, not even the superuser, may create files in /sys.
        {"exportBmp", QStringLiteral("/sys/kvarelon-picture.bmp"),
         QStringLiteral("нет прав на запись в папку /sys")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.item << " " << row.path.toStdString());
        toolkit_.Messages.clear();
        toolkit_.FileAnswers.push_back(row.path);
        Click(row.item);
        ASSERT_EQ(toolkit_.Messages.size(), 1u);
        const QString& message = toolkit_.Messages.front();
        EXPECT_TRUE(message.contains(row.reason)) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(row.path))) << message.toStdString();
        // Both success messages end in these words, so one check excludes either.
        EXPECT_FALSE(message.contains(QStringLiteral("-формате!")));
        ExpectListOpenDialogUntouched();
    }
    // The failed exports must leave nothing behind: no file inside the folder that has the
    // picture's name, and no newly created "missing" folder.
    EXPECT_TRUE(QDir(PathOf(QStringLiteral("taken.bmp"))).isEmpty());
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("missing"))));
}

TEST_F(ExportTest, ClientAreaWithoutPictureRowsWritesNothing) {
    // The window's height less its client height is what the rest of the window takes up. Adding
    // 31 leaves a client area of 31 rows and so a picture of none: 520 - 500 + 31 = 51.
    window_->resize(400, window_->height() - window_->ClientSize().height() + 31);
    Settle();
    // Confirms that the resize took effect, since a minimum size could have kept the window
    // taller.
    ASSERT_LE(window_->ClientSize().height(), 31);
    SetBiorhythmChart();
    for (const char* item : {"exportBmp", "exportJpeg"}) {
        SCOPED_TRACE(item);
        toolkit_.Messages.clear();
        // The list dialog check at the end of the previous round recorded a dialog, which would
        // fail the emptiness check below.
        toolkit_.FileDialogsShown.clear();
        Click(item);
        ASSERT_EQ(toolkit_.Messages.size(), 1u);
        EXPECT_TRUE(toolkit_.Messages.front().contains(QStringLiteral("нет картинки")));
        EXPECT_TRUE(toolkit_.FileDialogsShown.empty());
        ExpectListOpenDialogUntouched();
    }
    EXPECT_TRUE(QDir(folder_.path()).isEmpty());
}

} // namespace
} // namespace kvarelon
