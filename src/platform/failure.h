#pragma once

#include <QString>

#include <cstdint>

namespace kvarelon {

// What went wrong when a file was read or written, a picture encoded or a page printed, as far
// as the program tells the user apart.
enum class TFailureKind : std::uint8_t {
    None,
    // What the system reports about a file.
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
    // What the program itself refuses or cannot make.
    NotAList,        // a file too large to be a list; Detail holds the limit in megabytes
    ListTooLarge,    // a list whose file would be too large to be read again; Detail: the same
    ListEncoding,    // a list file in an encoding the program does not read; Detail: its name
    EmptyPicture,    // a picture without a single pixel
    TooLargeForBmp,  // a bitmap file cannot hold that many bytes
    TooLargeForJpeg, // wider or higher than JPEG allows
    JpegCompression, // libjpeg stopped; Detail holds its message
    PngEncoding,
    PdfNotMade,
    PrinterNotReady, // the printer would not start the page
};

// A failed operation: what failed, on which file, and the words the user reads about it.
struct TFailure {
    TFailureKind Kind = TFailureKind::None;
    QString Path;   // the file concerned; empty when there is none
    QString Detail; // a number or a library's message that some wordings take

    bool Ok() const { return Kind == TFailureKind::None; }
    // The Russian phrase that follows the file's name in a message; empty when all went well.
    QString Reason() const;
};

TFailure Failed(TFailureKind kind, const QString& path = {}, const QString& detail = {});

// The Russian phrase for a kind of failure. Some phrases name the folder of path, some take
// detail.
QString FailureReason(TFailureKind kind, const QString& path = {}, const QString& detail = {});

} // namespace kvarelon
