/*
 * Tells runs on one display apart and staggers their windows. TInstanceSlot takes the lowest free
 * numbered lock file and holds it for its own lifetime; CascadePlacement turns a slot number into
 * an offset from the first window's place.
 */
#include "app/instances.h"

#include <QDir>
#include <QLockFile>

#include <algorithm>

namespace kvarelon {

TWindowPlacement CascadePlacement(TWindowPlacement first, QSize screen, int slot) {
    const int roomRight = screen.width() - (first.Left + first.Width);
    const int roomDown = screen.height() - (first.Top + first.Height);
    // With 1020 pixels free to the right and 380 below, 380 / 24 gives 15 steps, so slot 16 wraps
    // to step 0. Negative room counts as no steps.
    const int steps = std::max(0, std::min(roomRight, roomDown) / CascadeStep);
    const int step = std::max(0, slot) % (steps + 1);
    first.Left += step * CascadeStep;
    first.Top += step * CascadeStep;
    return first;
}

namespace {

// A display name as part of a file name: ":0.0" becomes "_0.0".
QString FileNamePart(const QString& display) {
    QString part = display.isEmpty() ? QStringLiteral("default") : display;
    for (QChar& c : part) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '.' && c != '-')
            c = '_';
    }
    return part;
}

} // namespace

TInstanceSlot::TInstanceSlot(const QString& folder, const QString& display) {
    if (!QDir().mkpath(folder))
        return;
    const QString prefix =
        QDir(folder).filePath(QStringLiteral("window-%1-").arg(FileNamePart(display)));
    for (int number = 0; number < MaxSlots; ++number) {
        auto lock = std::make_unique<QLockFile>(prefix + QString::number(number) + ".lock");
        // A lock is stale only when its process has gone, however long a run lasts.
        lock->setStaleLockTime(0);
        // A timeout of 0 means no waiting: a lock held elsewhere moves the search to the next
        // number. If all are taken, number_ stays 0.
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            number_ = number;
            return;
        }
    }
}

TInstanceSlot::~TInstanceSlot() = default;

} // namespace kvarelon
