#include "app/recent_lists.h"

#include "app/settings_store.h"

#include <QDir>
#include <QFileInfo>

namespace kvarelon {

namespace {

const QString RecentListsKey = QStringLiteral("RecentLists");

QString AbsolutePath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The paths as a menu may show them: absolute, each once, newest first, at most Limit. A
// settings file edited by hand may hold anything.
QStringList Tidied(const QStringList& paths) {
    QStringList tidy;
    for (const QString& path : paths) {
        if (path.isEmpty() || QDir::isRelativePath(path))
            continue;
        const QString absolute = AbsolutePath(path);
        if (!tidy.contains(absolute))
            tidy << absolute;
        if (tidy.size() == TRecentLists::Limit)
            break;
    }
    return tidy;
}

} // namespace

QStringList TRecentLists::Files() const {
    return Tidied(store_->ReadList(RecentListsKey));
}

void TRecentLists::Note(const QString& path) {
    QStringList files = Files();
    const QString absolute = AbsolutePath(path);
    files.removeAll(absolute);
    files.prepend(absolute);
    store_->WriteList(RecentListsKey, Tidied(files));
}

} // namespace kvarelon
