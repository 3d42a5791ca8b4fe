#include "support/full_disk.h"
#include "support/test_paths.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
TProcessRun RunProgram(const QStringList& arguments, const QString& outputFile = {},
                       const QStringList& extra = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const QString& variable : extra)
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(kvarelon::ProgramPath(), arguments);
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
        {"the render command's status line",
         {"render", "bio", "--birth", "15.03.1980", "--output", folder.filePath("chart.png")}},
        {"help", {"--help"}},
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
    // A platform that needs no display opens the window as before.
    const TProcessRun offscreen = RunProgram({list}, {},
                                             {QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                                              QStringLiteral("KVARELON_QUIT_AFTER_FIRST_PAINT=1")});
    EXPECT_EQ(offscreen.Status, 0) << offscreen.Errors.toStdString();
}

} // namespace
