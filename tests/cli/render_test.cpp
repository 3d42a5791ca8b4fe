/*
 * Checks "kvarelon render" mainly by running the command line inside the test process with a
 * chosen clock day, then looking at the status, the two texts and the written file. Pictures are
 * checked for real format and size, and some are compared pixel by pixel with a chart that the
 * test draws itself through RedrawChart. Refused options must leave the temporary folder empty.
 * The last two tests start the built program as a separate process, since they depend on its
 * environment, its exit code and the raw bytes of its standard output.
 */
#include "charts/redraw.h"
#include "cli/command_line.h"
#include "platform/qt_canvas.h"
#include "state/chart_state.h"
#include "state/palette.h"
#include "support/command_line_run.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace kvarelon {
namespace {

// Each test gets its own fixture and so its own empty folder, which the tests that expect no file
// at all rely on.
class RenderTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return folder_.filePath(name); }

    // Runs "kvarelon render ..." in this process through the command line, with today as the
    // clock's day. Gives -1 when the command line would have opened the window.
    int Render(const QStringList& options, QDate today = QDate(2026, 6, 15)) {
        const TCommandLineRun run =
            RunInProcess(QStringList{QStringLiteral("render")} + options, today);
        output_ = run.Output;
        errors_ = run.Errors;
        return run.Status.value_or(-1);
    }

    QTemporaryDir folder_;
    // Both texts are replaced by each Render, so they tell about the latest run alone.
    QString output_;
    QString errors_;
};

// A full biorhythm request but for the output file, which the caller adds in more. It gives no
// year, so the chart is of the clock's year unless more holds --year.
QStringList Bio(const QStringList& more) {
    return QStringList{QStringLiteral("bio"),        QStringLiteral("--birth"),
                       QStringLiteral("15.03.1980"), QStringLiteral("--hour"),
                       QStringLiteral("10"),         QStringLiteral("--name"),
                       QStringLiteral("Клён")} +
           more;
}

// The two people differ on purpose: the first has a name and no hour, the second an hour and no
// name. The hour 0 must be kept as given and not be taken for a missing one, which would become
// 12.
QStringList Compat(const QStringList& more) {
    return QStringList{
               QStringLiteral("compat"),   QStringLiteral("--birth1"), QStringLiteral("15.03.1980"),
               QStringLiteral("--name1"),  QStringLiteral("Клён"),     QStringLiteral("--birth2"),
               QStringLiteral("2.7.1985"), QStringLiteral("--hour2"),  QStringLiteral("0")} +
           more;
}

// The picture is what the export of a main window of the preset's outer size writes on a
// classic frame: 16 pixels narrower, 59 + 31 rows lower; without a preset the window is
// 40 cells + 30 by 16 rows + 73.
TEST_F(RenderTest, WritesEachFormatAtTheSizeOfTheExportedPicture) {
    // A worked size without a preset: the cell 21x31 gives a window of 40 * 21 + 30 = 870 by 16 *
    // 31 + 73 = 569, and a picture of 870 - 16 = 854 by 569 - 90 = 479. The cell 12x18 has a
    // preset window of 490 by 352, hence 474 by 262, where the formula would give 494 by 271. The
    // row bio.JPEG shows that the case of the extension doesn't matter.
    const struct {
        QStringList arguments;
        const char* file;
        QSize size;
        const char* format;
    } cases[] = {
        {Bio({}), "bio.bmp", {784, 450}, "bmp"},
        {Bio({}), "bio.jpg", {784, 450}, "jpeg"},
        {Bio({}), "bio.JPEG", {784, 450}, "jpeg"},
        {Bio({}), "bio.png", {784, 450}, "png"},
        {Bio({"--cell", "12x18"}), "small.png", {474, 262}, "png"},
        {Bio({"--cell", "30x45", "--palette", "dark"}), "large.bmp", {1144, 674}, "bmp"},
        {Bio({"--cell", "40x60", "--year", "2009"}), "largest.png", {1614, 943}, "png"},
        {Bio({"--cell", "21x31"}), "odd.jpg", {854, 479}, "jpeg"},
        {Compat({}), "compat.bmp", {784, 450}, "bmp"},
        {Compat({"--cell", "16x24", "--year", "2009"}), "compat.jpg", {629, 352}, "jpeg"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        const QString path = PathOf(QString::fromLatin1(row.file));
        // EXPECT lets the remaining rows run after one fails.
        EXPECT_EQ(Render(row.arguments + QStringList{QStringLiteral("--output"), path}), 0)
            << errors_.toStdString();
        EXPECT_TRUE(errors_.isEmpty());
        QImageReader reader(path);
        // The format must come from the bytes, as the extension would only repeat what the command
        // was told.
        reader.setDecideFormatFromContent(true);
        // Asked before read(), while the reader still stands at the start of the picture.
        EXPECT_EQ(reader.format(), QByteArray(row.format));
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), row.size) << reader.errorString().toStdString();
    }
}

// The file holds, pixel for pixel, the chart of the people given, with the caption lines that
// the chart requests would build, the hour 12 and the current year where none is given.
TEST_F(RenderTest, PictureIsTheChartOfTheGivenPeople) {
    // One request and the chart it should give. The outer field is the size of the window, not of
    // the picture, and must fit the row's cell size. The expect function sets the state by hand,
    // so the command's own reading of its options is not used to check itself.
    struct TCase {
        const char* name;
        QStringList arguments;
        QSize outer;
        std::function<void(TChartState&)> expect;
    };
    // Captions write dates without leading zeros, so 15.03.1980 becomes 15.3.1980, and keep the
    // two blanks after the name even when the name is empty. Rows that don't set a cell size rely
    // on the default of TChartState being the command's default as well.
    const TCase cases[] = {
        {"biorhythm",
         Bio({"--year", "2009"}),
         {800, 540},
         [](TChartState& state) {
             state.ChartMode = TChartMode::cmBiorhythm;
             state.Year = 2009;
             state.BioBirth.Year = 1980;
             state.BioBirth.Month = 3;
             state.BioBirth.Day = 15;
             state.BioBirth.Hour = 10;
             state.BioCaption = QStringLiteral("Клён  15.3.1980г__10ч");
         }},
        {"biorhythm without name and hour",
         {"bio", "--birth", "5.3.2000", "--year", "2009", "--cell", "16x24", "--palette", "dark"},
         {645, 442},
         [](TChartState& state) {
             ApplyPalette(state, TPalette::Dark);
             state.CellWidth = 16;
             state.CellHeight = 24;
             state.ChartMode = TChartMode::cmBiorhythm;
             state.Year = 2009;
             state.BioBirth.Year = 2000;
             state.BioBirth.Month = 3;
             state.BioBirth.Day = 5;
             state.BioBirth.Hour = 12;
             state.BioCaption = QStringLiteral("  5.3.2000г__12ч");
         }},
        {"compatibility in the current year",
         Compat({}),
         {800, 540},
         [](TChartState& state) {
             state.ChartMode = TChartMode::cmCompatibility;
             // This is the year of Render's default day, so the two must be changed together.
             state.Year = 2026;
             state.Birth1.Year = 1980;
             state.Birth1.Month = 3;
             state.Birth1.Day = 15;
             state.Birth1.Hour = 12;
             state.Birth2.Year = 1985;
             state.Birth2.Month = 7;
             state.Birth2.Day = 2;
             state.Birth2.Hour = 0;
             state.Caption1 = QStringLiteral("Клён  15.3.1980г__12ч");
             state.Caption2 = QStringLiteral("  2.7.1985г__0ч");
         }},
    };
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.name);
        const QString path = PathOf(QStringLiteral("chart.png"));
        // All rows write to the same chart.png. ASSERT stops the test after a failed run, which
        // could otherwise compare the picture left by the row before.
        ASSERT_EQ(Render(row.arguments + QStringList{QStringLiteral("--output"), path}), 0)
            << errors_.toStdString();

        TChartState state;
        // The normal palette goes first, so that a row's expect function can put another one over
        // it, as the dark row does.
        ApplyPalette(state, TPalette::Normal);
        row.expect(state);
        // The frame is taken off the outer size: 800 by 540 gives 784 by 450, and 645 by 442 gives
        // 629 by 352.
        QImage expected(row.outer.width() - 16, row.outer.height() - 59 - 31, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so it is filled before drawing. The window colour is
        // what must show wherever the chart paints nothing.
        expected.fill(QGuiApplication::palette().color(QPalette::Window));
        {
            // The inner block ends the canvas's life before the image is compared.
            TQtCanvas canvas(expected);
            // The chart is laid out from the outer size of the window, not from the smaller size
            // of the image.
            RedrawChart(state, canvas, row.outer);
        }
        // QImage's comparison also looks at the pixel format, and a loaded PNG may come in another
        // one, so it is converted to the format of the expected picture.
        EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), expected);
    }
}

// The table stands on the palette's background colour.
TEST_F(RenderTest, PaletteColoursThePicture) {
    // The colours are opaque, as qRgb sets full alpha and the comparison includes it.
    const struct {
        const char* palette;
        QRgb background;
    } cases[] = {
        {"normal", qRgb(0xDD, 0xDD, 0xDD)},
        {"dark", qRgb(0x44, 0x44, 0x44)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.palette);
        const QString path = PathOf(QString::fromLatin1(row.palette) + QStringLiteral(".png"));
        ASSERT_EQ(Render(Bio({"--palette", row.palette, "--output", path})), 0);
        const QImage image(path);
        // This pixel and the one below lie one pixel inside opposite corners, so the background
        // must reach across the whole picture.
        EXPECT_EQ(image.pixel(1, 1), row.background);
        EXPECT_EQ(image.pixel(image.width() - 2, image.height() - 2), row.background);
    }
}

// Options are checked before anything is written, and a refusal puts its reason in the error text
// and leaves the output text empty.
TEST_F(RenderTest, RefusesBadOptionsWithStatus2AndWritesNothing) {
    const QString png = PathOf(QStringLiteral("refused.png"));
    // Rows test the nearest bad value where there is a limit: hour 25 where 24 is the last, 93
    // days where 92 is the most, and a first day of 14 March 1980 for a birth on the 15th. 29
    // February 2009 is refused because 2009 is not a leap year. Most rows name a good output file,
    // so that the fault under test is what stops them.
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{}, QStringLiteral("bio, compat или days")},
        {{"chart"}, QStringLiteral("«chart»")},
        {Bio({"--output", PathOf("refused.gif")}),
         QStringLiteral(".bmp, .jpg, .jpeg, .png или .pdf")},
        {Bio({"--output", PathOf("refused")}), QStringLiteral("неизвестный формат")},
        {Bio({"--output", png, "--format", "gif"}),
         QStringLiteral("неизвестный формат «gif» в --format: нужно bmp, jpg, jpeg, png или pdf")},
        {Bio({}), QStringLiteral("--output")},
        {Bio({"--output", png, "--colour", "red"}), QStringLiteral("неизвестный параметр")},
        {Bio({"--output", png, "extra"}), QStringLiteral("лишний аргумент «extra»")},
        {Bio({"--output"}), QStringLiteral("не задано значение")},
        {{"bio", "--output", png}, QStringLiteral("не задана дата рождения: --birth")},
        {{"bio", "--birth", "15-03-1980", "--output", png}, QStringLiteral("ДД.ММ.ГГГГ")},
        {{"bio", "--birth", "15.03.80", "--output", png}, QStringLiteral("ДД.ММ.ГГГГ")},
        {{"bio", "--birth", "32.03.1980", "--output", png},
         QStringLiteral("неверно задано число даты рождения")},
        {{"bio", "--birth", "30.02.1980", "--output", png},
         QStringLiteral("неверно задано число даты рождения -\nв феврале не бывает столько "
                        "дней...")},
        {{"bio", "--birth", "15.13.1980", "--output", png},
         QStringLiteral("неверно задан месяц рождения")},
        // An hour out of range names its option, as a malformed one does.
        {{"bio", "--birth", "15.03.1980", "--hour", "25", "--output", png},
         QStringLiteral("неверный час рождения «25» в --hour: нужно число от 0 до 24")},
        {{"compat", "--birth1", "15.03.1980", "--birth2", "2.7.1985", "--hour2", "30", "--output",
          png},
         QStringLiteral("неверный час рождения «30» в --hour2")},
        // The window's name field refuses an escape and a character outside Windows-1251.
        {{"bio", "--birth", "15.03.1980", "--name", QStringLiteral("a\x1b[31mb"), "--output", png},
         QStringLiteral("недопустимый знак U+001B в --name")},
        {{"compat", "--birth1", "15.03.1980", "--birth2", "2.7.1985", "--name2",
          QStringLiteral("漢"), "--output", png},
         QStringLiteral("недопустимый знак U+6F22 в --name2")},
        {{"bio", "--birth", "15.03.1980", "--hour", "ten", "--output", png},
         QStringLiteral("неверный час рождения")},
        {Bio({"--year", "20x9", "--output", png}), QStringLiteral("неверный год")},
        {Bio({"--cell", "20*30", "--output", png}), QStringLiteral("ШИРИНАxВЫСОТА")},
        {Bio({"--cell", "0x30", "--output", png}), QStringLiteral("вне допустимого")},
        {Bio({"--cell", "20x1", "--output", png}), QStringLiteral("вне допустимого")},
        {Bio({"--cell", "201x30", "--output", png}), QStringLiteral("вне допустимого")},
        {Bio({"--palette", "bright", "--output", png}), QStringLiteral("normal или dark")},
        {{"compat", "--birth1", "15.03.1980", "--output", png},
         QStringLiteral("не задана дата рождения: --birth2")},
        {{"compat", "--birth1", "15.03.1980", "--birth2", "31.02.1985", "--output", png},
         QStringLiteral("неверно задано\nчисло даты рождения 2-го человека -\nв феврале не "
                        "бывает столько дней...")},
        {{"compat", "--birth1", "15.03.1980", "--birth", "2.7.1985", "--output", png},
         QStringLiteral("неизвестный параметр")},
        {{"bio", "--birth1", "15.03.1980", "--output", png},
         QStringLiteral("неизвестный параметр")},
        // Only the biorhythm chart has a cell for today.
        {{"compat", "--birth1", "15.03.1980", "--birth2", "2.7.1985", "--mark-today", "--output",
          png},
         QStringLiteral("неизвестный параметр «--mark-today»")},
        {{"days", "--birth", "15.03.1980", "--count", "93", "--output", png},
         QStringLiteral("неверное число дней «93» в --count: нужно от 1 до 92")},
        {{"days", "--birth", "15.03.1980", "--from", "2009-02-29", "--output", png},
         QStringLiteral("неверная дата «2009-02-29» в --from")},
        {{"days", "--birth", "15.03.1980", "--from", "1980-03-14", "--output", png},
         QStringLiteral("раньше дня рождения 15.03.1980")},
        {{"days", "--birth", "31.02.1980", "--output", png},
         QStringLiteral("неверно задано число даты рождения")},
        {{"days", "--birth", "15.03.1980", "--palette", "bright", "--output", png},
         QStringLiteral("неизвестная палитра «bright»: нужно normal или dark")},
        {{"days", "--birth", "15.03.1980", "--output", PathOf("refused.gif")},
         QStringLiteral(".bmp, .jpg, .jpeg, .png или .pdf")},
        {{"days", "--birth", "15.03.1980"}, QStringLiteral("не задан файл картинки: --output")},
        {{"days", "--birth", "15.03.1980", "--cell", "20x30", "--output", png},
         QStringLiteral("неизвестный параметр «--cell»")},
    };
    for (const auto& row : cases) {
        // The rows have no names, so the joined arguments tell which one failed.
        SCOPED_TRACE(row.arguments.join(u' ').toStdString());
        EXPECT_EQ(Render(row.arguments), 2);
        // Only a telling part of the message is compared, so the text around it may change.
        EXPECT_TRUE(errors_.contains(row.message)) << errors_.toStdString();
        EXPECT_TRUE(output_.isEmpty());
    }
    // Looking at the whole folder once, after all rows, catches a file under any name, including
    // refused.gif and the name without an extension.
    EXPECT_TRUE(QDir(folder_.path()).isEmpty());
}

// Status 1 means that the options were good and the writing failed, where 2 means refused options.
TEST_F(RenderTest, UnwritableFileGivesStatus1AndTheReason) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("taken.png")));
    EXPECT_EQ(Render(Bio({"--output", PathOf("taken.png")})), 1);
    EXPECT_TRUE(errors_.contains(QStringLiteral("папка"))) << errors_.toStdString();
    EXPECT_TRUE(output_.isEmpty());
    // The folder named in the path doesn't exist, and the command reports that instead of creating
    // it.
    EXPECT_EQ(Render(Bio({"--output", PathOf("missing/chart.bmp")})), 1);
    EXPECT_TRUE(errors_.contains(QStringLiteral("нет папки"))) << errors_.toStdString();
}

TEST_F(RenderTest, HelpDescribesTheOptions) {
    // Help is asked for the command as a whole and for single charts, in the long and the short
    // form. None of these gives a birth date or an output file, yet the status is 0 and the text
    // goes to the output, not to the errors.
    for (const QStringList& arguments :
         {QStringList{"--help"}, QStringList{"bio", "--help"}, QStringList{"compat", "-h"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        EXPECT_EQ(Render(arguments), 0);
        EXPECT_TRUE(output_.contains(QStringLiteral("--output")));
        EXPECT_TRUE(output_.contains(QStringLiteral("--palette")));
        EXPECT_TRUE(errors_.isEmpty());
    }
    EXPECT_TRUE(QDir(folder_.path()).isEmpty());
}

TEST_F(RenderTest, WithoutAYearTheChartIsOfTheClocksYear) {
    // Renders under a clock of the given year and returns the file's bytes. The checks are EXPECT
    // because the lambda returns a value, and each call uses a file name of its own.
    const auto picture = [&](const QStringList& more, int clockYear, const char* name) {
        const QString path = PathOf(QString::fromLatin1(name));
        EXPECT_EQ(Render(Bio(QStringList{"--output", path} + more), QDate(clockYear, 6, 15)), 0)
            << errors_.toStdString();
        EXPECT_TRUE(output_.contains(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray today = picture({}, 2031, "today.bmp");
    // Without this, two empty files would pass as equal below.
    ASSERT_FALSE(today.isEmpty());
    // The clock stands at 2026 here, so equal bytes mean that --year wins over the clock, and that
    // a missing year gives exactly the chart of the clock's year.
    EXPECT_EQ(today, picture({"--year", "2031"}, 2026, "2031.bmp"));
    // Shows that the year changes the picture at all, without which the equality above would prove
    // little.
    EXPECT_NE(today, picture({}, 2026, "2026.bmp"));
}

// The program itself, started without a display, renders the picture and exits.
TEST_F(RenderTest, ProgramRendersWithoutADisplay) {
    // A copy for the child process, so the environment of the test process stays as it is.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A platform named here, such as offscreen, would let the program start without a display even
    // if it didn't see to that itself.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The second row has an extension that is no picture format, which shows that status 2 also
    // reaches the caller as the exit code of the real process.
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {Bio({"--output", PathOf("program.jpg")}), 0},
        {Bio({"--output", PathOf("program.txt")}), 2},
        {{"days", "--birth", "15.03.1980", "--output", PathOf("days.png")}, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.status);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(ProgramPath(), QStringList{QStringLiteral("render")} + row.arguments);
        // Stops the test if the program doesn't end within 60 seconds, as its exit code would mean
        // nothing yet.
        ASSERT_TRUE(program.waitForFinished(60000)) << program.errorString().toStdString();
        // After a crash the exit code is not valid, so the manner of the exit is checked as well.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), row.status) << program.readAllStandardError().toStdString();
    }
    EXPECT_EQ(QImage(PathOf(QStringLiteral("program.jpg"))).size(), QSize(784, 450));
    EXPECT_EQ(QImage(PathOf(QStringLiteral("days.png"))).size(), QSize(800, 500));
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("program.txt"))));
}

// "--output -" writes the picture to standard output and nothing else there: the bytes of the
// file that the same request writes, PNG unless --format names another format, which it also
// does for a file whatever its extension says.
TEST_F(RenderTest, ADashIsStandardOutputAndFormatChoosesTheFormat) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Starts the program with "render" before the arguments and returns the raw bytes of its
    // standard output. Standard error is a separate channel of QProcess, so messages written there
    // don't mix with the picture.
    const auto run = [&](const QStringList& arguments) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(ProgramPath(), QStringList{QStringLiteral("render")} + arguments);
        EXPECT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        return program.readAllStandardOutput();
    };
    // Reads a file that an earlier run has written, so the call to run must come first.
    const auto file = [&](const char* name) {
        QFile written(PathOf(QString::fromLatin1(name)));
        EXPECT_TRUE(written.open(QIODevice::ReadOnly)) << name;
        return written.readAll();
    };
    // No --format is given, so these bytes must be the default, PNG.
    const QByteArray png = run(Bio({"--output", "-"}));
    run(Bio({"--output", PathOf("chart.png")}));
    // Equal bytes also rule out any message before or after the picture on standard output.
    EXPECT_EQ(png, file("chart.png"));
    EXPECT_EQ(QImage::fromData(png).size(), QSize(784, 450));
    // The opening bytes are enough to tell the formats apart: BM for BMP, FF D8 FF for JPEG and
    // %PDF- for PDF.
    EXPECT_EQ(run(Bio({"--output", "-", "--format", "bmp"})).left(2), QByteArray("BM"));
    EXPECT_EQ(run(Bio({"--output", "-", "--format", "jpeg"})).left(3), QByteArray("\xff\xd8\xff"));
    EXPECT_TRUE(run(Bio({"--output", "-", "--format", "pdf"})).startsWith("%PDF-"));
    // A picture named .png, written as BMP because --format says so.
    run(Bio({"--output", PathOf("named.png"), "--format", "bmp"}));
    // Comparing with the BMP from standard output shows that --format decides the whole content of
    // the file, and the extension .png none of it.
    EXPECT_EQ(file("named.png"), run(Bio({"--output", "-", "--format", "bmp"})));
}

} // namespace
} // namespace kvarelon
