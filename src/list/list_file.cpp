#include "list/list_file.h"

#include "list/birth_entry.h"
#include "list/birth_list.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

TFileStatus TooLargeFailure() {
    return Failure(TFileProblem::TooLarge,
                   QStringLiteral("файл больше %1 МБ - это не список дат рождения")
                       .arg(MaxListFileSize / (1024 * 1024)));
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
    QByteArray line;
    bool lineStarted = false; // a byte stands after the last line end
    const auto endLine = [&] {
        if (IsAcceptedListLine(line))
            contents.Lines.push_back(line);
        else
            contents.LinesDropped = true;
        line.clear();
        lineStarted = false;
    };
    for (const char byte : bytes) {
        if (byte == EndOfFile)
            break;
        if (byte == '\n') {
            endLine();
            continue;
        }
        lineStarted = true;
        // A CR before LF belongs to the line end; a CR anywhere else is dropped.
        if (byte != '\r')
            line.append(byte);
    }
    if (lineStarted)
        endLine();
    return contents;
}

TListReadResult ReadListDevice(QIODevice& device) {
    TListReadResult result;
    QByteArray bytes;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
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
        if (bytes.size() + count > MaxListFileSize) {
            result.Status = TooLargeFailure();
            return result;
        }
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
    // Opening a pipe would wait for a writer, and a device may never end.
    if (!info.isFile()) {
        result.Status = Failure(TFileProblem::NotAFile,
                                QStringLiteral("это не обычный файл, а устройство или канал"));
        return result;
    }
    if (info.size() > MaxListFileSize) {
        result.Status = TooLargeFailure();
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

QByteArray ListFileBytes(const std::vector<QByteArray>& entries) {
    QByteArray bytes;
    qsizetype size = 0;
    for (const QByteArray& entry : entries)
        size += entry.size() + 2;
    bytes.reserve(size);
    for (const QByteArray& entry : entries) {
        bytes += entry;
        bytes += "\r\n";
    }
    return bytes;
}

TFileStatus WriteListFile(const QString& path, const std::vector<QByteArray>& entries) {
    if (QFileInfo(path).isDir())
        return FolderFailure();
    const QByteArray bytes = ListFileBytes(entries);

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
