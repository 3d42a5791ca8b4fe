#include "list/list_file.h"

#include "list/birth_entry.h"
#include "list/birth_list.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace kvarelon {
namespace {

constexpr char EndOfFile = 26; // Ctrl-Z

TFileStatus Failure(TFileProblem problem, const QString& reason) {
    return TFileStatus{problem, reason};
}

// The system's own words, for the end of a reason.
QString Detail(const QString& systemText) {
    return systemText.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(systemText);
}

TFileStatus FolderFailure() {
    return Failure(TFileProblem::IsFolder, QStringLiteral("это папка, а не файл"));
}

// Why a file could not be created or replaced at path: its folder is missing or closed to
// writing, or else the system's error, after what.
TFileStatus CreationFailure(const QString& path, const QString& what, const QString& systemText) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        return Failure(TFileProblem::NotFound, QStringLiteral("папка не найдена"));
    if (!folder.isWritable())
        return Failure(TFileProblem::NoPermission,
                       QStringLiteral("нет прав на запись в папку") + Detail(systemText));
    return Failure(TFileProblem::InputOutput, what + Detail(systemText));
}

} // namespace

TListFileContents ParseListFile(const QByteArray& bytes) {
    TListFileContents contents;
    const char* const begin = bytes.constData();
    const char* const stop = static_cast<const char*>(std::memchr(begin, EndOfFile, bytes.size()));
    const char* const end = stop != nullptr ? stop : begin + bytes.size();
    // Each line is taken whole between its line ends, and its bytes are copied once.
    const auto takeLine = [&contents](const char* first, const char* last) {
        QByteArray line;
        if (std::memchr(first, '\r', static_cast<std::size_t>(last - first)) == nullptr) {
            line = QByteArray(first, last - first);
        } else {
            // A CR before LF belongs to the line end; a CR anywhere else is dropped.
            line.reserve(last - first);
            for (const char* byte = first; byte != last; ++byte) {
                if (*byte != '\r')
                    line.append(*byte);
            }
        }
        if (IsAcceptedListLine(line))
            contents.Lines.push_back(std::move(line));
        else
            contents.LinesDropped = true;
    };
    const char* lineStart = begin;
    while (lineStart != end) {
        const auto* lineEnd = static_cast<const char*>(
            std::memchr(lineStart, '\n', static_cast<std::size_t>(end - lineStart)));
        if (lineEnd == nullptr) {
            // A last line without a line end, also when it is only a dropped CR.
            takeLine(lineStart, end);
            break;
        }
        takeLine(lineStart, lineEnd);
        lineStart = lineEnd + 1;
    }
    return contents;
}

TListReadResult ReadListDevice(QIODevice& device) {
    TListReadResult result;
    QByteArray bytes;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 count = device.read(chunk.data(), chunk.size());
        if (count < 0) {
            result.Status = Failure(TFileProblem::InputOutput,
                                    QStringLiteral("ошибка ввода-вывода при чтении") +
                                        Detail(device.errorString()));
            return result;
        }
        if (count == 0)
            break;
        bytes.append(chunk.constData(), count);
    }
    result.Contents = ParseListFile(bytes);
    return result;
}

TListReadResult ReadListFile(const QString& path) {
    TListReadResult result;
    const QFileInfo info(path);
    if (info.isDir()) {
        result.Status = FolderFailure();
        return result;
    }
    if (!info.exists()) {
        result.Status = Failure(TFileProblem::NotFound, QStringLiteral("файл не найден"));
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!info.isReadable())
            result.Status =
                Failure(TFileProblem::NoPermission, QStringLiteral("нет прав на чтение файла"));
        else
            result.Status =
                Failure(TFileProblem::InputOutput,
                        QStringLiteral("файл не открывается") + Detail(file.errorString()));
        return result;
    }
    return ReadListDevice(file);
}

TFileStatus WriteListFile(const QString& path, const std::vector<QByteArray>& entries) {
    if (QFileInfo(path).isDir())
        return FolderFailure();
    QByteArray bytes;
    qsizetype size = 0;
    for (const QByteArray& entry : entries)
        size += entry.size() + 2;
    bytes.reserve(size);
    for (const QByteArray& entry : entries) {
        bytes += entry;
        bytes += "\r\n";
    }

    // The bytes go to a temporary file beside the target, which is renamed over the target
    // only when all of them have been written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return CreationFailure(path, QStringLiteral("файл не удаётся записать"),
                               file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason =
            QStringLiteral("ошибка ввода-вывода при записи") + Detail(file.errorString());
        file.cancelWriting();
        return Failure(TFileProblem::InputOutput, reason);
    }
    if (!file.commit())
        return Failure(TFileProblem::InputOutput, QStringLiteral("ошибка ввода-вывода при записи") +
                                                      Detail(file.errorString()));
    return {};
}

TFileStatus CreateEmptyListFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return FolderFailure();
    if (info.exists())
        return {};
    QFile file(path);
    // NewOnly: a file that appeared meanwhile is not truncated.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return {};
    if (QFileInfo::exists(path) && !QFileInfo(path).isDir())
        return {};
    return CreationFailure(path, QStringLiteral("файл не удаётся создать"), file.errorString());
}

} // namespace kvarelon
