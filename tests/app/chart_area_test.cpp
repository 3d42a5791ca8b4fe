#include "app/family_window.h"
#include "app/main_window.h"
#include "charts/redraw.h"
#include "platform/cp1251.h"
#include "platform/qt_canvas.h"
#include "support/app_window.h"
#include "support/chart_case.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kvarelon {
namespace {

// A critical moment as the chart area's description tells it, or as worked out below: the
// rhythm's Russian name, whether it rises ("из минуса в плюс"), and the minute it falls on,
// counted in minutes since 1 January 1970 of the chart's wall-clock time.
struct TMoment {
    QString Rhythm;
    bool Rising = false;
    long long Minute = 0;
};

// The moments a description lists, in its order: "11.01.2009 22:15 физический ритм из плюса в
// минус". A moment at the very end of a month reads "24:00" of its last day.
std::vector<TMoment> ToldMoments(const QString& description) {
    static const QRegularExpression moment(
        QStringLiteral("(\\d\\d)\\.(\\d\\d)\\.(\\d{4}) (\\d\\d):(\\d\\d) (физический|эмоциональный|"
                       "интеллектуальный) ритм из (минуса в плюс|плюса в минус)"));
    std::vector<TMoment> moments;
    for (const QRegularExpressionMatch& match : moment.globalMatch(description)) {
        const QDateTime day(
            QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt()),
            QTime(0, 0), Qt::UTC);
        moments.push_back({match.captured(6), match.captured(7) == QStringLiteral("минуса в плюс"),
                           day.toSecsSinceEpoch() / 60 + match.captured(4).toInt() * 60 +
                               match.captured(5).toInt()});
    }
    return moments;
}

// The same worked out from the three periods alone: a rhythm passes zero every half period
// after the birth moment, rising at each whole period. Counted on a plain time line (the
// Gregorian calendar agrees with the chart's every-fourth-year rule from 1901 to 2099), rhythm
// by rhythm.
std::vector<TMoment> WorkedMoments(QDate birthDay, int birthHour, int year) {
    const struct {
        const char* Name;
        double Period;
    } rhythms[] = {
        {"физический", 23.688437}, {"эмоциональный", 28.426124}, {"интеллектуальный", 33.163812}};
    const auto minuteOf = [](QDate day) {
        return QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() / 60.0;
    };
    const double birth = minuteOf(birthDay) + birthHour * 60.0;
    const double first = minuteOf(QDate(year, 1, 1));
    const double end = minuteOf(QDate(year + 1, 1, 1));
    std::vector<TMoment> moments;
    for (const auto& rhythm : rhythms) {
        const double half = rhythm.Period / 2 * 1440;
        for (auto k = static_cast<long long>(std::ceil((first - birth) / half));
             birth + static_cast<double>(k) * half < end; ++k) {
            moments.push_back({QString::fromUtf8(rhythm.Name), k % 2 == 0,
                               std::llround(birth + static_cast<double>(k) * half)});
        }
    }
    return moments;
}

// The chart's moments are walked month by month in doubles, so a moment may round to the
// neighbouring minute of the one worked out on the time line, and two moments of different
// rhythms within a minute may come in either order. Rhythm by rhythm the moments are the same,
// and all of them come in time order.
void ExpectSameMoments(const std::vector<TMoment>& told, const std::vector<TMoment>& worked) {
    ASSERT_EQ(told.size(), worked.size());
    for (std::size_t i = 1; i < told.size(); ++i)
        EXPECT_LE(told[i - 1].Minute, told[i].Minute) << "moment " << i;
    for (const char* rhythm : {"физический", "эмоциональный", "интеллектуальный"}) {
        const auto ofRhythm = [rhythm](const std::vector<TMoment>& moments) {
            std::vector<TMoment> kept;
            std::copy_if(
                moments.begin(), moments.end(), std::back_inserter(kept),
                [rhythm](const TMoment& m) { return m.Rhythm == QString::fromUtf8(rhythm); });
            return kept;
        };
        const std::vector<TMoment> toldOf = ofRhythm(told);
        const std::vector<TMoment> workedOf = ofRhythm(worked);
        ASSERT_EQ(toldOf.size(), workedOf.size()) << rhythm;
        for (std::size_t i = 0; i < toldOf.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << rhythm << " moment " << i << " at minute " << workedOf[i].Minute);
            EXPECT_EQ(toldOf[i].Rising, workedOf[i].Rising);
            EXPECT_LE(std::llabs(toldOf[i].Minute - workedOf[i].Minute), 1);
        }
    }
}

// What the chart area says and shows at one moment.
struct TChartArea {
    QString Name;
    QString Description;
    QImage Picture; // the picture above the bottom panel
};

// The main window on the screen, 800 x 540 as at start-up, with its dialogs and list.
// Public, as the table of request paths drives it.
class ChartArea : public ::testing::Test {
public:
    void SetUp() override { Start(); }

    // A window of a run of its own, showing the backdrop.
    void Start() {
        ASSERT_TRUE(folder.isValid());
        app = std::make_unique<TAppWindow>();
        app->window.show();
        SetOuterSize(app->window, QSize(800, 540));
        QApplication::processEvents();
        surface = app->window.findChild<QWidget*>(QStringLiteral("ChartSurface"));
        ASSERT_NE(surface, nullptr);
    }

    // The name and description a screen reader gets, and the picture as the window paints it
    // once the events waiting have been handled.
    TChartArea Now() {
        QApplication::processEvents();
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(surface);
        EXPECT_NE(spoken, nullptr);
        const QImage whole = surface->grab().toImage();
        return {spoken ? spoken->text(QAccessible::Name) : QString(),
                spoken ? spoken->text(QAccessible::Description) : QString(),
                whole.copy(0, 0, whole.width(), whole.height() - 27)
                    .convertToFormat(QImage::Format_RGB32)};
    }

    // The picture that the chart area shows for a chart, as tall as the area above the panel.
    QImage PictureOf(const TChartPicture& picture) {
        const QSize client = app->window.ClientSize();
        QImage image(client.width(), client.height() - 27, QImage::Format_RGB32);
        image.fill(Qt::black);
        TQtCanvas canvas(image);
        RedrawChart(picture, canvas, app->window.ChartOuterSize());
        return image;
    }

    // Writes the entries to a list file and opens it with "Файл → Открыть".
    void OpenList(const std::vector<QString>& entries) {
        app->OpenList(folder.filePath(QStringLiteral("family.brm")), entries);
    }

    // "Критические дни списка…" over the year 2027, the person filter on Берёза, and a double
    // click on the row of her first moment.
    void DoubleClickBerezasRow() {
        app->Trigger("familyDays");
        TFamilyWindow* family = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<TFamilyWindow*>(widget))
                family = window;
        }
        ASSERT_NE(family, nullptr);
        family->findChild<QDateEdit*>(QStringLiteral("startDate"))->setDate(QDate(2027, 3, 1));
        family->findChild<QComboBox*>(QStringLiteral("spanBox"))
            ->setCurrentIndex(static_cast<int>(TFamilySpan::Year));
        auto* person = family->findChild<QComboBox*>(QStringLiteral("personFilter"));
        person->setCurrentIndex(2);
        ASSERT_EQ(person->currentText(), QStringLiteral("Берёза  2.11.1982г__18ч"));
        family->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(family));
        auto* table = family->findChild<QTableView*>(QStringLiteral("momentsTable"));
        const QPoint cell = table->visualRect(table->model()->index(0, 1)).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        family->close();
    }

    QTemporaryDir folder;
    std::unique_ptr<TAppWindow> app;
    QWidget* surface = nullptr;
};

const QString KlyonEntry = QStringLiteral("15.03.1980г, 10ч. Клён");
const QString BerezaEntry = QStringLiteral("02.11.1982г, 18ч. Берёза");

// A chart drawn from the family window is described as the person's chart, not as no chart:
// the name gives the person and the year, the description her moments of that year.
TEST_F(ChartArea, ADoubleClickInTheFamilyWindowSaysWhoseChartIsDrawn) {
    OpenList({KlyonEntry, BerezaEntry});
    DoubleClickBerezasRow();
    const TChartArea shown = Now();
    EXPECT_EQ(shown.Name.toStdString(), "Биоритмы: Берёза 2.11.1982г, 18ч, на 2027 год");
    EXPECT_TRUE(shown.Description.startsWith(QStringLiteral("Критические моменты 2027 года")))
        << shown.Description.toStdString();
    ExpectSameMoments(ToldMoments(shown.Description), WorkedMoments(QDate(1982, 11, 2), 18, 2027));
}

// Each way of drawing a chart changes what the chart area says together with what it shows:
// after the request the picture is the chart of the people asked for, and the description
// tells that chart's moments or percentages.
TEST_F(ChartArea, EveryRequestPathChangesThePictureAndTheDescriptionTogether) {
    TChartPicture bereza = ChartCase(TChartMode::cmBiorhythm, TPalette::Normal);
    bereza.Year = 2027;
    bereza.BioBirth = {1982, 11, 2, 18};
    bereza.BioCaption = QStringLiteral("Берёза  2.11.1982г__18ч");
    const struct {
        const char* Path;
        std::function<void(ChartArea&)> Request;
        TChartPicture Expected;
        QString Name;
        std::function<void(const QString&)> ExpectDescription;
    } paths[] = {
        {"biorhythm",
         [](ChartArea& test) {
             test.app->AnswerBiorhythmWithKlyon();
             test.app->window.findChild<QPushButton*>(QStringLiteral("biorhythmButton"))->click();
         },
         ChartCase(TChartMode::cmBiorhythm, TPalette::Normal),
         QStringLiteral("Биоритмы: Клён 15.3.1980г, 10ч, на 2009 год"),
         [](const QString& description) {
             ExpectSameMoments(ToldMoments(description),
                               WorkedMoments(QDate(1980, 3, 15), 10, 2009));
         }},
        {"compatibility",
         [](ChartArea& test) {
             test.app->AnswerCompatibilityWithKlyonAndYasen();
             test.app->window.findChild<QPushButton*>(QStringLiteral("compatibilityButton"))
                 ->click();
         },
         ChartCase(TChartMode::cmCompatibility, TPalette::Normal),
         QStringLiteral("Совместимость: Клён 15.3.1980г, 10ч и Ясень 2.11.1982г, 18ч, на 2009 "
                        "год"),
         [](const QString& description) {
             // The percentages of the worked example of the two births.
             EXPECT_TRUE(description.contains(
                 QStringLiteral("физический 75%, эмоциональный 29%, интеллектуальный 4%")))
                 << description.toStdString();
         }},
        {"family window",
         [](ChartArea& test) {
             test.OpenList({KlyonEntry, BerezaEntry});
             test.DoubleClickBerezasRow();
         },
         bereza, QStringLiteral("Биоритмы: Берёза 2.11.1982г, 18ч, на 2027 год"),
         [](const QString& description) {
             ExpectSameMoments(ToldMoments(description),
                               WorkedMoments(QDate(1982, 11, 2), 18, 2027));
         }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.Path);
        Start();
        const TChartArea before = Now();
        ASSERT_EQ(before.Name.toStdString(), "График не построен");
        ASSERT_EQ(before.Picture, PictureOf(TChartPicture()));

        path.Request(*this);
        const TChartArea after = Now();
        EXPECT_TRUE(app->toolkit.Messages.empty());
        EXPECT_NE(after.Picture, before.Picture);
        EXPECT_TRUE(after.Picture == PictureOf(path.Expected));
        EXPECT_EQ(after.Name.toStdString(), path.Name.toStdString());
        EXPECT_NE(after.Description, before.Description);
        path.ExpectDescription(after.Description);
    }
}

// The biorhythm chart of the year the clock is in frames today's cell, on the screen and in the
// picture files taken from the window; other years and the compatibility chart do not. The
// pictures expected are drawn by the charts' own drawing with today given or not (the frame
// itself is checked in the charts' tests): plumbing.
TEST_F(ChartArea, TheChartOfThisYearFramesTodayOnTheScreenAndInItsFiles) {
    const TChartPicture chart = ChartCase(TChartMode::cmBiorhythm, TPalette::Normal);
    TChartPicture marked = chart;
    marked.Today = QDate(2009, 3, 15);
    ASSERT_NE(PictureOf(marked), PictureOf(chart));

    app->toolkit.Today = QDate(2009, 3, 15);
    app->window.Chart().Show(chart);
    EXPECT_TRUE(Now().Picture == PictureOf(marked));

    const QString path = folder.filePath(QStringLiteral("chart.bmp"));
    app->toolkit.FileAnswers.push_back(path);
    app->Trigger("exportBmp");
    const QImage exported = QImage(path).convertToFormat(QImage::Format_RGB32);
    const QImage expected = PictureOf(marked);
    ASSERT_EQ(exported.height(), expected.height() - 4);
    EXPECT_TRUE(exported == expected.copy(0, 0, expected.width(), exported.height()));

    const struct {
        const char* Case;
        QDate Today;
        TChartPicture Shown;
    } unmarked[] = {
        {"today in another year", QDate(2010, 3, 15), chart},
        {"the compatibility chart", QDate(2009, 3, 15),
         ChartCase(TChartMode::cmCompatibility, TPalette::Normal)},
    };
    for (const auto& row : unmarked) {
        SCOPED_TRACE(row.Case);
        app->toolkit.Today = row.Today;
        app->window.Chart().Show(row.Shown);
        EXPECT_TRUE(Now().Picture == PictureOf(row.Shown));
    }
}

} // namespace
} // namespace kvarelon
