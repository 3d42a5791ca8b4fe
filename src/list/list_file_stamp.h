#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kvarelon {

// A list file as the document last read or wrote it, to tell later whether the file on disk is
// still that one.
struct TListFileStamp {
    qint64 Size = 0; // bytes
    QDateTime Modified;
    QByteArray Sha256; // of the file's bytes
    // Whether a file stood at the path; a list restored for a file that is gone is stamped so
    // that a file made there later is not written over unasked.
    bool Exists = true;
    // What the system tells about the file besides its size, to the nanosecond: any write
    // changes the change time, which no program can set back (as cp -p sets back the time).
    qint64 ModifiedNs = 0;
    qint64 ChangedNs = 0;
    quint64 Inode = 0;
    quint64 Device = 0;
};

// The size, times and identity of the file at path, without its hash; none where no regular
// file is.
std::optional<TListFileStamp> ListFileStatOf(const QString& path);
// The stamp of the file at path as it is now, its bytes hashed; none where no file can be read.
std::optional<TListFileStamp> ListFileStampOf(const QString& path);
// Whether nothing the system tells about the two files differs: the same bytes, unless a
// program wrote them and set every time back, which the change time does not allow.
bool SameListFileStat(const std::optional<TListFileStamp>& a,
                      const std::optional<TListFileStamp>& b);

} // namespace kvarelon
