// The list file reader on any bytes: what it accepts keeps the layout, every other line is
// kept, a list written and read again comes back the same, in its own encoding, and the reader
// gives the same lines from the file in pieces. A UTF-16 or UTF-32 file is refused whole. The
// same bytes read as Windows-1251 and converted to UTF-8 give the same people.
#include "fuzz_check.h"
#include "list/birth_list.h"
#include "list/list_file.h"
#include "platform/cp1251.h"
#include "platform/utf8.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// The layout a list line must have, written out position by position (counted from 1).
bool HasListLayout(const QByteArray& line) {
    if (line.size() < 17)
        return false;
    const auto at = [&](int position) { return line[position - 1]; };
    for (const int position : {1, 2, 4, 5, 7, 8, 9, 10, 14, 15}) {
        if (at(position) < '0' || at(position) > '9')
            return false;
    }
    // The name starts at 19: a longer line has its space at 18.
    return at(3) == '.' && at(6) == '.' && (at(12) == ',' || at(12) == '.') &&
           (at(17) == ',' || at(17) == '.') && (line.size() == 17 || at(18) == ' ');
}

// The same kept lines; with ends, with the same line ends too (a Windows-1251 list writes CR LF
// after every line, so there they may differ).
bool SameKept(const std::vector<kvarelon::TKeptLine>& a, const std::vector<kvarelon::TKeptLine>& b,
              bool ends = true) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Bytes != b[i].Bytes || a[i].Before != b[i].Before ||
            (ends && a[i].End != b[i].End))
            return false;
    }
    return true;
}

// What the reader finds in the bytes, checked line by line against the bytes themselves.
void CheckLines(const QByteArray& bytes, const kvarelon::TListFileContents& contents) {
    const qsizetype end = bytes.indexOf(char(26)) < 0 ? bytes.size() : bytes.indexOf(char(26));
    qsizetype lineEnds = 0;
    for (const char byte : bytes.left(end))
        lineEnds += byte == '\n' ? 1 : 0;
    FUZZ_CHECK(static_cast<qsizetype>(contents.Lines.size()) <= lineEnds + 1,
               "no more lines than line ends plus one");
    const bool utf8 = contents.Format.Encoding == kvarelon::TListEncoding::Utf8;
    const QByteArray withoutCr = QByteArray(bytes).replace('\r', "");
    for (const QByteArray& line : contents.Lines) {
        FUZZ_CHECK(HasListLayout(line), "an accepted line has the list layout");
        FUZZ_CHECK(!line.contains('\n') && !line.contains('\r') && !line.contains(char(26)),
                   "an accepted line holds no line end and no end-of-file byte");
        // A CR that is not part of a line end is dropped; nothing else changes, but for the
        // conversion of a UTF-8 line, one byte a character.
        const QByteArray inFile = utf8 ? kvarelon::Cp1251ToUtf8(line) : line;
        FUZZ_CHECK(withoutCr.contains(inFile),
                   "an accepted line is taken unchanged from the file, but for lone CRs");
        if (utf8) {
            FUZZ_CHECK(kvarelon::EncodeCp1251(QString::fromUtf8(inFile)) == line,
                       "a UTF-8 line is held as the Windows-1251 bytes of its characters");
        }
    }
    // Every line is taken or kept: as many as there are line ends before the end-of-file
    // byte, and one more for bytes after the last of them (a byte-order mark is no line).
    const qsizetype start = contents.Format.Bom ? 3 : 0;
    const qsizetype lines = lineEnds + (end > start && bytes[end - 1] != '\n' ? 1 : 0);
    FUZZ_CHECK(static_cast<qsizetype>(contents.Lines.size() + contents.Kept.size()) == lines,
               "every line is taken or kept");
    FUZZ_CHECK(contents.Tail == bytes.mid(end), "the bytes from the end-of-file byte are kept");
    for (std::size_t i = 0; i < contents.Kept.size(); ++i) {
        FUZZ_CHECK(!contents.Kept[i].Bytes.contains('\n'), "a kept line holds no LF");
        FUZZ_CHECK(contents.Kept[i].Before <= static_cast<qsizetype>(contents.Lines.size()) &&
                       (i == 0 || contents.Kept[i - 1].Before <= contents.Kept[i].Before),
                   "kept lines stand in file order among the taken ones");
    }
}

// A save of the list with its kept lines, in the format it was read in, writes every line
// back: read again, the same lines in the same places and the same format, and a second save
// the same bytes.
void CheckSavedAndReadAgain(const kvarelon::TListFileContents& contents) {
    kvarelon::TBirthList list;
    list.AddMany(contents.Lines);
    const kvarelon::TListExtras extras{&contents.Kept, contents.Tail, contents.Format};
    const QByteArray saved = kvarelon::ListFileBytesOf(list, extras);
    FUZZ_CHECK(kvarelon::ListFileSizeOf(list, extras) == saved.size(), "the size is told ahead");
    const kvarelon::TListFileContents again = kvarelon::ParseListFile(saved);
    FUZZ_CHECK(again.Format == contents.Format, "a save keeps the file's encoding and line end");
    FUZZ_CHECK(again.Lines == contents.Lines, "a save keeps every taken line");
    FUZZ_CHECK(again.Tail == contents.Tail, "a save keeps what follows the end-of-file byte");
    FUZZ_CHECK(SameKept(again.Kept, contents.Kept,
                        contents.Format.Encoding == kvarelon::TListEncoding::Utf8),
               "a save keeps every other line in its place");
    kvarelon::TBirthList list2;
    list2.AddMany(again.Lines);
    FUZZ_CHECK(kvarelon::ListFileBytesOf(list2, {&again.Kept, again.Tail, again.Format}) == saved,
               "a file saved and saved again is the same");
    // The same bytes through the reader's own device path.
    QBuffer device;
    device.setData(saved);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly), "the bytes open as a device");
    const kvarelon::TListReadResult read = kvarelon::ReadListDevice(device);
    FUZZ_CHECK(read.Status.Ok(), "the saved bytes are read");
    FUZZ_CHECK(read.Contents.Lines == contents.Lines && read.Contents.Format == contents.Format,
               "read, save, read gives the same lines");
}

// A save of the list as it was read changes no byte of the file but its line ends and its lone
// CRs: no character of a name, however foreign to Windows-1251, is lost or replaced.
void CheckNothingButLineEndsChanges(const QByteArray& bytes,
                                    const kvarelon::TListFileContents& contents) {
    kvarelon::TBirthList list;
    list.AddMany(contents.Lines);
    const QByteArray saved =
        kvarelon::ListFileBytesOf(list, {&contents.Kept, contents.Tail, contents.Format});
    const auto withoutLineEnds = [](QByteArray text) {
        const qsizetype end = text.indexOf(char(26));
        QByteArray lines = text.left(end < 0 ? text.size() : end);
        lines.replace('\r', "").replace('\n', "");
        return lines + (end < 0 ? QByteArray() : text.mid(end));
    };
    FUZZ_CHECK(withoutLineEnds(saved) == withoutLineEnds(bytes),
               "a save changes nothing but line ends and lone CRs");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kvarelon::TListFileContents contents = kvarelon::ParseListFile(bytes);

    // The same bytes in two pieces, cut where the input says.
    const qsizetype cut = size == 0 ? 0 : static_cast<qsizetype>(data[0]) % (bytes.size() + 1);
    kvarelon::TListFileContents pieces;
    kvarelon::TListLineReader reader([&pieces](const kvarelon::TListLine& line) {
        if (line.Accepted)
            pieces.Lines.push_back(line.Text.toByteArray());
        else
            pieces.Kept.push_back(
                {line.Bytes.toByteArray(), static_cast<qsizetype>(pieces.Lines.size()), line.End});
    });
    reader.Feed(QByteArrayView(bytes).first(cut));
    reader.Feed(QByteArrayView(bytes).sliced(cut));
    reader.Finish();
    FUZZ_CHECK(pieces.Lines == contents.Lines && SameKept(pieces.Kept, contents.Kept) &&
                   reader.Tail() == contents.Tail && reader.Format() == contents.Format,
               "the reader gives the same lines from the file in pieces");

    if (!contents.Format.Readable()) {
        FUZZ_CHECK(contents.Lines.empty() && contents.Kept.empty() && contents.Tail.isEmpty(),
                   "a UTF-16 or UTF-32 file gives no line at all");
        FUZZ_CHECK(kvarelon::JudgeListHead(bytes.left(kvarelon::ListHeadSize)).Encoding ==
                       contents.Format.Encoding,
                   "only the file's first bytes refuse it");
        return 0;
    }
    CheckLines(bytes, contents);

    // The Windows-1251 writer of the command line's and the tests' lists.
    const QByteArray written = kvarelon::ListFileBytes(contents.Lines);
    QByteArray expected;
    for (const QByteArray& line : contents.Lines)
        expected += line + "\r\n";
    FUZZ_CHECK(written == expected, "the file holds each line followed by CR LF");
    CheckSavedAndReadAgain(contents);
    CheckNothingButLineEndsChanges(bytes, contents);

    // A Windows-1251 list saved by an editor in UTF-8 (every byte turned into the UTF-8 of its
    // character, the kept lines and the tail too) gives the same people.
    if (contents.Format.Encoding == kvarelon::TListEncoding::Cp1251) {
        const QByteArray converted = kvarelon::Cp1251ToUtf8(bytes);
        const kvarelon::TListFileContents utf8 = kvarelon::ParseListFile(converted);
        const qsizetype end = bytes.indexOf(char(26)) < 0 ? bytes.size() : bytes.indexOf(char(26));
        const bool beyondAscii = kvarelon::Cp1251ToUtf8(bytes.left(end)).size() != end;
        FUZZ_CHECK(utf8.Format.Encoding == (beyondAscii ? kvarelon::TListEncoding::Utf8
                                                        : kvarelon::TListEncoding::Cp1251),
                   "the converted list is UTF-8 once a character beyond ASCII shows");
        FUZZ_CHECK(utf8.Lines == contents.Lines, "the converted list gives the same people");
        FUZZ_CHECK(utf8.Kept.size() == contents.Kept.size() &&
                       utf8.Tail == kvarelon::Cp1251ToUtf8(contents.Tail),
                   "the converted list keeps the same lines");
        for (std::size_t i = 0; i < utf8.Kept.size(); ++i) {
            FUZZ_CHECK(utf8.Kept[i].Bytes == kvarelon::Cp1251ToUtf8(contents.Kept[i].Bytes) &&
                           utf8.Kept[i].Before == contents.Kept[i].Before,
                       "a kept line of the converted list is the converted kept line");
        }
        CheckLines(converted, utf8);
        CheckSavedAndReadAgain(utf8);
    }
    return 0;
}
