#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

namespace kvarelon {

// What went wrong with a file, as far as the program tells the user apart.
enum class TFileError : std::uint8_t {
    None,
    NoSuchFile,       // reading a file that does not exist
    NoSuchFolder,     // the folder that should hold the file does not exist
    IsFolder,         // a folder stands where a file is expected
    NotRegularFile,   // a device, a pipe or a socket stands there
    NoFilePermission, // the file itself may not be read or written
    NoFolderPermission,
    DiskFull,
    ReadOnlyDisk,
    NameTooLong,
    SymlinkLoop,      // symbolic links that lead round in a circle, or too many of them
    QuotaExceeded,    // the user's disk quota is used up
    TooManyOpenFiles, // the program or the system has no file handle left
    OutOfMemory,
    FileTooLarge, // larger than the file system or the program can take
    FileBusy,     // held by the system or another program
    InputOutput,  // anything else the system reported
};

enum class TFileAccess : std::uint8_t { Read, Write };

struct TFileFailure {
    TFileError Error = TFileError::None;
    QString Reason; // in Russian, to follow the file's name in a message; empty when all went well

    bool Ok() const { return Error == TFileError::None; }
};

// Tells why reading or writing path failed. systemError is errno taken right after the call
// that failed, 0 when unknown; what stands at the path decides where errno says too little.
TFileFailure DiagnoseFileFailure(const QString& path, TFileAccess access, int systemError);

// The error a system error number stands for by itself, whatever is at the path: a full disk,
// a loop of links, no file handle or memory left and the like; InputOutput for the rest.
TFileError FileErrorOfSystemError(int systemError);

// The Russian phrase for an error; path names the file, whose folder some phrases name.
QString FileErrorReason(TFileError error, const QString& path);

// Writes bytes to path, replacing the file there. The bytes go to a temporary file beside the
// target, which takes the target's name only when every byte has reached the disk, so a
// failure (a full disk too) leaves an existing file byte for byte as it was. Anything at the
// path that is not a regular file (a folder, a device, also through a symbolic link) is
// refused and left alone. A symbolic link to a regular file is written through: the file it
// names is replaced and the link stays.
TFileFailure WriteWholeFile(const QString& path, const QByteArray& bytes);

// The same for a file written piece by piece: write gets the temporary file and returns false
// when a write to it failed. Nothing of the file needs to be in memory at once.
TFileFailure WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& write);

} // namespace kvarelon
