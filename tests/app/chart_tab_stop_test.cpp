#include "app/family_window.h"
#include "platform/cp1251.h"
#include "support/app_window.h"
#include "toolkit/accessibility.h"
#include "toolkit/spoken_list.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kvarelon {
namespace {

// The main window on the screen and active, as a user finds it at start-up. Public, as the
// table of request paths drives it.
class ChartTabStop : public ::testing::Test {
public:
    static void SetUpTestSuite() { InstallAccessibleInterfaces(); }

    void SetUp() override { Start(); }

    void Start() {
        app = std::make_unique<TAppWindow>();
        app->window.show();
        SetOuterSize(app->window, QSize(800, 540));
        QApplication::setActiveWindow(&app->window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app->window));
        items = app->window.findChild<TSpokenList*>(QStringLiteral("chartItems"));
        ASSERT_NE(items, nullptr);
    }

    QWidget* Button(const char* name) const {
        return app->window.findChild<QWidget*>(QString::fromLatin1(name));
    }

    // The chart's name and items as a screen reader reads them.
    std::string Name() const {
        return QAccessible::queryAccessibleInterface(items)->text(QAccessible::Name).toStdString();
    }
    QStringList Items() const {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(items);
        QStringList told;
        for (int i = 0; i < reader->childCount(); ++i)
            told.push_back(reader->child(i)->text(QAccessible::Name));
        return told;
    }

    // The picture of the chart area above the panel as the window shows it now.
    QImage Picture() {
        QApplication::processEvents();
        QWidget* surface = app->window.findChild<QWidget*>(QStringLiteral("ChartSurface"));
        const QImage whole = surface->grab().toImage();
        return whole.copy(0, 0, whole.width(), whole.height() - 27);
    }

    // "Пуск" in the biorhythm dialog with Клён, 15.03.1980 at hour 10, for 2009.
    void RequestKlyon() {
        app->AnswerBiorhythmWithKlyon();
        static_cast<QPushButton*>(Button("biorhythmButton"))->click();
    }

    QTemporaryDir folder;
    std::unique_ptr<TAppWindow> app;
    TSpokenList* items = nullptr;
};

// Tab goes from "Биор." to "Совм." and then to the chart, which is named by its caption; the
// window opens with the focus on "Биор." as before.
TEST_F(ChartTabStop, TheChartIsTheTabStopAfterThePanelsButtons) {
    EXPECT_EQ(QApplication::focusWidget(), Button("biorhythmButton"));
    const char* order[] = {"compatibilityButton", "chartItems", "biorhythmButton"};
    for (const char* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), items);
    EXPECT_EQ(Name(), "График не построен");
    ASSERT_EQ(Items().size(), 1);
    EXPECT_TRUE(Items()[0].startsWith(QStringLiteral("Графика еще нет")));
}

// Whichever way a chart is drawn, the keyboard lands on it and its items are that chart's;
// a cancelled request leaves the keyboard where it was and the backdrop's one item.
TEST_F(ChartTabStop, EveryChartDrawnTakesTheKeyboardWithItsItems) {
    const struct {
        const char* Path;
        std::function<void(ChartTabStop&)> Request;
        std::string Name;
        QString Item; // one item the chart has
    } paths[] = {
        {"biorhythm", [](ChartTabStop& test) { test.RequestKlyon(); },
         "Биоритмы: Клён 15.3.1980г, 10ч, на 2009 год",
         QStringLiteral("11 января, 22:15, физический, из плюса в минус")},
        {"compatibility",
         [](ChartTabStop& test) {
             test.app->AnswerCompatibilityWithKlyonAndYasen();
             static_cast<QPushButton*>(test.Button("compatibilityButton"))->click();
         },
         "Совместимость: Клён 15.3.1980г, 10ч и Ясень 2.11.1982г, 18ч, на 2009 год",
         QStringLiteral("физический: расхождение 75%")},
        {"family window",
         [](ChartTabStop& test) {
             const QString path = test.folder.filePath(QStringLiteral("family.brm"));
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(EncodeCp1251(QStringLiteral("02.11.1982г, 18ч. Берёза")) + "\r\n");
             file.close();
             test.app->Open(path);
             test.app->Trigger("familyDays");
             TFamilyWindow* family = nullptr;
             for (QWidget* widget : QApplication::topLevelWidgets()) {
                 if (auto* window = qobject_cast<TFamilyWindow*>(widget))
                     family = window;
             }
             ASSERT_NE(family, nullptr);
             family->findChild<QDateEdit*>(QStringLiteral("startDate"))->setDate(QDate(2027, 1, 1));
             family->DrawRow(0);
             family->close();
         },
         "Биоритмы: Берёза 2.11.1982г, 18ч, на 2027 год",
         QStringLiteral("2 января, 13:49, физический, из минуса в плюс")},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.Path);
        Start();
        path.Request(*this);
        QApplication::setActiveWindow(&app->window);
        QApplication::processEvents();
        EXPECT_TRUE(app->toolkit.Messages.empty());
        EXPECT_EQ(app->window.focusWidget(), items);
        EXPECT_EQ(Name(), path.Name);
        EXPECT_TRUE(Items().contains(path.Item)) << Items().join(u'\n').toStdString();
        EXPECT_EQ(items->Current(), -1);
    }

    Start();
    app->toolkit.ModalAnswers.push_back(
        [](QDialog& shown) { static_cast<TBiorhythmDialog&>(shown).cancelButton->click(); });
    static_cast<QPushButton*>(Button("biorhythmButton"))->click();
    QApplication::processEvents();
    EXPECT_EQ(app->window.focusWidget(), Button("biorhythmButton"));
    EXPECT_EQ(Name(), "График не построен");
    EXPECT_EQ(Items().size(), 1);
}

// The chart with the keyboard given to it by the program (as after a chart is drawn) is the same
// picture as without; walked by its keys it is that picture inside a frame two pixels deep in
// the theme's highlight, with another frame of two pixels around the current moment's flag.
// Each moment is placed where its flag is drawn: a screen magnifier and a mouse review go there.
TEST_F(ChartTabStop, EachMomentStandsAtItsFlagAndTheCurrentOneIsFramedForTheEye) {
    RequestKlyon();
    QApplication::setActiveWindow(&app->window);
    Button("biorhythmButton")->setFocus();
    const QImage unfocused = Picture();
    QWidget* surface = app->window.findChild<QWidget*>(QStringLiteral("ChartSurface"));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(items);
    const QStringList told = Items();
    ASSERT_EQ(reader->childCount(), told.size());
    ASSERT_GT(told.size(), 70);
    // The rhythms' colours as the chart draws them by default, by the name an item says.
    const std::vector<std::pair<QString, QColor>> colours{
        {QStringLiteral("физический"), QColor(255, 128, 0)},
        {QStringLiteral("эмоциональный"), QColor(80, 80, 255)},
        {QStringLiteral("интеллектуальный"), QColor(0, 187, 0)}};
    std::vector<QRect> places;
    for (int i = 0; i < reader->childCount(); ++i) {
        const QRect global = reader->child(i)->rect();
        const QRect place(surface->mapFromGlobal(global.topLeft()), global.size());
        places.push_back(place);
        SCOPED_TRACE(told[i].toStdString());
        ASSERT_TRUE(unfocused.rect().contains(place));
        EXPECT_LT(place.width() * place.height(), 40 * 40);
        QColor colour;
        for (const auto& [name, rgb] : colours) {
            if (told[i].contains(name))
                colour = rgb;
        }
        ASSERT_TRUE(colour.isValid());
        int inked = 0;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x)
                inked += unfocused.pixelColor(x, y) == colour;
        }
        EXPECT_GT(inked, place.width()) << "the flag's box in the rhythm's colour";
    }

    items->setFocus();
    ASSERT_TRUE(items->hasFocus());
    EXPECT_EQ(Picture(), unfocused);
    QTest::keyClick(items, Qt::Key_Down);
    QTest::keyClick(items, Qt::Key_End);
    ASSERT_EQ(items->Current(), told.size() - 1);
    const QImage walked = Picture();
    ASSERT_EQ(walked.size(), unfocused.size());
    const QColor highlight = items->palette().color(QPalette::Highlight);
    const QRect current = places.back();
    const QRect ring = current.adjusted(-2, -2, 2, 2);
    int wrong = 0;
    for (int y = 0; y < walked.height(); ++y) {
        for (int x = 0; x < walked.width(); ++x) {
            const bool border =
                x < 2 || y < 2 || x >= walked.width() - 2 || y >= walked.height() - 2;
            const bool around = ring.contains(x, y) && !current.contains(x, y);
            wrong += walked.pixelColor(x, y) !=
                     (border || around ? highlight : unfocused.pixelColor(x, y));
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
} // namespace kvarelon
