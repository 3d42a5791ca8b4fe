#pragma once

#include "list/recovery_files.h"
#include "list/recovery_scan.h"
#include "platform/failure.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QLockFile;

namespace kvarelon {

// A copy of an unsaved list, kept beside the user's files so that a run that ends without
// saving (a signal, a logout, a crash, the power) loses nothing. The copy holds the bytes the
// list file would get if it were saved now. It is written a moment after each change (so a
// burst of changes writes once), atomically and without following links, and removed once the
// list is saved or the change is given up.
//
// Each running program has a copy of its own (see recovery_files.h for the names), held by a
// lock while the program runs, and removes only that one: two programs with the same list
// open keep two copies, and the next run offers both.
class TRecoveryCopy : public QObject {
    Q_OBJECT
public:
    // How long after a change the copy is written.
    static constexpr int DelayMs = 1000;

    explicit TRecoveryCopy(QString folder = RecoveryFolder(), QObject* parent = nullptr);
    ~TRecoveryCopy() override;

    // The list changed and is not saved: bytes are what saving it to listPath (empty for a
    // list without a file) would write; baseSha256, when known, the SHA-256 of the list file
    // as the list last read or wrote it (its stamp), so that the next run can tell whether
    // somebody changed the file since; format, how bytes are written (the side file records
    // it, so that the list taken back is saved the same way). The copy follows within DelayMs.
    void ListChanged(const QString& listPath, const QByteArray& bytes,
                     const QByteArray& baseSha256 = {}, const TListFormat& format = {});
    // The list was saved, or its change given up: this run's copy goes.
    void ListSavedOrDiscarded();
    // Writes the unsaved list at once (before the program ends), also when its copy was
    // written already: whatever happened to that file meanwhile, the copy on disk is the list
    // as it is now. True when the list is saved or the copy was written.
    bool WriteNow();
    // Why the last write failed; Ok when it did not.
    const TFailure& LastFailure() const { return lastFailure_; }

    // This run's copy file of a list (empty path: a list without a file).
    QString CopyPath(const QString& listPath) const;

signals:
    // A copy could not be written, so a crash or a signal now would lose the unsaved change.
    // Emitted at the first failure, and again only after a write has succeeded since; the
    // same line goes to standard error.
    void WriteFailed(const TFailure& failure);

private:
    bool Write();
    bool Lock(const QString& copy);
    void Remove();
    void Report(const TFailure& failure);

    QString folder_;
    QString run_; // this run's part of the copies' names
    QTimer timer_;
    bool unsaved_ = false;
    bool pending_ = false;
    QString listPath_;
    QByteArray bytes_;
    QByteArray baseSha256_;
    TListFormat format_;
    QString written_; // the copy file on disk now, or empty
    // Held while this run has a copy: another run does not offer it, nor remove it.
    std::unique_ptr<QLockFile> lock_;
    QString lockedCopy_;
    TFailure lastFailure_;
    bool failureTold_ = false;
};

} // namespace kvarelon
