#pragma once

#include "platform/failure.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kvarelon {

// Files the program keeps for itself (the recovery copies and their side files), in a folder of
// its own. Unlike the user's files they are never reached through a symbolic link: what stands
// at their names may have been put there by anyone, and following it would let a link make the
// program write, or hang reading, a file the user never chose.

// The name a fresh file takes while it is written: the target's, ".tmp-" and six random
// letters or digits. A file of that name left by a program that was killed is no one's.
QString TemporaryNameOf(const QString& path);
// Whether name (a file name, no folder) is such a temporary name of some file.
bool IsTemporaryName(const QString& name);

// Writes bytes to a fresh file (TemporaryNameOf(path), created anew, readable by the owner
// only), flushes it to the disk and renames it to path. Whatever stood at path, a symbolic link
// too, is replaced itself: nothing it may lead to is written. On a failure the fresh file goes
// and path stays as it was.
TFailure WriteOwnFile(const QString& path, const QByteArray& bytes);

// Reads the file at path when it is a regular file itself (not a symbolic link, a pipe or a
// device: nothing that could wait or never end) of at most maxSize bytes. Nothing, with the
// reason in failure when given, otherwise.
std::optional<QByteArray> ReadOwnFile(const QString& path, qint64 maxSize,
                                      TFailure* failure = nullptr);

} // namespace kvarelon
