/*
 * Drives drag and drop onto the main window with hand-made Qt events and checks what becomes of
 * the birth list. Test data goes from a temporary folder into a QMimeData, through Drop as an
 * enter followed by a drop, and the result is read back from the window's list, title and recorded
 * toolkit calls. A single local list file is opened, other data is refused, and a modified list
 * first goes through the save prompt, whose answer must be set before the drop.
 */
#include "app/file_commands.h"
#include "app/main_window.h"
#include "dialogs/dialogs.h"
#include "support/app_window.h"
#include "support/qt_print.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace kvarelon {
namespace {

// Kept in the single-byte form the list has on disk, so it compares directly with file contents.
const QByteArray Klyon("05.03.1980\xe3, 10\xf7. \xca\xeb\xb8\xed\r\n");

// A file dropped onto the window's chart area, as the window system hands a drop to the widget
// under the pointer: whether the window took the drag, and whether it took the drop.
struct TDropped {
    bool Entered = false;
    bool Dropped = false;
};

// The drop is sent even when the enter was refused, so both results are measured rather than one
// being inferred from the other. The caller keeps ownership of the data.
TDropped Drop(TfmBior& window, QMimeData& data) {
    QWidget* target = window.centralWidget();
    const QPoint where(200, 150);
    TDropped seen;
    QDragEnterEvent enter(where, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                          Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    seen.Entered = enter.isAccepted();
    QDropEvent drop(QPointF(where), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
                    Qt::LeftButton, Qt::NoModifier);
    // Starts as refused, so finding it accepted afterwards means a handler took it.
    drop.setAccepted(false);
    QApplication::sendEvent(target, &drop);
    seen.Dropped = drop.isAccepted();
    // The file is opened once the drop has ended.
    QApplication::processEvents();
    return seen;
}

class ListDrop : public ::testing::Test {
protected:
    ListDrop() { app.window.show(); }

    // The file closes on return, so the bytes are on disk before the caller uses the path. EXPECT
    // is used because a fatal ASSERT cannot stand in a function that returns a value.
    QString Write(const char* name, const QByteArray& bytes = Klyon) const {
        const QString path = folder.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The caller owns the result; the tests put it in a unique_ptr.
    static QMimeData* Files(const QStringList& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }

    // Declared before the app, so the folder is destroyed after the window that has its files
    // open.
    QTemporaryDir folder;
    TAppWindow app;
};

TEST_F(ListDrop, AListFileDroppedIsOpenedAsOpenOpensIt) {
    // The second pass drops onto a window that already has the first, unmodified list open, and
    // its upper-case extension must count as well.
    for (const char* name : {"people.brm", "PEOPLE.BRM"}) {
        SCOPED_TRACE(name);
        const QString path = Write(name);
        std::unique_ptr<QMimeData> data(Files({path}));
        const TDropped seen = Drop(app.window, *data);
        EXPECT_TRUE(seen.Entered);
        EXPECT_TRUE(seen.Dropped);
        EXPECT_EQ(app.list.FileName(), path);
        EXPECT_EQ(app.list.FileBytes(), Klyon);
        // windowTitle() returns the raw text, so Qt's [*] placeholder for the modified mark is
        // still in it.
        EXPECT_EQ(app.window.windowTitle(),
                  QString::fromUtf8(name) + QStringLiteral("[*] — Кварелон"));
        EXPECT_TRUE(app.toolkit.FileDialogsShown.empty());
    }
}

TEST_F(ListDrop, AnythingElseIsRefusedAndChangesNothing) {
    const QString list = Write("people.brm");
    const QString other = Write("notes.txt");
    const QString second = Write("second.brm");
    QDir(folder.path()).mkdir(QStringLiteral("folder.brm"));
    const struct {
        const char* Name;
        std::function<QMimeData*()> Make;
    } cases[] = {
        {"a file of another kind", [&] { return Files({other}); }},
        {"two list files",
         [&] {
             // Either file would be taken alone; it is the count that rules them out.
             return Files({list, second});
         }},
        {"a folder named *.brm",
         [&] { return Files({folder.filePath(QStringLiteral("folder.brm"))}); }},
        {"a list file that is not there",
         [&] { return Files({folder.filePath(QStringLiteral("gone.brm"))}); }},
        {"a web address",
         [] {
             auto* data = new QMimeData;
             // The name ends like a list file, but the URL is not a local one.
             data->setUrls({QUrl(QStringLiteral("https://example.org/people.brm"))});
             return data;
         }},
        {"the path as text",
         [&] {
             auto* data = new QMimeData;
             data->setText(list);
             return data;
         }},
    };
    // One window serves all the rows, which works because a refused drop leaves it without a list.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        std::unique_ptr<QMimeData> data(row.Make());
        const TDropped seen = Drop(app.window, *data);
        EXPECT_FALSE(seen.Entered);
        EXPECT_FALSE(seen.Dropped);
        EXPECT_TRUE(app.list.FileName().isEmpty());
        EXPECT_EQ(app.list.Count(), 0);
        EXPECT_EQ(app.window.windowTitle(), QStringLiteral("Кварелон"));
        EXPECT_TRUE(app.toolkit.Messages.empty());
    }
}

// As with "Открыть", a changed list is asked about first: "Отмена" keeps it and opens nothing,
// "ДА" saves it and then opens the file dropped.
TEST_F(ListDrop, AChangedListIsAskedAboutFirst) {
    const QString first = Write("first.brm");
    const QString dropped = Write("dropped.brm", "01.01.1990\xe3, 08\xf7. A\r\n");
    app.Open(first);
    app.AddThroughTheDialog("07", "Ива");
    std::unique_ptr<QMimeData> data(Files({dropped}));

    app.AnswerPrompt(TSaveAnswer::Cancel);
    // The drop counts as taken even though the answer is Cancel: the question comes with the
    // opening, after the drop has been accepted.
    EXPECT_TRUE(Drop(app.window, *data).Dropped);
    EXPECT_EQ(app.list.FileName(), first);
    EXPECT_TRUE(app.list.Modified());

    app.AnswerPrompt(TSaveAnswer::Save);
    Drop(app.window, *data);
    EXPECT_EQ(app.list.FileName(), dropped);
    EXPECT_FALSE(app.list.Modified());
    QFile saved(first);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The entry added as "07", "Ива" follows the original line, which shows that the old list
    // reached its own file before the dropped one replaced it in the window.
    EXPECT_EQ(saved.readAll(), Klyon + QByteArray("07.06.2000\xe3, 12\xf7. \xc8\xe2\xe0\r\n"));
}

} // namespace
} // namespace kvarelon
