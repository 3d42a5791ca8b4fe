// The list file reader on any bytes: what it accepts keeps the layout, and a list written and
// read again comes back the same.
#include "fuzz_check.h"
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
    return 0;
}
