/*
 * Derives the names of a recovery copy's files from its path and converts the side file's record
 * to bytes and back. The name functions work on the path text alone and don't look for the files
 * on disk. A recorded side file is a mark line, then fields in a fixed order, with the list's path
 * last; SideFileBytes and ParseSideFile must agree on that order and on which fields may be
 * absent.
 */
#include "list/recovery_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace kvarelon {

namespace {

// The line end belongs to the mark, so a longer version number such as "12" does not match it.
const QByteArray SideMark = QByteArrayLiteral("kvarelon-copy 1\n");
const QByteArray LinesField = QByteArrayLiteral("lines ");
const QByteArray HashField = QByteArrayLiteral("sha256 ");
const QByteArray BaseField = QByteArrayLiteral("base ");
const QByteArray FormatField = QByteArrayLiteral("format ");
const QByteArray PathField = QByteArrayLiteral("path ");
const QString NoFileHash = QStringLiteral("new");

// The path the stem of a copy stands before.
QString Chopped(const QString& copyPath) {
    // sizeof counts the terminating zero: 5 - 1 = 4 for ".brm".
    const qsizetype suffix = qsizetype(sizeof CopySuffix) - 1;
    return copyPath.endsWith(QLatin1String(CopySuffix)) ? copyPath.chopped(suffix) : copyPath;
}

// Takes "<field><value>\n" from the front of rest; the value, or nothing.
std::optional<QByteArray> TakeField(QByteArray& rest, const QByteArray& field) {
    if (!rest.startsWith(field))
        return std::nullopt;
    const qsizetype end = rest.indexOf('\n');
    if (end < 0)
        return std::nullopt;
    QByteArray value = rest.mid(field.size(), end - field.size());
    rest.remove(0, end + 1);
    return value;
}

// "utf-8 bom lf": the encoding, then the byte-order mark and the line end where they are not
// the program's own.
QByteArray FormatWords(const TListFormat& format) {
    QByteArray words = format.Encoding == TListEncoding::Utf8 ? "utf-8" : "windows-1251";
    if (format.Bom)
        words += " bom";
    if (format.LineEnd == TLineEnd::Lf)
        words += " lf";
    return words;
}

std::optional<TListFormat> FormatOfWords(const QByteArray& words) {
    // Splitting an empty text still gives one empty part, so front() is valid and the empty word
    // is refused below.
    const QList<QByteArray> parts = words.split(' ');
    // For "windows-1251" the encoding is left as constructed, so this relies on the default of
    // TListFormat.
    TListFormat format;
    if (parts.front() == "utf-8")
        format.Encoding = TListEncoding::Utf8;
    else if (parts.front() != "windows-1251")
        return std::nullopt;
    // An unknown word, or "bom" without UTF-8, refuses the whole format instead of being passed
    // over.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i] == "bom" && format.Encoding == TListEncoding::Utf8)
            format.Bom = true;
        else if (parts[i] == "lf")
            format.LineEnd = TLineEnd::Lf;
        else
            return std::nullopt;
    }
    return format;
}

} // namespace

QString RecoveryFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/kvarelon");
}

QString PathHash(const QString& listPath) {
    if (listPath.isEmpty())
        return NoFileHash;
    // Links are not resolved, so one file reached by two paths gets two hashes. The scan compares
    // this value with the names of copies on disk: with another formula it would ignore the copies
    // already there.
    const QByteArray hash = QCryptographicHash::hash(
        QFileInfo(listPath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toHex().left(32));
}

QString HashOfStem(const QString& stem) {
    // "new-4711-1700000000000-0a1b2c3d" gives "new"; a stem without "-" comes back whole, which
    // suits the "<hash>.brm" names.
    return stem.section(QLatin1Char('-'), 0, 0);
}

QString StemOfCopy(const QString& copyPath) {
    return QFileInfo(Chopped(copyPath)).fileName();
}

QString SidePathOf(const QString& copyPath) {
    return Chopped(copyPath) + QLatin1String(SideSuffix);
}

QString LockPathOf(const QString& copyPath) {
    return Chopped(copyPath) + QLatin1String(LockSuffix);
}

std::unique_ptr<QLockFile> CopyLock(const QString& copyPath) {
    auto lock = std::make_unique<QLockFile>(LockPathOf(copyPath));
    // By default QLockFile takes a lock older than 30 seconds for stale, which a program left
    // running would soon exceed; 0 turns the age limit off. The lock is returned untaken: the
    // caller has to try it.
    lock->setStaleLockTime(0);
    return lock;
}

QByteArray SideFileBytes(const TCopySide& side) {
    QByteArray bytes = SideMark + LinesField + QByteArray::number(side.Lines) + '\n' + HashField +
                       side.Sha256.toHex() + '\n';
    if (!side.BaseSha256.isEmpty())
        bytes += BaseField + side.BaseSha256.toHex() + '\n';
    // The default format is left out, and the parser puts the same default in place of a missing
    // field. Changing that default would change the meaning of side files already written.
    if (side.Format != TListFormat{})
        bytes += FormatField + FormatWords(side.Format) + '\n';
    // The path ends the file with no line end after it, so even a path containing a line end is
    // read back whole.
    return bytes + PathField + side.ListPath.toUtf8();
}

std::optional<TCopySide> ParseSideFile(const QByteArray& bytes) {
    TCopySide side;
    if (!bytes.startsWith(SideMark)) {
        // An earlier version's side file holds the list's path alone.
        if (!bytes.isEmpty() && !bytes.startsWith('/'))
            return std::nullopt;
        // Recorded stays false here, which tells the scan that there is no line count or hash to
        // check the copy against.
        side.ListPath = QString::fromUtf8(bytes);
        return side;
    }
    QByteArray rest = bytes.mid(SideMark.size());
    // TakeField looks only at the front of rest, so these calls must follow the order of writing;
    // fields in another order make the file unreadable.
    const std::optional<QByteArray> lines = TakeField(rest, LinesField);
    const std::optional<QByteArray> hash = TakeField(rest, HashField);
    const std::optional<QByteArray> base = TakeField(rest, BaseField);
    const std::optional<QByteArray> words = TakeField(rest, FormatField);
    // A missing format field means the default; one that is present but not understood leaves
    // format empty and fails the check below.
    const std::optional<TListFormat> format = words ? FormatOfWords(*words) : TListFormat{};
    bool number = false;
    side.Lines = lines ? lines->toLongLong(&number) : 0;
    // A SHA-256 is 32 bytes, hence 64 hex digits. The base hash may be absent, but not of another
    // length.
    if (!lines || !number || side.Lines < 0 || !hash || hash->size() != 64 ||
        (base && base->size() != 64) || !format || !rest.startsWith(PathField))
        return std::nullopt;
    side.Format = *format;
    side.Sha256 = QByteArray::fromHex(*hash);
    if (base)
        side.BaseSha256 = QByteArray::fromHex(*base);
    side.ListPath = QString::fromUtf8(rest.mid(PathField.size()));
    side.Recorded = true;
    return side;
}

} // namespace kvarelon
