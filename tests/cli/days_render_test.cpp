// "kvarelon render days" and "render bio --mark-today": the days picture in every format, its
// pixels against reviewed snapshots, and pictures that depend on the clock only when asked.
//
// KVARELON_UPDATE_REFERENCES=1 writes the snapshots anew and fails all the same; look at the
// pictures before checking them in. It is refused where CI is set.
#include "cli/command_line.h"
#include "support/command_line_run.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

// GoogleTest builds a new fixture for each test, so each test starts with an empty temporary
// folder, which is removed with the fixture. The output_ and errors_ fields hold the texts of the
// latest run alone, so read them before the next Render.
class DaysRenderTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return folder_.filePath(name); }

    // The clock's day is an argument, so the real date can't change a result. The default, 14
    // January 2009, is the day that the days_normal snapshot has marked, so a change here calls
    // for a new snapshot. A run that ends without a status gives -1, which no test accepts.
    int Render(const QStringList& options, QDate today = QDate(2009, 1, 14)) {
        const TCommandLineRun run =
            RunInProcess(QStringList{QStringLiteral("render")} + options, today);
        output_ = run.Output;
        errors_ = run.Errors;
        return run.Status.value_or(-1);
    }

    // Renders to a file of the test's folder and gives its bytes for comparison. The checks are
    // EXPECT because ASSERT can't be used in a function that returns a value. After a failure the
    // result may be empty, and two empty results would compare equal, but the failed check still
    // fails the test.
    QByteArray Rendered(const QStringList& options, const QString& name, QDate today) {
        const QString path = PathOf(name);
        EXPECT_EQ(Render(options + QStringList{QStringLiteral("--output"), path}, today), 0)
            << errors_.toStdString();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    QTemporaryDir folder_;
    QString output_;
    QString errors_;
};

// The arguments shared by the tests, with the command word first, as it must follow "render"
// directly. Options in more come last.
QStringList Klyon(const QStringList& more) {
    return QStringList{QStringLiteral("days"),       QStringLiteral("--birth"),
                       QStringLiteral("15.03.1980"), QStringLiteral("--hour"),
                       QStringLiteral("10"),         QStringLiteral("--name"),
                       QStringLiteral("Клён")} +
           more;
}

TEST_F(DaysRenderTest, WritesEveryFormatAt800By500) {
    const struct {
        const char* file;
        const char* format;
    } cases[] = {{"days.png", "png"}, {"days.bmp", "bmp"}, {"days.jpg", "jpeg"}};
    // The format is chosen by the extension alone here, as no row gives --format.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        const QString path = PathOf(QString::fromLatin1(row.file));
        ASSERT_EQ(Render(Klyon({"--output", path})), 0) << errors_.toStdString();
        EXPECT_EQ(output_, QStringLiteral("картинка 800 x 500 сохранена в %1\n").arg(path));
        QImageReader reader(path);
        // Without this QImageReader would go by the extension first. With it the format comes from
        // the bytes, so a PNG saved under the name days.bmp would be caught.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), QByteArray(row.format));
        EXPECT_EQ(reader.read().size(), QSize(800, 500));
    }
    const QString pdf = PathOf(QStringLiteral("days.pdf"));
    ASSERT_EQ(Render(Klyon({"--output", pdf})), 0) << errors_.toStdString();
    EXPECT_EQ(output_,
              QStringLiteral("страница PDF с картинкой 800 x 500 сохранена в %1\n").arg(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));

    // A folder that already has the picture's name makes saving fail although the options are
    // good. That is status 1, where refused options give 2.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("taken.png")));
    EXPECT_EQ(Render(Klyon({"--output", PathOf(QStringLiteral("taken.png"))})), 1);
    EXPECT_TRUE(errors_.startsWith(QStringLiteral("kvarelon render: картинка не сохранена")))
        << errors_.toStdString();
}

// The name serves as the trace, the name of the rendered file and the name of the reference
// picture, so renaming a row means renaming its reference too.
struct TSnapshot {
    const char* name;
    QStringList arguments;
};

// Four weeks of January 2009 with today, the 14th, framed and chosen; three months in the dark
// palette across the turn of the year.
TEST_F(DaysRenderTest, PicturesMatchTheirSnapshots) {
    // The first row gives no --count and gets 28 days, 1 to 28 January. The second has 91 days,
    // from 20 December 2008 to 20 March 2009: 12 in December, 31, 28 and 20. The clock's day lies
    // among them too, but isn't marked without --mark-today.
    const TSnapshot snapshots[] = {
        {"days_normal", Klyon({"--from", "2009-01-01", "--mark-today"})},
        {"days_dark_three_months",
         Klyon({"--from", "2008-12-20", "--count", "91", "--palette", "dark"})},
    };
    for (const TSnapshot& snapshot : snapshots) {
        SCOPED_TRACE(snapshot.name);
        const QString file = QString::fromLatin1(snapshot.name) + QStringLiteral(".png");
        const QString path = PathOf(file);
        ASSERT_EQ(Render(snapshot.arguments + QStringList{"--output", path}), 0)
            << errors_.toStdString();
        ExpectMatchesSnapshot(QImage(path),
                              SourcePath(QStringLiteral("tests/cli/reference/") + file));
    }
}

// A picture from the command line depends on the clock only when it is asked to mark today, or
// takes today as the first day.
TEST_F(DaysRenderTest, OnlyTheMarkOfTodayDependsOnTheClock) {
    // A fixed first day leaves the mark as the one way for the clock to reach the picture.
    const QStringList days = Klyon({"--from", "2009-01-01"});
    const QByteArray plain = Rendered(days, QStringLiteral("plain.bmp"), QDate(2009, 1, 14));
    EXPECT_EQ(plain, Rendered(days, QStringLiteral("later.bmp"), QDate(2031, 5, 5)));
    const QByteArray marked = Rendered(days + QStringList{"--mark-today"},
                                       QStringLiteral("marked.bmp"), QDate(2009, 1, 14));
    EXPECT_NE(marked, plain);
    // 1 March is outside 1 to 28 January, so the mark has no day to stand on and the picture
    // equals the unmarked one.
    EXPECT_EQ(plain, Rendered(days + QStringList{"--mark-today"}, QStringLiteral("outside.bmp"),
                              QDate(2009, 3, 1)));
    // Without --from the days start today.
    EXPECT_EQ(Rendered(Klyon({}), QStringLiteral("today.bmp"), QDate(2009, 1, 1)), plain);

    // The year is given because a chart without one takes the clock's year, and the 2010 run below
    // would then differ for that reason and not for the mark.
    const QStringList bio{"bio", "--birth", "15.03.1980", "--hour", "10", "--year", "2009"};
    const QByteArray chart = Rendered(bio, QStringLiteral("chart.bmp"), QDate(2009, 1, 14));
    EXPECT_NE(Rendered(bio + QStringList{"--mark-today"}, QStringLiteral("chart_today.bmp"),
                       QDate(2009, 1, 14)),
              chart);
    EXPECT_EQ(Rendered(bio + QStringList{"--mark-today"}, QStringLiteral("chart_other_year.bmp"),
                       QDate(2010, 1, 14)),
              chart);
}

// --day puts the chosen day's line on one of the picture's days, as the days window's saved
// picture has it; --mark-today alone chooses today.
TEST_F(DaysRenderTest, TheDayOptionChoosesOneOfThePicturesDays) {
    const QStringList days = Klyon({"--from", "2009-01-01", "--mark-today"});
    const QByteArray today = Rendered(days, QStringLiteral("today.bmp"), QDate(2009, 1, 14));
    EXPECT_EQ(Rendered(days + QStringList{"--day", "2009-01-14"}, QStringLiteral("chosen.bmp"),
                       QDate(2009, 1, 14)),
              today);
    // The chosen day moves to the 20th while today stays the 14th. The picture must differ both
    // from the one with today chosen and from the one without --mark-today, which shows that --day
    // doesn't switch the mark off.
    const QByteArray later = Rendered(days + QStringList{"--day", "2009-01-20"},
                                      QStringLiteral("later.bmp"), QDate(2009, 1, 14));
    EXPECT_NE(later, today);
    EXPECT_NE(later, Rendered(Klyon({"--from", "2009-01-01", "--day", "2009-01-20"}),
                              QStringLiteral("unmarked.bmp"), QDate(2009, 1, 14)));

    // The first two rows are the days just outside the picture on either side, so a bound wrong by
    // one day would show. The third is no date at all and gets the message about the form of a
    // date, not the one about the range.
    const struct {
        const char* day;
        const char* message;
    } refused[] = {
        {"2008-12-31", "kvarelon render: день 31.12.2008 в --day не из дней картинки: они с "
                       "01.01.2009 по 28.01.2009\n"},
        {"2009-01-29", "kvarelon render: день 29.01.2009 в --day не из дней картинки: они с "
                       "01.01.2009 по 28.01.2009\n"},
        {"2009-02-30", "kvarelon render: неверная дата «2009-02-30» в --day: нужно ГГГГ-ММ-ДД, "
                       "например 2009-01-11\n"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.day);
        // The other options are good, so the refusal can come from --day alone.
        EXPECT_EQ(Render(days + QStringList{"--day", QString::fromLatin1(row.day), "--output",
                                            PathOf(QStringLiteral("refused.png"))}),
                  2);
        EXPECT_EQ(errors_.toStdString(), row.message);
        EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("refused.png"))));
    }
}

// Help needs neither a birth date nor an output file. The test looks for fragments, so the wording
// around them may change.
TEST_F(DaysRenderTest, HelpNamesTheOptions) {
    ASSERT_EQ(Render({"days", "--help"}), 0);
    for (const char* text : {"kvarelon render days", "--from YYYY-MM-DD", "--count N",
                             "--mark-today", "--day YYYY-MM-DD", "--palette", "800 x 500"})
        EXPECT_TRUE(output_.contains(QString::fromUtf8(text))) << text;
    ASSERT_EQ(Render({"--help"}), 0);
    EXPECT_TRUE(output_.contains(QStringLiteral("kvarelon render days --birth")));
    ASSERT_EQ(Render({"bio", "--help"}), 0);
    EXPECT_TRUE(output_.contains(QStringLiteral("--mark-today")));
}

} // namespace
} // namespace kvarelon
