#pragma once

#include "list/list_format.h"

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace kvarelon {

// The folder of the recovery copies: $XDG_STATE_HOME/kvarelon, or ~/.local/state/kvarelon
// where that variable is unset or not an absolute path.
QString RecoveryFolder();

// The files of one recovery copy, all named "<stem><suffix>" in the copies' folder:
//   <stem>.brm   the copy: the bytes the list file would get if the list were saved;
//   <stem>.path  its side file: which list it is, and what the copy held when it was written;
//   <stem>.lock  the lock its program holds while it runs.
// The stem is "<hash>-<run>": the hash of the list file's absolute path ("new" for a list
// without a file) and the name of the run that wrote it, so that each running program has a
// copy of its own. Copies of earlier versions are named "<hash>.brm".
inline constexpr char CopySuffix[] = ".brm";
inline constexpr char SideSuffix[] = ".path";
inline constexpr char LockSuffix[] = ".lock";
// A side file is a few lines and a path: anything larger is not one.
inline constexpr qint64 MaxSideFileSize = 64 * 1024;

// The hash part of the stem for a list file ("new" for none): 32 hex digits of the SHA-256 of
// its absolute path.
QString PathHash(const QString& listPath);
// The hash part of a stem.
QString HashOfStem(const QString& stem);

QString StemOfCopy(const QString& copyPath);
QString SidePathOf(const QString& copyPath);
QString LockPathOf(const QString& copyPath);

// The lock a run holds on its copy. Only a live process keeps it: the lock of a run that was
// killed is stale and taken over, however recent.
std::unique_ptr<QLockFile> CopyLock(const QString& copyPath);

// What a side file says.
struct TCopySide {
    TCopySide() = default;
    TCopySide(QString listPath, bool recorded, qsizetype lines, QByteArray sha256,
              QByteArray baseSha256 = {}, TListFormat format = {})
        : ListPath(std::move(listPath)), Recorded(recorded), Lines(lines),
          Sha256(std::move(sha256)), BaseSha256(std::move(baseSha256)), Format(format) {}

    QString ListPath; // empty: the list had no file
    // Known when the side file was written by this version: the lines the copy held and the
    // SHA-256 of its bytes, so that damage to the copy is told.
    bool Recorded = false;
    qsizetype Lines = 0;
    QByteArray Sha256;
    // The list file as the run last read or wrote it (its SHA-256), when the run said: a file
    // that no longer holds it was changed by someone else since.
    QByteArray BaseSha256;
    // How the copy is written, which is how the list is saved: a UTF-8 list restored from its
    // copy is saved in UTF-8 again, also when nothing in its bytes shows it (ASCII alone).
    // Written only when it is not the program's own, which earlier versions' copies are in.
    TListFormat Format;
};
QByteArray SideFileBytes(const TCopySide& side);
// Nothing when the bytes are not a side file.
std::optional<TCopySide> ParseSideFile(const QByteArray& bytes);

} // namespace kvarelon
