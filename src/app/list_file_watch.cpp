#include "app/list_file_watch.h"

#include "list/birth_list_document.h"
#include "toolkit/toolkit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace kvarelon {

namespace {

// The hash of the file's bytes; empty when there is no file to read.
QByteArray VersionOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

TListFileWatch::TListFileWatch(QWidget& window, TBirthListDocument& list, TToolkit& toolkit)
    : QObject(&window), window_(window), list_(list), toolkit_(toolkit), watcher_(this) {
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Notice(true); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Notice(false); });
    connect(&list_, &TBirthListDocument::FileNameChanged, this, &TListFileWatch::Rearm);
    window_.installEventFilter(this);
}

void TListFileWatch::Rearm() {
    told_.reset();
    pending_ = false;
    const QStringList watched = watcher_.files() + watcher_.directories();
    if (!watched.isEmpty())
        watcher_.removePaths(watched);
    const QString path = list_.FileName();
    if (path.isEmpty())
        return;
    watcher_.addPath(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path))
        watcher_.addPath(path);
}

void TListFileWatch::Notice(bool fileWritten) {
    fileWritten_ = fileWritten_ || fileWritten;
    if (lookQueued_)
        return;
    lookQueued_ = true;
    QTimer::singleShot(0, this, &TListFileWatch::Check);
}

void TListFileWatch::Check() {
    lookQueued_ = false;
    // A notice of the file itself says it was written: its bytes are compared even when its
    // size, times and identity are as the list stamped them, since a write within the same
    // tick of the file system's clock as the list's own save leaves them so. A notice of the
    // folder alone says that a name changed there, which a new file under the list's name
    // shows in its identity.
    const bool written = std::exchange(fileWritten_, false);
    const QString path = list_.FileName();
    if (path.isEmpty())
        return;
    // A file renamed over the old one, or made again after it was removed, is watched anew.
    if (!watcher_.files().contains(path) && QFileInfo::exists(path))
        watcher_.addPath(path);
    if (!list_.FileChangedOnDisk(written)) {
        // Our own save, or the file back as the list knows it.
        told_.reset();
        pending_ = false;
        return;
    }
    if (told_ && *told_ == VersionOf(path))
        return;
    pending_ = true;
    if (window_.isActiveWindow())
        Announce();
}

void TListFileWatch::Announce() {
    if (showing_ || !pending_)
        return;
    const QString path = list_.FileName();
    pending_ = false;
    told_ = VersionOf(path);
    const bool removed = !QFileInfo::exists(path);
    const QString what = removed ? QStringLiteral("удалён") : QStringLiteral("изменён");
    showing_ = true;
    toolkit_.ShowMessage(
        &window_,
        QStringLiteral("Файл дат рождения\r%1\r%2 другой программой.\r"
                       "Список в окне остался прежним; перед сохранением будет задан вопрос, "
                       "записать ли его поверх.")
            .arg(QDir::toNativeSeparators(path), what));
    showing_ = false;
}

bool TListFileWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::WindowActivate && pending_) {
        // What changed while another window was in front is told once the window is back.
        if (list_.FileChangedOnDisk())
            Announce();
        else
            pending_ = false;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kvarelon
