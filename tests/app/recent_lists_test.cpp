#include "app/file_commands.h"
#include "app/main_window.h"
#include "app/recent_lists.h"
#include "app/settings_store.h"
#include "dialogs/dialogs.h"
#include "support/app_window.h"
#include "support/qt_print.h"
#include "support/test_folder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>

namespace kvarelon {
namespace {

QString Child(const QTemporaryDir& folder, const char* name) {
    return folder.filePath(QString::fromUtf8(name));
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Sets an environment variable for the life of the object; never the user's own settings.
class TEnvironment {
public:
    TEnvironment(const char* name, const std::optional<QString>& value)
        : name_(name),
          old_(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                               : std::nullopt) {
        if (value)
            qputenv(name, value->toUtf8());
        else
            qunsetenv(name);
    }
    ~TEnvironment() {
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

TEST(RecentLists, NewestFirstEachOnceAtMostTen) {
    TMemorySettings store;
    TRecentLists recent(store);
    EXPECT_EQ(recent.Files(), QStringList());
    recent.Note(QStringLiteral("/a/one.brm"));
    recent.Note(QStringLiteral("/b/two.brm"));
    // The same file by another spelling counts once, and comes first again.
    recent.Note(QStringLiteral("/b/../a/./one.brm"));
    EXPECT_EQ(recent.Files(), (QStringList{"/a/one.brm", "/b/two.brm"}));
    // A relative name is the file in the working folder.
    recent.Note(QStringLiteral("three.brm"));
    EXPECT_EQ(recent.Files().front(), QDir::current().filePath(QStringLiteral("three.brm")));

    for (int i = 1; i <= 12; ++i)
        recent.Note(QStringLiteral("/lists/%1.brm").arg(i));
    QStringList newest;
    for (int i = 12; i >= 3; --i)
        newest << QStringLiteral("/lists/%1.brm").arg(i);
    EXPECT_EQ(recent.Files(), newest);
}

TEST(RecentLists, AStoreEditedByHandIsTidied) {
    TMemorySettings store;
    QStringList kept{"", "relative.brm", "/x/a.brm", "/x//a.brm", "/x/b.brm"};
    for (int i = 0; i < 20; ++i)
        kept << QStringLiteral("/y/%1.brm").arg(i);
    store.WriteList(QStringLiteral("RecentLists"), kept);
    const QStringList files = TRecentLists(store).Files();
    ASSERT_EQ(files.size(), TRecentLists::Limit);
    EXPECT_EQ(files.mid(0, 3), (QStringList{"/x/a.brm", "/x/b.brm", "/y/0.brm"}));
}

TEST(SettingsFolder, IsTheConfigHomesOrHomesDotConfig) {
    QTemporaryDir home;
    const TEnvironment homeVariable("HOME", home.path());
    {
        const TEnvironment config("XDG_CONFIG_HOME", QStringLiteral("/somewhere/config"));
        EXPECT_EQ(SettingsFolder(), QStringLiteral("/somewhere/config/kvarelon"));
    }
    for (const std::optional<QString>& value :
         {std::optional<QString>(), std::optional<QString>(QString()),
          std::optional<QString>(QStringLiteral("relative/config"))}) {
        const TEnvironment config("XDG_CONFIG_HOME", value);
        EXPECT_EQ(SettingsFolder(), home.path() + QStringLiteral("/.config/kvarelon"));
    }
}

TEST(FileSettings, ListsComeBackAsWrittenAndAnotherRunsChangesCount) {
    QTemporaryDir config;
    const QString folder = Child(config, "kvarelon");
    const QStringList texts{"/дом/Списки/семья.brm", "/a, b/\"c\"=d;e#f.brm", "/back\\slash.brm",
                            "/  spaces  .brm", "/new\nline.brm"};
    {
        TFileSettings store(folder);
        EXPECT_EQ(store.FilePath(), folder + QStringLiteral("/kvarelon.conf"));
        EXPECT_EQ(store.ReadList(QStringLiteral("RecentLists")), QStringList());
        store.WriteList(QStringLiteral("RecentLists"), texts);
        EXPECT_TRUE(store.UsesFile());
    }
    TFileSettings first(folder);
    EXPECT_EQ(first.ReadList(QStringLiteral("RecentLists")), texts);
    TFileSettings second(folder);
    second.WriteList(QStringLiteral("RecentLists"), {QStringLiteral("/only.brm")});
    EXPECT_EQ(first.ReadList(QStringLiteral("RecentLists")), QStringList{"/only.brm"});
    // Shorter than before: nothing of the longer list stays.
    EXPECT_EQ(QSettings(first.FilePath(), QSettings::IniFormat).allKeys(),
              (QStringList{"RecentLists/1/text", "RecentLists/size"}));
}

// A settings file that is damaged, or is no file at all, is read as no settings, is never
// written over, and the run keeps its lists for itself; so does a run whose folder cannot be
// made.
TEST(FileSettings, ADamagedOrUnwritableFileChangesNothingAndTheRunGoesOn) {
    QTemporaryDir config;
    const QStringList mine{"/mine.brm"};
    const struct {
        const char* Name;
        std::function<QString(const QString& folder)> Make; // returns what must stay as it is
    } cases[] = {
        {"binary bytes, a picture's",
         [](const QString& folder) {
             QDir().mkpath(folder);
             return WriteFile(folder + QStringLiteral("/kvarelon.conf"),
                              QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
         }},
        {"a group's name cut short",
         [](const QString& folder) {
             QDir().mkpath(folder);
             return WriteFile(folder + QStringLiteral("/kvarelon.conf"),
                              "[RecentLists\n1\\text=\"/a.brm\nsize=1\n");
         }},
        {"a file larger than any settings",
         [](const QString& folder) {
             QDir().mkpath(folder);
             return WriteFile(folder + QStringLiteral("/kvarelon.conf"),
                              "[RecentLists]\nsize=0\n" +
                                  QByteArray(TFileSettings::LargestFile, '#'));
         }},
        {"a folder in its place",
         [](const QString& folder) {
             QDir().mkpath(folder + QStringLiteral("/kvarelon.conf"));
             return QString();
         }},
        {"a pipe in its place",
         [](const QString& folder) {
             QDir().mkpath(folder);
             const QString path = folder + QStringLiteral("/kvarelon.conf");
             EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return QString();
         }},
        {"a folder that cannot be made",
         [](const QString& folder) {
             // A plain file stands where the folder's parent would be: not even root makes it.
             WriteFile(QFileInfo(folder).path(), "a file");
             return QFileInfo(folder).path();
         }},
    };
    int number = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        const QString folder = config.filePath(QStringLiteral("case%1/kvarelon").arg(++number));
        const QString kept = row.Make(folder);
        const QByteArray before = kept.isEmpty() ? QByteArray() : ReadWholeFile(kept);
        TFileSettings store(folder);
        EXPECT_EQ(store.ReadList(QStringLiteral("RecentLists")), QStringList());
        store.WriteList(QStringLiteral("RecentLists"), mine);
        EXPECT_EQ(store.ReadList(QStringLiteral("RecentLists")), mine);
        EXPECT_FALSE(store.UsesFile());
        if (!kept.isEmpty()) {
            EXPECT_EQ(ReadWholeFile(kept), before);
        }
    }
}

// "Недавние списки" in the window: the files opened and saved, newest first, numbered; a file
// that is gone cannot be chosen; choosing one opens it as "Открыть" does, the question about
// a changed list first.
class RecentListsMenu : public ::testing::Test {
protected:
    RecentListsMenu() { app.window.AttachSettings(store); }

    QString List(const char* name, const char* entry) {
        return WriteFile(Child(folder, name), QByteArray(entry) + "\r\n");
    }
    // The items as the menu shows them when "Файл" opens.
    std::vector<QAction*> Items() {
        auto* file = app.window.findChild<QMenu*>(QStringLiteral("fileMenu"));
        emit file->aboutToShow();
        auto* recent = app.window.findChild<QMenu*>(QStringLiteral("recentListsMenu"));
        const QList<QAction*> actions = recent->actions();
        return {actions.begin(), actions.end()};
    }
    QStringList Texts() {
        QStringList texts;
        for (const QAction* item : Items())
            texts << item->text();
        return texts;
    }
    QString Numbered(int number, const QString& path) const {
        return (number < 10 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("1&0 ")) +
               QDir::toNativeSeparators(path);
    }

    QTemporaryDir folder;
    TMemorySettings store;
    TAppWindow app;
};

TEST_F(RecentListsMenu, ListsTheFilesOpenedAndSavedAndOpensTheOneChosen) {
    const auto* title = app.window.findChild<QAction*>(QStringLiteral("recentLists"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(Items().empty());
    EXPECT_FALSE(title->isEnabled());

    const QString one = List("one.brm", "05.03.1980\xe3, 10\xf7. A");
    const QString two = List("two.brm", "01.01.1990\xe3, 08\xf7. B");
    app.Open(one);
    app.Open(two);
    const QString three = Child(folder, "three & more.brm");
    app.AddThroughTheDialog("07", "C");
    app.toolkit.FileAnswers.push_back(three);
    app.Trigger("SaveFileAs");
    EXPECT_EQ(Texts(), (QStringList{Numbered(1, three).replace(QStringLiteral(" & "),
                                                               QStringLiteral(" && ")),
                                    Numbered(2, two), Numbered(3, one)}));
    EXPECT_TRUE(title->isEnabled());

    Items()[2]->trigger();
    EXPECT_EQ(app.list.FileName(), one);
    EXPECT_EQ(app.list.Count(), 1);
    EXPECT_EQ(store.ReadList(QStringLiteral("RecentLists")), (QStringList{one, three, two}));

    // A file that has gone stays in the list but cannot be chosen.
    ASSERT_TRUE(QFile::remove(two));
    const std::vector<QAction*> items = Items();
    ASSERT_EQ(items.size(), 3U);
    EXPECT_TRUE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isEnabled());
    EXPECT_FALSE(items[2]->isEnabled());
}

TEST_F(RecentListsMenu, TheTenthIsNumberedTenAndTheEleventhPushesTheOldestOut) {
    for (int i = 1; i <= 11; ++i)
        app.Open(WriteFile(folder.filePath(QStringLiteral("%1.brm").arg(i)), QByteArray()));
    const QStringList texts = Texts();
    ASSERT_EQ(texts.size(), 10);
    EXPECT_EQ(texts.front(), Numbered(1, folder.filePath(QStringLiteral("11.brm"))));
    EXPECT_EQ(texts.back(), Numbered(10, folder.filePath(QStringLiteral("2.brm"))));
}

TEST_F(RecentListsMenu, AChangedListIsAskedAboutFirst) {
    const QString one = List("one.brm", "05.03.1980\xe3, 10\xf7. A");
    const QString two = List("two.brm", "01.01.1990\xe3, 08\xf7. B");
    app.Open(one);
    app.Open(two);
    app.AddThroughTheDialog("07", "C");
    // "Отмена": nothing opened, the list as it was.
    app.AnswerPrompt(TSaveAnswer::Cancel);
    Items()[1]->trigger();
    EXPECT_EQ(app.list.FileName(), two);
    EXPECT_EQ(app.list.Count(), 2);
    // "Нет": the file chosen is opened, the change given up.
    app.AnswerPrompt(TSaveAnswer::Discard);
    Items()[1]->trigger();
    EXPECT_EQ(app.list.FileName(), one);
    EXPECT_EQ(app.list.Count(), 1);
    EXPECT_EQ(ReadWholeFile(two), QByteArray("01.01.1990\xe3, 08\xf7. B\r\n"));
    // A file removed after the menu was shown: the message of a file given to the program.
    const std::vector<QAction*> items = Items();
    ASSERT_TRUE(QFile::remove(two));
    items[1]->trigger();
    EXPECT_EQ(app.toolkit.Messages.size(), 1U);
    EXPECT_EQ(app.list.FileName(), one);
}

// The recent lists are the only setting kept: the look, the sizes and the files changed in a
// run leave nothing else in the settings file.
TEST(StoredSettings, TheRecentListsAreAllThatIsKept) {
    QTemporaryDir config;
    const QString folder = Child(config, "kvarelon");
    TFileSettings store(folder);
    TAppWindow app;
    app.window.AttachSettings(store);
    const QString list = WriteFile(Child(config, "a.brm"), QByteArray());
    app.Open(list);
    app.Trigger("darkPalette");
    app.Trigger("cells30x45");
    app.Trigger("sizeToWindow");
    app.AddThroughTheDialog("07", "C");
    app.Trigger("SaveFile");
    ASSERT_TRUE(store.UsesFile());
    const QSettings written(store.FilePath(), QSettings::IniFormat);
    EXPECT_EQ(written.allKeys(), (QStringList{"RecentLists/1/text", "RecentLists/size"}));
    EXPECT_EQ(written.value(QStringLiteral("RecentLists/1/text")).toString(), list);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"kvarelon.conf"});
}

} // namespace
} // namespace kvarelon
