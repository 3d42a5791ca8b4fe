#include "toolkit/accessibility.h"
#include "toolkit/sentence_table_view.h"
#include "toolkit/spoken_list.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvarelon {
namespace {

class SpokenItems : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallAccessibleInterfaces(); }

    // A window holding the widget, shown, active and with the keyboard on the widget.
    static void Focus(QWidget& window, QWidget& widget) {
        window.resize(300, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        widget.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(widget.hasFocus());
    }
};

// What a screen reader finds focused in the widget: the item it announces (Qt sends the event
// only while a screen reader listens; the journey with Orca hears it).
QString Focused(QWidget& widget) {
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(&widget)->focusChild();
    return item ? item->text(QAccessible::Name) : QString();
}

QStringList Numbered(int count) {
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items.push_back(QStringLiteral("пункт %1").arg(i));
    return items;
}

// Each key moves the current item as a list does, and the item a screen reader finds focused
// follows it.
TEST_F(SpokenItems, TheKeysWalkTheItems) {
    const struct {
        const char* Name;
        std::vector<Qt::Key> Keys;
        std::vector<int> Current; // after each key
    } cases[] = {
        {"Down chooses the first item", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, {0, 1, 2}},
        {"Up chooses the first item too", {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up}, {0, 1, 0}},
        {"Right and Left as Down and Up", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}, {0, 1, 0}},
        {"the ends hold", {Qt::Key_End, Qt::Key_Down, Qt::Key_Home, Qt::Key_Up}, {11, 11, 0, 0}},
        {"a page is ten items",
         {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp},
         {0, 10, 11, 1, 0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        QWidget window;
        auto* list = new TSpokenList(&window);
        list->SetItems(Numbered(12));
        Focus(window, *list);
        EXPECT_EQ(Focused(*list), QString());
        for (std::size_t i = 0; i < row.Keys.size(); ++i) {
            QTest::keyClick(list, row.Keys[i]);
            EXPECT_EQ(list->Current(), row.Current[i]) << "key " << i;
            EXPECT_EQ(Focused(*list), QStringLiteral("пункт %1").arg(row.Current[i] + 1));
        }
    }
}

// Keys with Ctrl, Alt or Shift belong to the window (its shortcuts), not to the walk; a list
// without the keyboard has no focused item.
TEST_F(SpokenItems, OtherKeysAndAnUnfocusedListLeaveTheWalkAlone) {
    QWidget window;
    auto* list = new TSpokenList(&window);
    list->SetItems(Numbered(3));
    Focus(window, *list);
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_A);
    EXPECT_EQ(list->Current(), -1);

    QTest::keyClick(list, Qt::Key_Down);
    list->clearFocus();
    EXPECT_EQ(list->Current(), 0);
    EXPECT_EQ(Focused(*list), QString());
}

// A screen reader finds a list named as the widget with one child per item, each read by its
// sentence; the current one is focused and selected while the list has the keyboard.
TEST_F(SpokenItems, AScreenReaderReadsTheListItemByItem) {
    QWidget window;
    auto* list = new TSpokenList(&window);
    list->setGeometry(10, 20, 200, 100);
    list->setAccessibleName(QStringLiteral("Биоритмы: Клён"));
    list->setAccessibleDescription(QStringLiteral("Критические моменты"));
    list->SetItems({QStringLiteral("первый"), QStringLiteral("второй"), QStringLiteral("третий")});
    Focus(window, *list);

    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::List);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Биоритмы: Клён"));
    EXPECT_EQ(reader->text(QAccessible::Description), QStringLiteral("Критические моменты"));
    EXPECT_TRUE(reader->state().focused);
    EXPECT_EQ(reader->tableInterface(), nullptr);
    ASSERT_EQ(reader->childCount(), 3);
    EXPECT_EQ(reader->child(3), nullptr);
    EXPECT_EQ(reader->focusChild(), nullptr);

    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    const char* names[] = {"первый", "второй", "третий"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* item = reader->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item, reader->child(i)) << "the same item is the same object";
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), names[i]);
        EXPECT_EQ(item->parent(), reader);
        EXPECT_EQ(reader->indexOfChild(item), i);
        EXPECT_EQ(item->state().focused, i == 1);
        EXPECT_EQ(item->state().selected, i == 1);
        EXPECT_TRUE(item->state().focusable);
        EXPECT_FALSE(item->state().offscreen);
        EXPECT_EQ(item->rect(), QRect(list->mapToGlobal(QPoint(0, 0)), QSize(200, 100)));
    }
    EXPECT_EQ(reader->focusChild(), reader->child(1));
    EXPECT_EQ(
        reader->childAt(list->mapToGlobal(QPoint(5, 5)).x(), list->mapToGlobal(QPoint(5, 5)).y()),
        reader->child(0));
    // The focus event Qt sends names the item itself, as a screen reader reads it.
    QAccessibleEvent moved(list, QAccessible::Focus);
    moved.setChild(list->Current());
    EXPECT_EQ(moved.accessibleInterface()->text(QAccessible::Name), QStringLiteral("второй"));

    list->clearFocus();
    EXPECT_FALSE(reader->child(1)->state().focused);
    EXPECT_EQ(reader->focusChild(), nullptr);
}

// New items start with none current, and the old items are gone from the screen reader's view.
TEST_F(SpokenItems, NewItemsReplaceTheOldOnesWhole) {
    QWidget window;
    auto* list = new TSpokenList(&window);
    list->SetItems(Numbered(5));
    Focus(window, *list);
    QTest::keyClick(list, Qt::Key_End);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
    const QAccessible::Id old = QAccessible::uniqueId(reader->child(4));

    list->SetItems({QStringLiteral("один")});
    EXPECT_EQ(list->Current(), -1);
    EXPECT_EQ(QAccessible::accessibleInterface(old), nullptr);
    ASSERT_EQ(reader->childCount(), 1);
    EXPECT_EQ(reader->child(0)->text(QAccessible::Name), QStringLiteral("один"));
    EXPECT_EQ(Focused(*list), QString());
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->Current(), 0);

    list->SetItems({});
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->Current(), -1);
    EXPECT_EQ(reader->childCount(), 0);
}

// The picture under the list shows through unchanged, but for a frame of two pixels along the
// list's edges in the palette's highlight while the keys are seen to be on the list: reached by
// Tab or Backtab, or walked by its keys; focus that the program gives draws no frame, and another
// window that takes the keys for a while leaves the frame as it was. The mouse goes through.
TEST_F(SpokenItems, ThePictureShowsThroughWithAFrameWhileTheKeysAreSeenOnTheList) {
    class TPicture : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.fillRect(rect(), QColor(200, 30, 40));
            painter.fillRect(QRect(30, 30, 50, 20), QColor(10, 120, 10));
        }
    } picture;
    const QColor highlight(0, 0, 255);
    auto* list = new TSpokenList(&picture);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Highlight, highlight);
    list->setPalette(palette);
    list->setGeometry(0, 0, 300, 200);
    list->SetItems(Numbered(3));
    Focus(picture, *list);
    list->hide();
    const QImage alone = picture.grab().toImage();
    list->show();
    ASSERT_EQ(alone.pixelColor(5, 5), QColor(200, 30, 40));
    ASSERT_EQ(alone.pixelColor(0, 0), QColor(200, 30, 40));

    // The picture, with the border two pixels deep in the highlight and nothing else changed.
    const auto framed = [&](const QImage& image) {
        if (image.size() != alone.size())
            return false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool border = x < 2 || y < 2 || x >= 298 || y >= 198;
                if (image.pixelColor(x, y) != (border ? highlight : alone.pixelColor(x, y)))
                    return false;
            }
        }
        return true;
    };
    const auto shown = [&] { return picture.grab().toImage(); };

    list->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(shown(), alone) << "focus given by the program";
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(framed(shown())) << "walked by the keys";
    list->clearFocus();
    EXPECT_EQ(shown(), alone) << "unfocused";
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason}) {
        list->setFocus(reason);
        EXPECT_TRUE(framed(shown())) << "reached by Tab or Backtab, reason " << int(reason);
        list->clearFocus();
    }
    list->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(list, Qt::Key_A);
    EXPECT_EQ(shown(), alone) << "a key the list does not take";

    list->clearFocus();
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(framed(shown()));
    QWidget other;
    other.resize(100, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(shown(), alone) << "another window has the keys";
    QApplication::setActiveWindow(&picture);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picture));
    ASSERT_TRUE(list->hasFocus());
    EXPECT_TRUE(framed(shown())) << "the keys back from another window";

    EXPECT_EQ(picture.childAt(40, 40), nullptr);
}

// Items given places stand there for a screen reader (a magnifier goes there, a mouse review
// finds them there), and the current one is framed around its place for the eye, two pixels
// deep in the highlight; new items have no place until they are given one.
TEST_F(SpokenItems, AnItemWithAPlaceStandsThereAndIsFramedThereWhileCurrent) {
    QWidget picture;
    QPalette palette = picture.palette();
    palette.setColor(QPalette::Window, QColor(200, 30, 40));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    picture.setPalette(palette);
    picture.setAutoFillBackground(true);
    auto* list = new TSpokenList(&picture);
    list->setGeometry(0, 0, 300, 200);
    list->SetItems(Numbered(3));
    const std::vector<QRect> places{QRect(20, 20, 10, 30), QRect(100, 50, 20, 30),
                                    QRect(200, 150, 20, 30)};
    list->SetPlaces(places);
    Focus(picture, *list);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(list);
    for (int i = 0; i < 3; ++i) {
        const QRect& place = places[static_cast<std::size_t>(i)];
        EXPECT_EQ(reader->child(i)->rect(),
                  QRect(list->mapToGlobal(place.topLeft()), place.size()));
        const QPoint inside = list->mapToGlobal(place.center());
        ASSERT_NE(reader->childAt(inside.x(), inside.y()), nullptr);
        EXPECT_EQ(reader->childAt(inside.x(), inside.y())->text(QAccessible::Name),
                  QStringLiteral("пункт %1").arg(i + 1));
    }
    const QPoint between = list->mapToGlobal(QPoint(60, 120));
    EXPECT_EQ(reader->childAt(between.x(), between.y()), nullptr);

    // Pixel by pixel: the list's edge frame and the ring around the current place blue, the
    // rest the picture's red.
    const auto framedAround = [&](const QImage& image, const QRect& place) {
        const QRect ring = place.adjusted(-2, -2, 2, 2);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool blue = x < 2 || y < 2 || x >= 298 || y >= 198 ||
                                  (ring.contains(x, y) && !place.contains(x, y));
                if (image.pixelColor(x, y) != (blue ? QColor(0, 0, 255) : QColor(200, 30, 40)))
                    return false;
            }
        }
        return true;
    };
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(framedAround(picture.grab().toImage(), places[0]));
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_TRUE(framedAround(picture.grab().toImage(), places[2]));

    list->SetItems(Numbered(2));
    EXPECT_EQ(reader->child(0)->rect(), QRect(list->mapToGlobal(QPoint(0, 0)), list->size()));
}

// The rows of a model: the first with its sentence for a screen reader, the others without.
struct TRows {
    QStandardItemModel Model{3, 4};
    TRows() {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column)
                Model.setItem(row, column,
                              new QStandardItem(QStringLiteral("%1.%2").arg(row).arg(column)));
        }
        Model.item(0, 0)->setData(QStringLiteral("первая строка одной фразой"),
                                  Qt::AccessibleTextRole);
    }
};

// A screen reader finds a table of one column, a cell per row holding the row's sentence, or
// the row's texts joined where the model gives none.
TEST_F(SpokenItems, ATableRowIsOneCellWithTheRowsSentence) {
    TRows rows;
    TSentenceTableView view(nullptr);
    view.setModel(&rows.Model);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Table);
    QAccessibleTableInterface* table = reader->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 1);
    EXPECT_EQ(reader->childCount(), 3);
    EXPECT_EQ(table->cellAt(0, 1), nullptr);
    const char* sentences[] = {"первая строка одной фразой", "1.0, 1.1, 1.2, 1.3",
                               "2.0, 2.1, 2.2, 2.3"};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        QAccessibleInterface* cell = table->cellAt(row, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell, reader->child(row));
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name).toStdString(), sentences[row]);
        ASSERT_NE(cell->tableCellInterface(), nullptr);
        EXPECT_EQ(cell->tableCellInterface()->rowIndex(), row);
        EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 0);
        EXPECT_EQ(cell->tableCellInterface()->table(), reader);
        EXPECT_EQ(reader->indexOfChild(cell), row);
    }

    // The cells read the rows as they are now; a cell past the last row is gone.
    rows.Model.removeRow(0);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("1.0, 1.1, 1.2, 1.3"));
    EXPECT_EQ(table->cellAt(2, 0), nullptr);
}

// The row the keyboard moves to is the focused cell, whichever column the keyboard is in, and
// the one selected.
TEST_F(SpokenItems, TheCurrentRowIsTheFocusedCell) {
    TRows rows;
    QWidget window;
    auto* view = new TSentenceTableView(&window);
    view->setModel(&rows.Model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->resize(300, 200);
    Focus(window, *view);
    view->setCurrentIndex(rows.Model.index(2, 3));
    QTest::keyClick(view, Qt::Key_Up);
    ASSERT_EQ(view->currentIndex().row(), 1);
    EXPECT_EQ(Focused(*view), QStringLiteral("1.0, 1.1, 1.2, 1.3"));
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface* cell = reader->child(1);
    EXPECT_TRUE(cell->state().focused);
    EXPECT_TRUE(cell->state().selected);
    EXPECT_FALSE(cell->state().offscreen);
    EXPECT_EQ(reader->tableInterface()->selectedRows(), QList<int>{1});
    EXPECT_EQ(
        cell->rect().top(),
        view->viewport()->mapToGlobal(view->visualRect(rows.Model.index(1, 0)).topLeft()).y());
}

} // namespace
} // namespace kvarelon
