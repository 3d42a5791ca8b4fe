#include "app/family_window.h"
#include "app/main_window.h"
#include "dialogs/dialogs.h"
#include "list/birth_list_document.h"
#include "platform/cp1251.h"
#include "support/fake_toolkit.h"
#include "support/qt_print.h"
#include "support/test_paths.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace kvarelon {
namespace {

// One row of the window, or of the command line's CSV put into the window's words.
struct TRow {
    QString When; // "dd.MM.yyyy hh:mm"
    QString Person;
    QString Rhythm;
    QString Direction;

    bool operator==(const TRow&) const = default;
};

void PrintTo(const TRow& row, std::ostream* out) {
    *out << (row.When + u'|' + row.Person + u'|' + row.Rhythm + u'|' + row.Direction).toStdString();
}

std::vector<TRow> Rows(const QTableView& table) {
    const QAbstractItemModel& model = *table.model();
    std::vector<TRow> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        const auto text = [&](int c) { return model.data(model.index(r, c)).toString(); };
        rows.push_back({text(0), text(1), text(2), text(3)});
    }
    return rows;
}

// Splits one CSV line; a field in double quotes may hold commas and doubled quotes.
QStringList CsvFields(const QString& line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

// The rows of "person,rhythm,crossing,month,day_pos,date,time" in the window's words.
std::vector<TRow> CsvRows(const QString& csv) {
    static const QHash<QString, QString> rhythms{
        {QStringLiteral("physical"), QStringLiteral("физический")},
        {QStringLiteral("emotional"), QStringLiteral("эмоциональный")},
        {QStringLiteral("intellectual"), QStringLiteral("интеллектуальный")}};
    std::vector<TRow> rows;
    QStringList lines = csv.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), QStringLiteral("person,rhythm,crossing,month,day_pos,date,time"));
    for (const QString& line : lines.mid(1)) {
        const QStringList f = CsvFields(line);
        EXPECT_EQ(f.size(), 7) << line.toStdString();
        if (f.size() != 7)
            continue;
        // The CSV's date and time are a calendar's: a moment that the chart keeps at 24:00 of
        // its month's last day is 00:00 of the next month there, which the window shows as the
        // chart does.
        const QDate date = QDate::fromString(f[5], Qt::ISODate);
        const bool monthEnd = date.month() != f[3].toInt();
        const QString when = monthEnd ? date.addDays(-1).toString(QStringLiteral("dd.MM.yyyy")) +
                                            QStringLiteral(" 24:00")
                                      : date.toString(QStringLiteral("dd.MM.yyyy")) + u' ' + f[6];
        rows.push_back({when, f[0], rhythms.value(f[1]),
                        f[2] == QStringLiteral("1") ? QStringLiteral("из минуса в плюс")
                                                    : QStringLiteral("из плюса в минус")});
    }
    return rows;
}

QString RunProgram(const QStringList& arguments) {
    QProcess program;
    program.start(ProgramPath(), arguments);
    EXPECT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    return QString::fromUtf8(program.readAllStandardOutput());
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lines as the program writes them: "dd.mm.yyyyг, hhч. name" in Windows-1251.
QByteArray Entry(int day, int month, int year, int hour, const QString& name) {
    return EncodeCp1251(QStringLiteral("%1.%2.%3г, %4ч. ")
                            .arg(day, 2, 10, QLatin1Char('0'))
                            .arg(month, 2, 10, QLatin1Char('0'))
                            .arg(year, 4, 10, QLatin1Char('0'))
                            .arg(hour, 2, 10, QLatin1Char('0')) +
                        name);
}

// Fifty people with random birth moments (31 April and the hour 24 among them, which count on
// into the next day), names of Cyrillic and Latin letters, one with a comma and quotes that
// the CSV must quote; and one line whose date the checks refuse (30 February).
std::vector<QByteArray> FiftyPeople() {
    std::mt19937 random(20261215);
    const QStringList names{QStringLiteral("Клён"), QStringLiteral("Берёза"),
                            QStringLiteral("Арка Ивановна"), QStringLiteral("Smith"),
                            QStringLiteral("Юрий")};
    std::vector<QByteArray> entries;
    for (int i = 0; i < 50; ++i) {
        const int day = 1 + static_cast<int>(random() % 31);
        const int month = 1 + static_cast<int>(random() % 12);
        const int year = 1925 + static_cast<int>(random() % 100);
        const int hour = static_cast<int>(random() % 25);
        QString name = names[i % names.size()] + QString::number(i);
        if (i == 7)
            name = QStringLiteral("Ли, \"Мэй\"");
        entries.push_back(Entry(month == 2 ? std::min(day, 29) : day, month, year, hour, name));
    }
    entries.insert(entries.begin() + 20, Entry(30, 2, 1975, 10, QStringLiteral("Неверная")));
    return entries;
}

TFamilyWindow* FamilyWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<TFamilyWindow*>(widget))
            return window;
    }
    return nullptr;
}

// The main window with its dialogs and list; the list file in a temporary folder.
class FamilyWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        window.AttachDialogs(dialogs.BiorhythmDialog, dialogs.CompatibilityDialog,
                             dialogs.ListChooserDialog, dialogs.SavePromptDialog);
    }

    QAction* Item() { return window.findChild<QAction*>(QStringLiteral("familyDays")); }

    // Writes the entries to a list file and opens it with "Файл → Открыть".
    QString OpenList(const std::vector<QByteArray>& entries) {
        const QString path = folder.filePath(QStringLiteral("family.brm"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QByteArray& entry : entries)
            file.write(entry + "\r\n");
        file.close();
        toolkit.FileAnswers.push_back(path);
        window.findChild<QAction*>(QStringLiteral("OpenFile"))->trigger();
        return path;
    }

    // Opens the family window from the menu, with the start date and the span chosen.
    TFamilyWindow& Open(QDate start, TFamilySpan span) {
        Item()->trigger();
        TFamilyWindow* family = FamilyWindow();
        EXPECT_NE(family, nullptr);
        family->findChild<QDateEdit*>(QStringLiteral("startDate"))->setDate(start);
        family->findChild<QComboBox*>(QStringLiteral("spanBox"))
            ->setCurrentIndex(static_cast<int>(span));
        return *family;
    }

    static QTableView& Table(TFamilyWindow& family) {
        return *family.findChild<QTableView*>(QStringLiteral("momentsTable"));
    }

    QTemporaryDir folder;
    TFakeToolkit toolkit;
    TChartState state;
    TfmBior window{state, toolkit};
    TBirthListDocument& list = window.ListDocument();
    TDialogs dialogs{toolkit, list};
};

TEST_F(FamilyWindowTest, TheMenuItemWorksOnlyWhileAListIsOpen) {
    ASSERT_NE(Item(), nullptr);
    EXPECT_EQ(Item()->text().remove(QLatin1Char('&')), QStringLiteral("Критические дни списка…"));
    EXPECT_FALSE(Item()->isEnabled());
    OpenList({Entry(15, 3, 1980, 10, QStringLiteral("Клён"))});
    EXPECT_TRUE(Item()->isEnabled());
    // The open dialog cancelled: the list no longer belongs to a file.
    toolkit.FileAnswers.push_back(std::nullopt);
    window.findChild<QAction*>(QStringLiteral("OpenFile"))->trigger();
    EXPECT_FALSE(Item()->isEnabled());
}

// The open window follows the list: a person added or deleted while it is shown changes its
// rows to those the command line prints for the list as it now is.
TEST_F(FamilyWindowTest, TheWindowFollowsAdditionsAndDeletions) {
    const QByteArray klyon = Entry(15, 3, 1980, 10, QStringLiteral("Клён"));
    const QByteArray iva = Entry(7, 6, 2000, 12, QStringLiteral("Ива"));
    const auto commandLineRows = [this](const char* name, const std::vector<QByteArray>& entries) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QByteArray& entry : entries)
            file.write(entry + "\r\n");
        file.close();
        return CsvRows(RunProgram({QStringLiteral("critical"), QStringLiteral("--list"), path,
                                   QStringLiteral("--year"), QStringLiteral("2027"),
                                   QStringLiteral("--csv")}));
    };
    const std::vector<TRow> one = commandLineRows("one.brm", {klyon});
    const std::vector<TRow> both = commandLineRows("both.brm", {klyon, iva});
    ASSERT_GT(both.size(), one.size());

    OpenList({klyon});
    TFamilyWindow& family = Open(QDate(2027, 1, 1), TFamilySpan::Year);
    EXPECT_EQ(Rows(Table(family)), one);
    list.Add(iva); // as "доб.в список" adds
    EXPECT_EQ(Rows(Table(family)), both);
    list.Delete(1);
    EXPECT_EQ(Rows(Table(family)), one);

    // A list that belongs to no file is not followed. The list changed, so opening asks first:
    // "Нет", then the open dialog is cancelled.
    toolkit.ModalAnswers.push_back(
        [](QDialog& shown) { static_cast<TSavePromptDialog&>(shown).noButton->click(); });
    toolkit.FileAnswers.push_back(std::nullopt);
    window.findChild<QAction*>(QStringLiteral("OpenFile"))->trigger();
    list.Add(iva);
    EXPECT_EQ(Rows(Table(family)), one);
    family.close();
}

// The year span shows the moments that "critical --list FILE --year Y --csv" prints, row for
// row, whatever day of the year the span starts from; the refused line is left out by both.
TEST_F(FamilyWindowTest, AYearEqualsTheCommandLineRowForRow) {
    const QString path = OpenList(FiftyPeople());
    ASSERT_EQ(toolkit.Messages.size(), 0u);
    const std::vector<TRow> expected = CsvRows(
        RunProgram({QStringLiteral("critical"), QStringLiteral("--list"), path,
                    QStringLiteral("--year"), QStringLiteral("2027"), QStringLiteral("--csv")}));
    ASSERT_GT(expected.size(), 50u * 70u);

    TFamilyWindow& family = Open(QDate(2027, 6, 17), TFamilySpan::Year);
    EXPECT_EQ(family.windowTitle(), QStringLiteral("Критические дни списка"));
    EXPECT_EQ(family.findChild<QLabel*>(QStringLiteral("spanLabel"))->text(),
              QStringLiteral("с 01.01.2027 по 31.12.2027"));
    const std::vector<TRow> shown = Rows(Table(family));
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i], expected[i]) << "row " << i;
    EXPECT_TRUE(family.findChild<QLabel*>(QStringLiteral("noteLabel"))
                    ->text()
                    .contains(QStringLiteral("пропущено записей с неверной датой: 1")));

    // Every row of the window saved as a calendar: the command line's --ics events exactly
    // (their stamps apart: they tell when the file was written).
    const QString saved = folder.filePath(QStringLiteral("saved"));
    toolkit.FileAnswers.push_back(saved);
    // The reminder question as it opens: 0 hours, no reminder, as the command line's file.
    toolkit.ModalAnswers.push_back([](QDialog& question) { question.accept(); });
    family.findChild<QPushButton*>(QStringLiteral("saveCalendar"))->click();
    const QString reference = folder.filePath(QStringLiteral("reference.ics"));
    RunProgram({QStringLiteral("critical"), QStringLiteral("--list"), path,
                QStringLiteral("--year"), QStringLiteral("2027"), QStringLiteral("--ics"),
                reference});
    const auto events = [](const QByteArray& text) {
        static const QRegularExpression stamp(QStringLiteral("DTSTAMP:[0-9TZ]+\r\n"));
        return QString::fromUtf8(text.mid(text.indexOf("BEGIN:VEVENT"))).remove(stamp);
    };
    const QByteArray written = ReadAll(saved + QStringLiteral(".ics"));
    EXPECT_EQ(written.count("BEGIN:VEVENT"), static_cast<qsizetype>(expected.size()));
    EXPECT_TRUE(events(written) == events(ReadAll(reference)));
    ASSERT_EQ(toolkit.Messages.size(), 1u);
    EXPECT_EQ(toolkit.Messages.back(),
              QStringLiteral("календарь сохранен: %1 событий").arg(expected.size()));
}

// The filters keep the rows of one caption, of one rhythm, or of both, in the same order:
// the expected rows are the command line's, picked by their person and rhythm.
TEST_F(FamilyWindowTest, FiltersKeepTheRowsOfOnePersonAndOneRhythm) {
    const QString path = OpenList(FiftyPeople());
    const std::vector<TRow> all = CsvRows(
        RunProgram({QStringLiteral("critical"), QStringLiteral("--list"), path,
                    QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--csv")}));
    TFamilyWindow& family = Open(QDate(2026, 1, 1), TFamilySpan::Year);
    auto* person = family.findChild<QComboBox*>(QStringLiteral("personFilter"));
    auto* rhythm = family.findChild<QComboBox*>(QStringLiteral("rhythmFilter"));
    ASSERT_EQ(person->count(), 51); // "все" and fifty captions
    EXPECT_EQ(person->itemText(0), QStringLiteral("все"));
    ASSERT_EQ(rhythm->count(), 4);

    const struct {
        int Person; // index in the person filter
        int Rhythm; // index in the rhythm filter
    } cases[] = {{8, 0}, {0, 1}, {0, 2}, {0, 3}, {8, 2}, {37, 3}, {0, 0}};
    for (const auto& row : cases) {
        person->setCurrentIndex(row.Person);
        rhythm->setCurrentIndex(row.Rhythm);
        SCOPED_TRACE(person->currentText().toStdString() + " / " +
                     rhythm->currentText().toStdString());
        std::vector<TRow> expected;
        for (const TRow& r : all) {
            if ((row.Person == 0 || r.Person == person->currentText()) &&
                (row.Rhythm == 0 || r.Rhythm == rhythm->currentText()))
                expected.push_back(r);
        }
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(Rows(Table(family)), expected);
        EXPECT_EQ(family.findChild<QPushButton*>(QStringLiteral("saveCalendar"))->isEnabled(),
                  true);
    }
    // A person filter outlives a new reading of the list while the caption is still there.
    person->setCurrentIndex(8);
    const QString chosen = person->currentText();
    Item()->trigger();
    EXPECT_EQ(person->currentText(), chosen);
}

// Every critical moment of one person, worked out here from the birth moment: a rhythm passes
// zero every half period after the birth, upwards at whole periods. Gregorian dates, which
// agree with the charts' calendar from 1901 to 2099.
std::vector<TRow> ExpectedRows(QDateTime born, const QString& caption, QDateTime first,
                               QDateTime end) {
    static const double periods[] = {23.688437, 28.426124, 33.163812};
    static const QString rhythms[] = {QStringLiteral("физический"), QStringLiteral("эмоциональный"),
                                      QStringLiteral("интеллектуальный")};
    struct TMoment {
        qint64 Ms;
        int Rhythm;
        TRow Row;
    };
    std::vector<TMoment> moments;
    const qint64 bornMs = born.toMSecsSinceEpoch();
    for (int r = 0; r < 3; ++r) {
        const double half = periods[r] / 2 * 86400000.0;
        for (qint64 k = 0;; ++k) {
            const qint64 ms = bornMs + std::llround(static_cast<double>(k) * half);
            if (ms >= end.toMSecsSinceEpoch() + 60000)
                break;
            const qint64 minute = (ms + 30000) / 60000 * 60000; // to the nearest minute
            QDateTime at = QDateTime::fromMSecsSinceEpoch(minute, QTimeZone::utc());
            QString when = at.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
            // A moment rounded up to 00:00 of a month's first day stays in its month at 24:00.
            if (at.time() == QTime(0, 0) && at.date().day() == 1 && minute > ms)
                when = at.date().addDays(-1).toString(QStringLiteral("dd.MM.yyyy")) +
                       QStringLiteral(" 24:00");
            if (ms < first.toMSecsSinceEpoch() || ms >= end.toMSecsSinceEpoch())
                continue;
            moments.push_back({ms,
                               r,
                               {when, caption, rhythms[r],
                                k % 2 == 0 ? QStringLiteral("из минуса в плюс")
                                           : QStringLiteral("из плюса в минус")}});
        }
    }
    std::stable_sort(moments.begin(), moments.end(), [](const TMoment& a, const TMoment& b) {
        return a.Ms != b.Ms ? a.Ms < b.Ms : a.Rhythm < b.Rhythm;
    });
    std::vector<TRow> rows;
    for (const TMoment& m : moments)
        rows.push_back(m.Row);
    return rows;
}

// Each span around its start date, the next 30 days across a year end among them: the rows are
// the moments inside it, from both years.
TEST_F(FamilyWindowTest, SpansHoldTheMomentsInsideThemAcrossAYearEnd) {
    OpenList({Entry(15, 3, 1980, 10, QStringLiteral("Клён"))});
    const QString caption = QStringLiteral("Клён  15.3.1980г__10ч");
    const QDateTime born(QDate(1980, 3, 15), QTime(10, 0), QTimeZone::utc());
    const auto day = [](int y, int m, int d) {
        return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
    };
    const struct {
        const char* Name;
        TFamilySpan Span;
        QDate Start;
        const char* Label;
        QDateTime First;
        QDateTime End;
    } cases[] = {
        {"next 30 days from 20 December", TFamilySpan::ThirtyDays, QDate(2026, 12, 20),
         "с 20.12.2026 по 18.01.2027", day(2026, 12, 20), day(2027, 1, 19)},
        {"the week of a Wednesday", TFamilySpan::Week, QDate(2026, 12, 30),
         "с 28.12.2026 по 03.01.2027", day(2026, 12, 28), day(2027, 1, 4)},
        {"the month of the 15th", TFamilySpan::Month, QDate(2027, 2, 15),
         "с 01.02.2027 по 28.02.2027", day(2027, 2, 1), day(2027, 3, 1)},
        {"the year", TFamilySpan::Year, QDate(2026, 12, 31), "с 01.01.2026 по 31.12.2026",
         day(2026, 1, 1), day(2027, 1, 1)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        TFamilyWindow& family = Open(row.Start, row.Span);
        EXPECT_EQ(family.findChild<QLabel*>(QStringLiteral("spanLabel"))->text(),
                  QString::fromUtf8(row.Label));
        const std::vector<TRow> expected = ExpectedRows(born, caption, row.First, row.End);
        ASSERT_FALSE(expected.empty());
        const std::vector<TRow> shown = Rows(Table(family));
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], expected[i]) << "row " << i;
    }
    // Across the year end both years give moments.
    TFamilyWindow& family = Open(QDate(2026, 12, 20), TFamilySpan::ThirtyDays);
    const std::vector<TRow> rows = Rows(Table(family));
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const TRow& r) {
        return r.When.contains(QStringLiteral(".2026 "));
    }));
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const TRow& r) {
        return r.When.contains(QStringLiteral(".2027 "));
    }));
}

// A line repeated, also with the other separators the list file allows, is one person: the
// moments are listed once, and the note says how many lines were repeats.
TEST_F(FamilyWindowTest, ARepeatedPersonIsListedOnce) {
    const QByteArray klen = Entry(15, 3, 1980, 10, QStringLiteral("Клён"));
    QByteArray otherSeparators = klen;
    otherSeparators[11] = '.';
    otherSeparators[16] = ',';
    OpenList({klen});
    const std::vector<TRow> once = Rows(Table(Open(QDate(2027, 1, 1), TFamilySpan::Year)));
    OpenList({klen, Entry(2, 11, 1982, 18, QStringLiteral("Берёза")), klen, otherSeparators});
    TFamilyWindow& family = Open(QDate(2027, 1, 1), TFamilySpan::Year);
    auto* person = family.findChild<QComboBox*>(QStringLiteral("personFilter"));
    ASSERT_EQ(person->count(), 3);
    person->setCurrentIndex(1);
    EXPECT_EQ(Rows(Table(family)), once);
    EXPECT_TRUE(family.findChild<QLabel*>(QStringLiteral("noteLabel"))
                    ->text()
                    .endsWith(QStringLiteral("; повторных записей: 2")));
}

TEST_F(FamilyWindowTest, StartsTodayOverTheNextThirtyDays) {
    toolkit.Today = QDate(2026, 12, 15);
    OpenList({Entry(15, 3, 1980, 10, QStringLiteral("Клён"))});
    Item()->trigger();
    TFamilyWindow* family = FamilyWindow();
    ASSERT_NE(family, nullptr);
    EXPECT_TRUE(family->isVisible());
    EXPECT_EQ(family->findChild<QDateEdit*>(QStringLiteral("startDate"))->date(),
              QDate(2026, 12, 15));
    EXPECT_EQ(family->findChild<QComboBox*>(QStringLiteral("spanBox"))->currentText(),
              QStringLiteral("следующие 30 дней"));
    // Every control a screen reader reaches has a name.
    for (QWidget* control : family->findChildren<QWidget*>()) {
        if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(family) &&
            control->parentWidget() == family) {
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << control->objectName().toStdString();
        }
    }
    // Escape closes it, the menu item opens it again.
    family->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(family));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(family->isVisible());
    Item()->trigger();
    EXPECT_TRUE(family->isVisible());
    // The main window closing closes the family window, which would keep the program running.
    window.show();
    window.close();
    EXPECT_FALSE(family->isVisible());
}

// A double click on a row draws that person's biorhythm chart for the moment's year, as
// "Пуск" would; the biorhythm dialog then holds the person.
TEST_F(FamilyWindowTest, ADoubleClickDrawsThePersonsChartForThatYear) {
    OpenList({Entry(15, 3, 1980, 10, QStringLiteral("Клён")),
              Entry(2, 11, 1982, 18, QStringLiteral("Берёза"))});
    TFamilyWindow& family = Open(QDate(2026, 12, 20), TFamilySpan::ThirtyDays);
    family.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&family));
    auto* person = family.findChild<QComboBox*>(QStringLiteral("personFilter"));
    person->setCurrentIndex(2);
    ASSERT_EQ(person->currentText(), QStringLiteral("Берёза  2.11.1982г__18ч"));
    QTableView& table = Table(family);
    const std::vector<TRow> rows = Rows(table);
    // The last row lies in January 2027.
    ASSERT_TRUE(rows.back().When.contains(QStringLiteral(".01.2027 ")));
    const int last = static_cast<int>(rows.size()) - 1;
    table.scrollTo(table.model()->index(last, 0));
    // A double click as a mouse gives it: a click, then the second press and release.
    const QPoint cell = table.visualRect(table.model()->index(last, 1)).center();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    EXPECT_EQ(state.ChartMode, TChartMode::cmBiorhythm);
    EXPECT_EQ(state.Year, 2027);
    EXPECT_EQ(state.BioCaption, QStringLiteral("Берёза  2.11.1982г__18ч"));
    EXPECT_EQ(state.BioName, QStringLiteral("Берёза"));
    EXPECT_EQ(std::tie(state.BioBirth.Day, state.BioBirth.Month, state.BioBirth.Year,
                       state.BioBirth.Hour),
              std::make_tuple(2, 11, 1982, 18));
    const TPersonFields fields = dialogs.BiorhythmDialog.Person();
    EXPECT_EQ(fields.Name->text(), QStringLiteral("Берёза"));
    EXPECT_EQ(fields.Day->MaskedText() + fields.Month->MaskedText() + fields.Year->MaskedText() +
                  fields.Hour->MaskedText(),
              QStringLiteral("0211198218"));
    // The window, which stays above the main window, makes way for the chart; the menu item
    // brings it back as it was.
    EXPECT_FALSE(family.isVisible());
    Item()->trigger();
    EXPECT_TRUE(family.isVisible());
    EXPECT_EQ(person->currentText(), QStringLiteral("Берёза  2.11.1982г__18ч"));
}

// The family window is the main window's own, as the input dialogs are (the window system keeps
// it with the main window: WM_TRANSIENT_FOR under X, the parent under Wayland), and it carries
// the program's icon, the main window's.
TEST_F(FamilyWindowTest, BelongsToTheMainWindowAndCarriesItsIcon) {
    OpenList({Entry(15, 3, 1980, 10, QStringLiteral("Клён"))});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Item()->trigger();
    TFamilyWindow* family = FamilyWindow();
    ASSERT_NE(family, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(family));
    EXPECT_TRUE(family->isWindow());
    EXPECT_EQ(family->windowType(), Qt::Dialog);
    EXPECT_FALSE(family->isModal());
    ASSERT_NE(family->windowHandle(), nullptr);
    EXPECT_EQ(family->windowHandle()->transientParent(), window.windowHandle());
    for (Qt::WindowType button :
         {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(family->windowFlags().testFlag(button)) << button;
    for (int size : {16, 32, 64}) {
        SCOPED_TRACE(size);
        const QImage icon = family->windowHandle()->icon().pixmap(size).toImage();
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(icon, window.windowIcon().pixmap(size).toImage());
    }
}

TEST_F(FamilyWindowTest, WritesNoCalendarWithoutRowsOrForAYearNoCalendarHolds) {
    OpenList({Entry(15, 3, 1980, 10, QStringLiteral("Клён"))});
    const struct {
        const char* Name;
        QDate Start;
        TFamilySpan Span;
        int Rhythm;
    } cases[] = {
        // The intellectual rhythm passes zero on 2 and 18 December 2026 (half periods of
        // 16.58 days after the birth), none of it in the week from 7 to 13 December.
        {"no rows", QDate(2026, 12, 9), TFamilySpan::Week, 3},
        {"29 February 2100 on the chart only", QDate(2100, 2, 1), TFamilySpan::Month, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        TFamilyWindow& family = Open(row.Start, row.Span);
        family.findChild<QComboBox*>(QStringLiteral("rhythmFilter"))->setCurrentIndex(row.Rhythm);
        toolkit.Messages.clear();
        toolkit.FileDialogsShown.clear();
        family.SaveCalendarClick();
        EXPECT_TRUE(toolkit.FileDialogsShown.empty());
        EXPECT_EQ(toolkit.Messages.size(), 1u);
    }
}

} // namespace
} // namespace kvarelon
