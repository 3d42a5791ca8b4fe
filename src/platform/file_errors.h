#pragma once

#include "platform/failure.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

namespace kvarelon {

enum class TFileAccess : std::uint8_t { Read, Write };

// Tells why reading or writing path failed. systemError is errno taken right after the call
// that failed, 0 when unknown; what stands at the path decides where errno says too little.
TFailure DiagnoseFileFailure(const QString& path, TFileAccess access, int systemError);

// The failure a system error number stands for by itself, without a look at the path: a full
// disk, a loop of links, no permission, no file handle or memory left and the like;
// InputOutput for the rest. DiagnoseFileFailure trusts it only where the path cannot tell more.
TFailureKind FailureOfSystemError(int systemError);

// Writes bytes to path, replacing the file there. The bytes go to a temporary file beside the
// target, which takes the target's name only when every byte has reached the disk, so a
// failure (a full disk too) leaves an existing file byte for byte as it was. Anything at the
// path that is not a regular file (a folder, a device, also through a symbolic link) is
// refused and left alone. A symbolic link to a regular file is written through: the file it
// names is replaced and the link stays.
TFailure WriteWholeFile(const QString& path, const QByteArray& bytes);

// The same for a file written piece by piece: write gets the temporary file and returns false
// when a write to it failed. Nothing of the file needs to be in memory at once.
TFailure WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write);

} // namespace kvarelon
