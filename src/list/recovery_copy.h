#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class QLockFile;

namespace kvarelon {

// The folder of the recovery copies: $XDG_STATE_HOME/kvarelon, or ~/.local/state/kvarelon
// where that variable is unset or not an absolute path.
QString RecoveryFolder();

// A copy of an unsaved list, kept beside the user's files so that a run that ends without
// saving (a signal, a logout, a crash, the power) loses nothing. The copy holds the bytes the
// list file would get if it were saved now. It is written a moment after each change (so a
// burst of changes writes once), atomically, and removed once the list is saved or the change
// is given up.
//
// A copy is named after the list file it belongs to: "<hash of its absolute path>.brm", with
// "<same>.path" beside it holding that path in UTF-8. A list without a file gets a name of its
// own run ("new-<process id>-<start time>-<random>.brm") and an empty side file.
class TRecoveryCopy : public QObject {
    Q_OBJECT
public:
    // How long after a change the copy is written.
    static constexpr int DelayMs = 1000;

    explicit TRecoveryCopy(QString folder = RecoveryFolder(), QObject* parent = nullptr);
    ~TRecoveryCopy() override;

    // The list changed and is not saved: bytes are what saving it to listPath (empty for a
    // list without a file) would write. The copy follows within DelayMs.
    void ListChanged(const QString& listPath, const QByteArray& bytes);
    // The list was saved, or its change given up: the copy goes.
    void ListSavedOrDiscarded();
    // Writes a pending change at once (before the program ends). True when nothing was
    // pending or the copy was written.
    bool WriteNow();

    // The copy file of a list (empty path: this run's list without a file).
    QString CopyPath(const QString& listPath) const;

private:
    void Remove();

    QString folder_;
    QString ownNewName_;
    QTimer timer_;
    bool pending_ = false;
    QString listPath_;
    QByteArray bytes_;
    QString written_; // the copy file on disk now, or empty
    // Held while written_ is this run's: another run does not offer it, nor remove it.
    std::unique_ptr<QLockFile> lock_;
    QString lockedCopy_;
};

// A recovery copy found at start-up.
struct TFoundCopy {
    QString CopyPath;
    QString ListPath; // empty: the list had no file
    QDateTime Written;
};

// The copies in folder worth offering back: those of lists without a file, and those written
// after their list file was last changed (or whose file is gone), but none that a running
// program still keeps. Oldest first.
std::vector<TFoundCopy> FindRecoveryCopies(const QString& folder = RecoveryFolder());

// Removes a copy and its side file.
void RemoveRecoveryCopy(const QString& copyPath);

} // namespace kvarelon
