// The list file reader on any bytes: what it accepts keeps the layout, every other line is
// kept, a list written and read again comes back the same, and the reader gives the same lines
// from the file in pieces.
#include "fuzz_check.h"
#include "list/birth_list.h"
#include "list/list_file.h"

#include <QBuffer>
#include <QByteArray>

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

bool SameKept(const std::vector<kvarelon::TKeptLine>& a,
              const std::vector<kvarelon::TKeptLine>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Bytes != b[i].Bytes || a[i].Before != b[i].Before)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const kvarelon::TListFileContents contents = kvarelon::ParseListFile(bytes);

    qsizetype lineEnds = 0;
    for (const char byte :
         bytes.left(bytes.indexOf(char(26)) < 0 ? bytes.size() : bytes.indexOf(char(26))))
        lineEnds += byte == '\n' ? 1 : 0;
    FUZZ_CHECK(static_cast<qsizetype>(contents.Lines.size()) <= lineEnds + 1,
               "no more lines than line ends plus one");
    for (const QByteArray& line : contents.Lines) {
        FUZZ_CHECK(HasListLayout(line), "an accepted line has the list layout");
        FUZZ_CHECK(!line.contains('\n') && !line.contains('\r') && !line.contains(char(26)),
                   "an accepted line holds no line end and no end-of-file byte");
        // A CR that is not part of a line end is dropped; nothing else changes.
        FUZZ_CHECK(QByteArray(bytes).replace('\r', "").contains(line),
                   "an accepted line is taken unchanged from the file, but for lone CRs");
    }

    // Every line is taken or kept: as many as there are line ends before the end-of-file
    // byte, and one more for bytes after the last of them.
    const qsizetype end = bytes.indexOf(char(26)) < 0 ? bytes.size() : bytes.indexOf(char(26));
    const qsizetype lines = lineEnds + (end > 0 && bytes[end - 1] != '\n' ? 1 : 0);
    FUZZ_CHECK(static_cast<qsizetype>(contents.Lines.size() + contents.Kept.size()) == lines,
               "every line is taken or kept");
    FUZZ_CHECK(contents.Tail == bytes.mid(end), "the bytes from the end-of-file byte are kept");
    for (std::size_t i = 0; i < contents.Kept.size(); ++i) {
        FUZZ_CHECK(!contents.Kept[i].Bytes.contains('\n'), "a kept line holds no LF");
        FUZZ_CHECK(contents.Kept[i].Before <= static_cast<qsizetype>(contents.Lines.size()) &&
                       (i == 0 || contents.Kept[i - 1].Before <= contents.Kept[i].Before),
                   "kept lines stand in file order among the taken ones");
    }

    // The same bytes in two pieces, cut where the input says.
    const qsizetype cut = size == 0 ? 0 : static_cast<qsizetype>(data[0]) % (bytes.size() + 1);
    kvarelon::TListFileContents pieces;
    kvarelon::TListLineReader reader([&pieces](const kvarelon::TListLine& line) {
        if (line.Accepted)
            pieces.Lines.push_back(line.Text.toByteArray());
        else
            pieces.Kept.push_back(
                {line.Bytes.toByteArray(), static_cast<qsizetype>(pieces.Lines.size())});
    });
    reader.Feed(QByteArrayView(bytes).first(cut));
    reader.Feed(QByteArrayView(bytes).sliced(cut));
    reader.Finish();
    FUZZ_CHECK(pieces.Lines == contents.Lines && SameKept(pieces.Kept, contents.Kept) &&
                   reader.Tail() == contents.Tail,
               "the reader gives the same lines from the file in pieces");

    // Written and read back: the same lines, none dropped. The bytes are those the writer puts
    // in the file, read through the reader's own device path.
    const QByteArray written = kvarelon::ListFileBytes(contents.Lines);
    QByteArray expected;
    for (const QByteArray& line : contents.Lines)
        expected += line + "\r\n";
    FUZZ_CHECK(written == expected, "the file holds each line followed by CR LF");
    QBuffer device;
    device.setData(written);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly), "the bytes open as a device");
    const kvarelon::TListReadResult read = kvarelon::ReadListDevice(device);
    FUZZ_CHECK(read.Status.Ok(), "the written bytes are read");
    FUZZ_CHECK(read.Contents.Lines == contents.Lines, "read, write, read gives the same lines");
    FUZZ_CHECK(!read.Contents.LinesDropped, "a written list drops no line");

    // A save of the list with its kept lines writes every line back: read again, the same
    // lines in the same places, and a second save the same bytes.
    kvarelon::TBirthList list;
    list.AddMany(contents.Lines);
    const kvarelon::TListExtras extras{&contents.Kept, contents.Tail};
    const QByteArray saved = kvarelon::ListFileBytesOf(list, extras);
    FUZZ_CHECK(kvarelon::ListFileSizeOf(list, extras) == saved.size(), "the size is told ahead");
    const kvarelon::TListFileContents again = kvarelon::ParseListFile(saved);
    FUZZ_CHECK(again.Lines == contents.Lines, "a save keeps every taken line");
    FUZZ_CHECK(again.Tail == contents.Tail, "a save keeps what follows the end-of-file byte");
    kvarelon::TBirthList list2;
    list2.AddMany(again.Lines);
    FUZZ_CHECK(SameKept(again.Kept, contents.Kept), "a save keeps every other line in its place");
    FUZZ_CHECK(kvarelon::ListFileBytesOf(list2, {&again.Kept, again.Tail}) == saved,
               "a file saved and saved again is the same");
    return 0;
}
