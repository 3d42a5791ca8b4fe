#include "list/recovery_copy.h"

#include "platform/file_errors.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>

namespace kvarelon {
namespace {

const QString CopySuffix = QStringLiteral(".brm");
const QString SideSuffix = QStringLiteral(".path");

QString SidePath(const QString& copyPath) {
    return copyPath.chopped(CopySuffix.size()) + SideSuffix;
}

// The lock a run holds on its copy. Only a live process keeps it: the lock of a run that was
// killed is stale and taken over, however recent.
std::unique_ptr<QLockFile> CopyLock(const QString& copyPath) {
    auto lock =
        std::make_unique<QLockFile>(copyPath.chopped(CopySuffix.size()) + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

QString RecoveryFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/kvarelon");
}

TRecoveryCopy::TRecoveryCopy(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)),
      // A process id comes back after a restart and a clock may stand still: a random part
      // keeps the names of two runs apart.
      ownNewName_(QStringLiteral("new-%1-%2-%3")
                      .arg(QCoreApplication::applicationPid())
                      .arg(QDateTime::currentMSecsSinceEpoch())
                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))) {
    timer_.setSingleShot(true);
    timer_.setInterval(DelayMs);
    connect(&timer_, &QTimer::timeout, this, [this] { WriteNow(); });
}

TRecoveryCopy::~TRecoveryCopy() = default;

QString TRecoveryCopy::CopyPath(const QString& listPath) const {
    if (listPath.isEmpty())
        return folder_ + QLatin1Char('/') + ownNewName_ + CopySuffix;
    const QByteArray hash = QCryptographicHash::hash(
        QFileInfo(listPath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    return folder_ + QLatin1Char('/') + QString::fromLatin1(hash.toHex().left(32)) + CopySuffix;
}

void TRecoveryCopy::ListChanged(const QString& listPath, const QByteArray& bytes) {
    // A copy of the list under its former name is no longer what the user has.
    if (!written_.isEmpty() && written_ != CopyPath(listPath))
        Remove();
    listPath_ = listPath;
    bytes_ = bytes;
    pending_ = true;
    timer_.start();
}

void TRecoveryCopy::ListSavedOrDiscarded() {
    timer_.stop();
    pending_ = false;
    bytes_.clear();
    Remove();
}

bool TRecoveryCopy::WriteNow() {
    timer_.stop();
    if (!pending_)
        return true;
    if (!QDir().mkpath(folder_))
        return false;
    QFile::setPermissions(folder_,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString copy = CopyPath(listPath_);
    if (lockedCopy_ != copy) {
        lockedCopy_ = copy;
        lock_ = CopyLock(copy);
        // Another run with the same list keeps its copy too; the last one written stays.
        lock_->tryLock(0);
    }
    const QByteArray side =
        listPath_.isEmpty() ? QByteArray() : QFileInfo(listPath_).absoluteFilePath().toUtf8();
    // The side file first: a copy is never on disk without the name of its list.
    if (!WriteWholeFile(SidePath(copy), side).Ok() || !WriteWholeFile(copy, bytes_).Ok()) {
        return false;
    }
    written_ = copy;
    pending_ = false;
    return true;
}

void TRecoveryCopy::Remove() {
    if (written_.isEmpty())
        return;
    RemoveRecoveryCopy(written_);
    written_.clear();
    lock_.reset();
    lockedCopy_.clear();
}

void RemoveRecoveryCopy(const QString& copyPath) {
    QFile::remove(copyPath);
    QFile::remove(SidePath(copyPath));
}

std::vector<TFoundCopy> FindRecoveryCopies(const QString& folder) {
    std::vector<TFoundCopy> found;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*") + CopySuffix}, QDir::Files);
    for (const QFileInfo& copy : files) {
        QFile side(SidePath(copy.absoluteFilePath()));
        if (!side.open(QIODevice::ReadOnly))
            continue;
        if (!CopyLock(copy.absoluteFilePath())->tryLock(0))
            continue; // its run is still going
        TFoundCopy entry{copy.absoluteFilePath(), QString::fromUtf8(side.readAll()),
                         copy.lastModified()};
        if (!entry.ListPath.isEmpty()) {
            const QFileInfo list(entry.ListPath);
            if (list.exists() && list.lastModified() >= entry.Written)
                continue;
        }
        found.push_back(std::move(entry));
    }
    std::sort(found.begin(), found.end(),
              [](const TFoundCopy& a, const TFoundCopy& b) { return a.Written < b.Written; });
    return found;
}

} // namespace kvarelon
