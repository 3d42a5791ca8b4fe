#include "support/full_disk.h"
#include "support/test_paths.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct TProcessRun {
    int Status = -1;
    QString Output;
    QString Errors;
};

// Runs the real program with no display at all: neither an X nor a Wayland display nor a
// platform plugin chosen for it.
// With outputFile, standard output goes into that file (a device such as /dev/full too).
// extra adds variables to that environment.
// input, when given, is all that standard input holds; program replaces the program's own.
TProcessRun RunProgram(const QStringList& arguments, const QString& outputFile = {},
                       const QStringList& extra = {}, const std::optional<QByteArray>& input = {},
                       const QString& program = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const QString& variable : extra)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program.isEmpty() ? kvarelon::ProgramPath() : program, arguments);
    if (input) {
        process.write(*input);
        process.closeWriteChannel();
    }
    TProcessRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Output = QString::fromUtf8(process.readAllStandardOutput());
    run.Errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(ProgramWithoutDisplay, ListsCriticalDays) {
    const TProcessRun run =
        RunProgram({QStringLiteral("critical"), QStringLiteral("--birth"),
                    QStringLiteral("15.03.1980"), QStringLiteral("--hour"), QStringLiteral("10"),
                    QStringLiteral("--year"), QStringLiteral("2009"), QStringLiteral("--csv")});
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_TRUE(run.Errors.isEmpty()) << run.Errors.toStdString();
    EXPECT_TRUE(run.Output.startsWith(QStringLiteral("rhythm,crossing,month,day_pos,date,time\n"
                                                     "physical,2,1,10.926913,2009-01-11,22:15\n")))
        << run.Output.left(200).toStdString();
}

TEST(ProgramWithoutDisplay, ListLinesWithANameNoNameFieldCouldHoldAreMalformed) {
    // A name of ten megabytes, and names with control characters, between two good lines.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.brm"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray prefix("06.04.1990\xe3, 11\xf7. ");
    file.write(QByteArray("05.03.1980\xe3, 10\xf7. Klyon\r\n"));
    file.write(prefix + QByteArray(10 << 20, 'x') + "\r\n");
    file.write(prefix + QByteArray("N\0L", 3) + "\r\n");
    file.write(prefix + "tab\there\r\n");
    file.write(prefix + "del\x7f\r\n");
    file.write(QByteArray("15.03.1980\xe3, 00\xf7. Sosna\r\n"));
    file.close();

    const TProcessRun run =
        RunProgram({QStringLiteral("critical"), QStringLiteral("--list"), path,
                    QStringLiteral("--year"), QStringLiteral("2009"), QStringLiteral("--csv")});
    EXPECT_EQ(run.Status, 0) << run.Errors.left(300).toStdString();
    QString expected;
    for (const int line : {2, 3, 4, 5}) {
        expected += QStringLiteral("kvarelon critical: %1, строка %2 пропущена: она не в формате "
                                   "списка «ДД.ММ.ГГГГг, ЧЧч. имя» (день, месяц и час - по две "
                                   "цифры, год - четыре, перед именем - пробел)\n")
                        .arg(path)
                        .arg(line);
    }
    EXPECT_EQ(run.Errors, expected) << run.Errors.left(300).toStdString();
    EXPECT_TRUE(run.Output.contains(QStringLiteral("Klyon")));
    EXPECT_TRUE(run.Output.contains(QStringLiteral("Sosna")));
    EXPECT_FALSE(run.Output.contains(QStringLiteral("xxxxxxxx")));
    EXPECT_FALSE(run.Output.contains(QStringLiteral("here")));
}

TEST(ProgramWithoutDisplay, ReportsInvalidBirthDataWithStatus2) {
    const TProcessRun run = RunProgram({QStringLiteral("compat"), QStringLiteral("--birth1"),
                                        QStringLiteral("15.03.1980"), QStringLiteral("--birth2"),
                                        QStringLiteral("30.02.1982")});
    EXPECT_EQ(run.Status, 2);
    EXPECT_TRUE(run.Output.isEmpty());
    EXPECT_EQ(run.Errors, QStringLiteral("kvarelon compat: неверно задано\nчисло даты рождения "
                                         "2-го человека -\nв феврале не бывает столько дней...\n"));
}

TEST(ProgramWithoutDisplay, OutputThatCannotBeWrittenGivesStatus1AndOneLine) {
    QTemporaryDir folder;
    const struct {
        const char* Name;
        QStringList Arguments;
    } cases[] = {
        {"critical days as CSV", {"critical", "--birth", "15.03.1980", "--year", "2009", "--csv"}},
        {"critical days as a table", {"critical", "--birth", "15.03.1980", "--year", "2009"}},
        {"compatibility", {"compat", "--birth1", "15.03.1980", "--birth2", "02.11.1982"}},
        {"days as CSV", {"days", "--birth", "15.03.1980", "--from", "2009-01-01", "--csv"}},
        {"help", {"--help"}},
        {"a calendar", {"critical", "--birth", "15.03.1980", "--year", "2009", "--ics", "-"}},
        {"a picture", {"render", "bio", "--birth", "15.03.1980", "--output", "-"}},
        {"a small picture, under every buffer",
         {"render", "bio", "--birth", "15.03.1980", "--cell", "1x2", "--output", "-"}},
    };
    for (const auto& row : cases) {
        // Writing to /dev/full fails as on a full disk.
        const TProcessRun run = RunProgram(row.Arguments, QStringLiteral("/dev/full"));
        EXPECT_EQ(run.Status, 1) << row.Name;
        EXPECT_EQ(run.Errors, QStringLiteral("kvarelon: результат не выведен в стандартный вывод: "
                                             "на диске не хватает места\n"))
            << row.Name;
    }
}

// For "render" the result is the picture, and it was written: only the line that tells so was
// lost, and the status says that (3), not that the picture failed (1).
TEST(ProgramWithoutDisplay, APictureWrittenWhoseLineIsLostGivesStatus3) {
    QTemporaryDir folder;
    const QString chart = folder.filePath(QStringLiteral("chart.png"));
    const TProcessRun run = RunProgram(
        {"render", "bio", "--birth", "15.03.1980", "--output", chart}, QStringLiteral("/dev/full"));
    EXPECT_EQ(run.Status, 3);
    EXPECT_EQ(run.Errors, QStringLiteral("kvarelon render: картинка сохранена в %1, но сообщение "
                                         "об этом не выведено в стандартный вывод: на диске не "
                                         "хватает места\n")
                              .arg(chart));
    EXPECT_FALSE(QImage(chart).isNull());
}

TEST(ProgramWithoutDisplay, APictureThatDoesNotFitOnTheDiskGivesStatus1AndKeepsTheOldFile) {
    kvarelon::TFullDisk disk;
    disk.Put(QStringLiteral("old.png"), "OLD");
    disk.Fill();
    // The smallest chart, well under Qt's write buffer.
    const TProcessRun run = RunProgram({"render", "bio", "--birth", "15.03.1980", "--cell", "1x2",
                                        "--output", disk.Path(QStringLiteral("old.png"))});
    disk.Release();
    EXPECT_EQ(run.Status, 1) << run.Output.toStdString();
    EXPECT_TRUE(run.Output.isEmpty()) << run.Output.toStdString();
    if (disk.Real()) {
        EXPECT_TRUE(run.Errors.endsWith(QStringLiteral(": на диске не хватает места\n")))
            << run.Errors.toStdString();
    }
    EXPECT_EQ(kvarelon::TFullDisk::Read(disk.Path(QStringLiteral("old.png"))), "OLD");
}

// "-" is standard output for --ics and standard input for --list, where a pipe given by its
// name (bash's <(command)) is read too: the same calendar and the same listing as with files.
TEST(ProgramWithoutDisplay, ADashIsStandardInputOrOutput) {
    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("family.brm"));
    ASSERT_TRUE(
        QFile::copy(kvarelon::SourcePath(QStringLiteral("data/examples/family.brm")), list));
    const QString calendar = folder.filePath(QStringLiteral("family.ics"));
    const QStringList request{QStringLiteral("critical"), QStringLiteral("--year"),
                              QStringLiteral("2027")};
    const TProcessRun written =
        RunProgram(request + QStringList{"--list", list, "--ics", calendar, "--remind", "3"});
    ASSERT_EQ(written.Status, 0) << written.Errors.toStdString();
    const TProcessRun shown =
        RunProgram(request + QStringList{"--list", list, "--ics", "-", "--remind", "3"});
    EXPECT_EQ(shown.Status, 0) << shown.Errors.toStdString();
    QFile file(calendar);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Every byte alike but the time stamps, which say when each was written.
    static const QRegularExpression stamp(QStringLiteral("DTSTAMP:[0-9TZ]+\r\n"));
    EXPECT_EQ(QString(shown.Output).remove(stamp), QString::fromUtf8(file.readAll()).remove(stamp));
    EXPECT_TRUE(shown.Output.startsWith(QStringLiteral("BEGIN:VCALENDAR\r\n")));

    const TProcessRun fromFile = RunProgram(request + QStringList{"--list", list, "--csv"});
    ASSERT_EQ(fromFile.Status, 0);
    QFile bytes(list);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    const TProcessRun fromInput =
        RunProgram(request + QStringList{"--list", "-", "--csv"}, {}, {}, bytes.readAll());
    EXPECT_EQ(fromInput.Status, 0) << fromInput.Errors.toStdString();
    EXPECT_EQ(fromInput.Output, fromFile.Output);
    // The table names the list it read.
    EXPECT_TRUE(RunProgram(request + QStringList{"--list", "-"}, {}, {}, QByteArray())
                    .Errors.contains(QStringLiteral("в списке стандартный ввод нет ни одного")));

    const TProcessRun fromPipe =
        RunProgram({QStringLiteral("-c"),
                    QStringLiteral("\"$0\" critical --year 2027 --list <(cat \"$1\") --csv"),
                    kvarelon::ProgramPath(), list},
                   {}, {}, {}, QStringLiteral("/bin/bash"));
    EXPECT_EQ(fromPipe.Status, 0) << fromPipe.Errors.toStdString();
    EXPECT_EQ(fromPipe.Output, fromFile.Output);
}

// The example list as an editor saves it, in UTF-8 (converted by iconv, with LF line ends, and
// with a byte-order mark), gives the very CSV of the Windows-1251 list, from a file, standard
// input and a pipe; a UTF-16 list is refused in one line with status 2.
TEST(ProgramWithoutDisplay, AUtf8ListGivesTheListingOfTheSameListInWindows1251) {
    QTemporaryDir folder;
    const QString list = kvarelon::SourcePath(QStringLiteral("data/examples/family.brm"));
    const QStringList request{QStringLiteral("critical"), QStringLiteral("--year"),
                              QStringLiteral("2027"), QStringLiteral("--csv"),
                              QStringLiteral("--list")};
    const TProcessRun cp1251 = RunProgram(request + QStringList{list});
    ASSERT_EQ(cp1251.Status, 0) << cp1251.Errors.toStdString();
    ASSERT_TRUE(cp1251.Output.contains(QStringLiteral("Клён")));
    const auto bash = [](const QString& script, const QStringList& arguments = {}) {
        return RunProgram(QStringList{QStringLiteral("-c"), script, kvarelon::ProgramPath()} +
                              arguments,
                          {}, {}, {}, QStringLiteral("/bin/bash"));
    };
    const QString utf8 = folder.filePath(QStringLiteral("utf8.brm"));
    const QString bom = folder.filePath(QStringLiteral("bom.brm"));
    const QString utf16 = folder.filePath(QStringLiteral("utf16.brm"));
    ASSERT_EQ(bash(QStringLiteral("iconv -f WINDOWS-1251 -t UTF-8 \"$1\" | tr -d '\\r' > \"$2\" && "
                                  "{ printf '\\357\\273\\277'; cat \"$2\"; } > \"$3\" && "
                                  "iconv -f WINDOWS-1251 -t UTF-16 \"$1\" > \"$4\""),
                   {list, utf8, bom, utf16})
                  .Status,
              0);
    for (const QString& path : {utf8, bom}) {
        SCOPED_TRACE(path.toStdString());
        const TProcessRun fromFile = RunProgram(request + QStringList{path});
        EXPECT_EQ(fromFile.Status, 0) << fromFile.Errors.toStdString();
        EXPECT_TRUE(fromFile.Errors.isEmpty()) << fromFile.Errors.toStdString();
        EXPECT_EQ(fromFile.Output, cp1251.Output);
        const TProcessRun fromInput =
            bash(QStringLiteral("\"$0\" critical --year 2027 --csv --list - < \"$1\""), {path});
        EXPECT_EQ(fromInput.Status, 0) << fromInput.Errors.toStdString();
        EXPECT_EQ(fromInput.Output, cp1251.Output);
        const TProcessRun fromPipe =
            bash(QStringLiteral("\"$0\" critical --year 2027 --csv --list <(cat \"$1\")"), {path});
        EXPECT_EQ(fromPipe.Status, 0) << fromPipe.Errors.toStdString();
        EXPECT_EQ(fromPipe.Output, cp1251.Output);
    }
    const QString refusal = QStringLiteral(
        "kvarelon critical: список «%1» не прочитан: файл в кодировке UTF-16, а программа читает "
        "списки только в кодировках Windows-1251 и UTF-8\n");
    const TProcessRun wide = RunProgram(request + QStringList{utf16});
    EXPECT_EQ(wide.Status, 2);
    EXPECT_EQ(wide.Errors, refusal.arg(utf16));
    EXPECT_TRUE(wide.Output.isEmpty());
    const TProcessRun wideInput =
        bash(QStringLiteral("\"$0\" critical --year 2027 --csv --list - < \"$1\""), {utf16});
    EXPECT_EQ(wideInput.Status, 2);
    EXPECT_EQ(wideInput.Errors, refusal.arg(QStringLiteral("стандартный ввод")));

    // In a UTF-8 list, a character the list cannot hold and a line in another encoding are each
    // told with their reason, and the rest is listed.
    const TProcessRun mixed = bash(
        QStringLiteral("{ head -1 \"$1\"; printf '15.03.1980\\320\\263, 10\\321\\207. "
                       "\\305\\201ucja\\n'; iconv -f UTF-8 -t WINDOWS-1251 \"$1\" | sed -n 2p; } "
                       "| \"$0\" critical --year 2027 --csv --list -"),
        {utf8});
    EXPECT_EQ(mixed.Status, 0) << mixed.Errors.toStdString();
    EXPECT_EQ(mixed.Errors,
              QStringLiteral("kvarelon critical: стандартный ввод, строка 2 пропущена: в ней знак "
                             "U+0141, которого нет в кодировке Windows-1251, а список хранит "
                             "только такие знаки\n"
                             "kvarelon critical: стандартный ввод, строка 3 пропущена: она не в "
                             "кодировке UTF-8, в которой записан список\n"));
}

// Arguments the program does not understand end it with one line and status 2, before any
// window or file is made: without a display a window would not even open.
TEST(ProgramWithoutDisplay, RefusesWhatItDoesNotUnderstandWithStatus2) {
    const struct {
        QStringList Arguments;
        const char* Message;
    } rows[] = {
        {{QStringLiteral("--foo")},
         "kvarelon: неизвестный параметр «--foo» (справка: kvarelon --help)\n"},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("notes.txt")},
         "kvarelon: неизвестный параметр «notes.txt» (справка: kvarelon --help)\n"},
        {{QStringLiteral("render"), QStringLiteral("bio"), QStringLiteral("--birth"),
          QStringLiteral("15.03.1980"), QStringLiteral("--output"), QStringLiteral("a.png"),
          QStringLiteral("--output"), QStringLiteral("b.png")},
         "kvarelon render: параметр «--output» задан несколько раз (справка: kvarelon render "
         "--help)\n"},
    };
    for (const auto& row : rows) {
        const TProcessRun run = RunProgram(row.Arguments);
        EXPECT_EQ(run.Status, 2) << row.Message;
        EXPECT_TRUE(run.Output.isEmpty()) << run.Output.toStdString();
        // Qt may warn first about the environment (a missing runtime folder); the program's
        // own answer is the last line.
        EXPECT_TRUE(run.Errors.endsWith(QString::fromUtf8(row.Message)) &&
                    run.Errors.count(QString::fromUtf8(row.Message)) == 1)
            << run.Errors.toStdString();
    }
}

// Every way of opening the window without a display ends with the same one line and status 2,
// not with Qt's abort; a display that is named but does not answer is said in one line too.
TEST(ProgramWithoutDisplay, TheWindowSaysInOneLineThatItNeedsADisplay) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString list = folder.filePath(QStringLiteral("family.brm"));
    const QString noDisplay = QStringLiteral(
        "kvarelon: дисплей не найден (не заданы ни DISPLAY, ни WAYLAND_DISPLAY): окно "
        "программы открывается только в графическом сеансе (команды critical, compat, days и "
        "render работают и без дисплея)\n");
    const struct {
        const char* Name;
        QStringList Arguments;
        QStringList Environment;
        QString Message;
    } rows[] = {
        {"the window alone", {}, {}, noDisplay},
        {"a list file", {list}, {}, noDisplay},
        {"a list file that is not there yet",
         {folder.filePath(QStringLiteral("new.brm"))},
         {},
         noDisplay},
        {"Qt's style option", {QStringLiteral("-style"), QStringLiteral("fusion")}, {}, noDisplay},
        {"the X platform asked for",
         {QStringLiteral("-platform"), QStringLiteral("xcb")},
         {},
         noDisplay},
        // No X server listens on display 4093: the test servers take the first free numbers.
        {"a display that does not answer",
         {list},
         {QStringLiteral("DISPLAY=:4093")},
         QStringLiteral("kvarelon: дисплей (DISPLAY=:4093) не открывается: окно программы "
                        "открывается только в графическом сеансе (команды critical, compat, "
                        "days и render работают и без дисплея)\n")},
    };
    {
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("05.03.1980\xE3, 10\xF7. A\r\n");
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const TProcessRun run = RunProgram(row.Arguments, {}, row.Environment);
        EXPECT_EQ(run.Status, 2);
        EXPECT_TRUE(run.Output.isEmpty()) << run.Output.toStdString();
        // Qt's details of the failure are not shown: the program's answer is the only line.
        EXPECT_EQ(run.Errors, row.Message);
    }
    // A platform that needs no display opens the window as before. The window notes the list
    // among its recent files: in a settings folder of the test's, never the user's.
    const TProcessRun offscreen =
        RunProgram({list}, {},
                   {QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                    QStringLiteral("KVARELON_QUIT_AFTER_FIRST_PAINT=1"),
                    QStringLiteral("XDG_CONFIG_HOME=") + folder.filePath(QStringLiteral("config")),
                    QStringLiteral("XDG_STATE_HOME=") + folder.filePath(QStringLiteral("state"))});
    EXPECT_EQ(offscreen.Status, 0) << offscreen.Errors.toStdString();
}

} // namespace
