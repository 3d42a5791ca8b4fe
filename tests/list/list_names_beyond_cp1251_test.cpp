// A UTF-8 list whose names hold characters Windows-1251 has not (Chinese, emoji, letters of
// other alphabets, combining marks): the list holds its entries in Windows-1251, so such a line
// is not shown, but it must never be changed or lost. It is read, saved, saved with a person
// added, copied for recovery and taken back from the copy byte for byte. Every byte of these
// files was written by python3's own encoder ('…'.encode('utf-8'), and 'cp1251' for the names
// that code page holds), not by the program.
#include "list/birth_list_document.h"
#include "list/list_file.h"
#include "list/recovery_copy.h"
#include "list/recovery_scan.h"
#include "support/test_folder.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvarelon {
namespace {

// "15.03.1980г, 10ч. Клён", "02.11.1982г, 18ч. Ива", "01.01.2000г, 12ч. Ёлка" and the date of
// the line whose name is tried, "07.07.1977г, 07ч. ".
const QByteArray Klyon("\x31\x35\x2E\x30\x33\x2E\x31\x39\x38\x30\xD0\xB3\x2C\x20\x31\x30\xD1\x87"
                       "\x2E\x20\xD0\x9A\xD0\xBB\xD1\x91\xD0\xBD");
const QByteArray Iva("\x30\x32\x2E\x31\x31\x2E\x31\x39\x38\x32\xD0\xB3\x2C\x20\x31\x38\xD1\x87"
                     "\x2E\x20\xD0\x98\xD0\xB2\xD0\xB0");
const QByteArray Yolka("\x30\x31\x2E\x30\x31\x2E\x32\x30\x30\x30\xD0\xB3\x2C\x20\x31\x32\xD1\x87"
                       "\x2E\x20\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0");
const QByteArray DateOfTried("\x30\x37\x2E\x30\x37\x2E\x31\x39\x37\x37\xD0\xB3\x2C\x20\x30\x37"
                             "\xD1\x87\x2E\x20");
// "01.01.2000г, 12ч. Ёлка" in Windows-1251, as the list holds a person added in the window.
const QByteArray YolkaEntry("01.01.2000\xE3, 12\xF7. \xA8\xEB\xEA\xE0");

struct TNameCase {
    const char* What;
    QByteArray Name;   // UTF-8
    char32_t Foreign;  // the first character Windows-1251 has not; 0: it has them all
    QByteArray Cp1251; // the name in Windows-1251 when it has them all
};

const TNameCase NameCases[] = {
    {"Chinese: Ли Мин 李敏",
     QByteArray("\xD0\x9B\xD0\xB8\x20\xD0\x9C\xD0\xB8\xD0\xBD\x20\xE6\x9D\x8E\xE6\x95\x8F"),
     0x674E,
     {}},
    {"an emoji: Ана 😀", QByteArray("\xD0\x90\xD0\xBD\xD0\xB0\x20\xF0\x9F\x98\x80"), 0x1F600, {}},
    {"emoji joined by U+200D: Семья 👨‍👩‍👧",
     QByteArray("\xD0\xA1\xD0\xB5\xD0\xBC\xD1\x8C\xD1\x8F\x20\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F"
                "\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"),
     0x1F468,
     {}},
    {"Zoë with ë as one character", QByteArray("\x5A\x6F\xC3\xAB"), 0xEB, {}},
    {"Zoë with a combining diaeresis", QByteArray("\x5A\x6F\x65\xCC\x88"), 0x308, {}},
    {"Ёлка with Е and a combining diaeresis",
     QByteArray("\xD0\x95\xCC\x88\xD0\xBB\xD0\xBA\xD0\xB0"),
     0x308,
     {}},
    {"Łucja", QByteArray("\xC5\x81\x75\x63\x6A\x61"), 0x141, {}},
    {"a byte-order mark inside the name: Ки<U+FEFF>ра",
     QByteArray("\xD0\x9A\xD0\xB8\xEF\xBB\xBF\xD1\x80\xD0\xB0"),
     0xFEFF,
     {}},
    {"the last character there is, U+10FFFF", QByteArray("\xF4\x8F\xBF\xBF"), 0x10FFFF, {}},
    // The other side: characters beyond Cyrillic that Windows-1251 has are read.
    {"Ёлка №1 — «€» ™",
     QByteArray("\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0\x20\xE2\x84\x96\x31\x20\xE2\x80\x94\x20\xC2\xAB"
                "\xE2\x82\xAC\xC2\xBB\x20\xE2\x84\xA2"),
     0, QByteArray("\xA8\xEB\xEA\xE0\x20\xB9\x31\x20\x97\x20\xAB\x88\xBB\x20\x99")},
};

struct TFileForm {
    const char* What;
    QByteArray Bom;
    QByteArray LineEnd;
};
const TFileForm FileForms[] = {
    {"LF", {}, "\n"},
    {"CR LF", {}, "\r\n"},
    {"a byte-order mark and LF", "\xEF\xBB\xBF", "\n"},
    {"a byte-order mark and CR LF", "\xEF\xBB\xBF", "\r\n"},
};

QByteArray FileOf(const TFileForm& form, std::initializer_list<QByteArray> lines) {
    QByteArray bytes = form.Bom;
    for (const QByteArray& line : lines)
        bytes += line + form.LineEnd;
    return bytes;
}

class NamesBeyondCp1251 : public testing::Test {
protected:
    QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    static void Write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(WriteWholeFile(path, bytes)) << path.toStdString();
    }
    static QByteArray Read(const QString& path) { return ReadWholeFile(path); }

    QTemporaryDir dir_;
};

// What the reader makes of the line: not taken, naming the first character it cannot hold, or
// read into the entry Windows-1251 gives.
TEST_F(NamesBeyondCp1251, TheReaderNamesTheFirstCharacterItCannotHold) {
    for (const TNameCase& c : NameCases) {
        SCOPED_TRACE(c.What);
        std::vector<TListLine> seen;
        std::vector<QByteArray> texts;
        TListLineReader reader([&](const TListLine& line) {
            seen.push_back(line);
            texts.push_back(line.Text.toByteArray());
        });
        reader.Feed(FileOf(FileForms[0], {Klyon, DateOfTried + c.Name}));
        reader.Finish();
        ASSERT_EQ(seen.size(), 2U);
        EXPECT_EQ(reader.Format().Encoding, TListEncoding::Utf8);
        EXPECT_TRUE(seen[0].Accepted);
        EXPECT_EQ(seen[1].Accepted, c.Foreign == 0);
        if (c.Foreign != 0) {
            EXPECT_EQ(seen[1].Fault, TLineFault::NotInCp1251);
            EXPECT_EQ(static_cast<std::uint32_t>(seen[1].Character),
                      static_cast<std::uint32_t>(c.Foreign));
        } else {
            EXPECT_EQ(texts[1], QByteArray("07.07.1977\xE3, 07\xF7. ") + c.Cp1251);
        }
    }
}

// Opened in the window's list, saved, a person added and saved again, copied for recovery and
// taken back from the copy: the line stays the file's bytes and its place, in every form of
// UTF-8 file an editor writes.
TEST_F(NamesBeyondCp1251, ALineWithSuchANameIsSavedAndCopiedByteForByte) {
    for (const TNameCase& c : NameCases) {
        for (const TFileForm& form : FileForms) {
            SCOPED_TRACE(std::string(c.What) + ", " + form.What);
            const QByteArray tried = DateOfTried + c.Name;
            const QByteArray file = FileOf(form, {Klyon, tried, Iva});
            const QByteArray withAdded = FileOf(form, {Klyon, tried, Iva, Yolka});
            const QString path = PathOf("names.brm");
            Write(path, file);

            TBirthListDocument document;
            ASSERT_TRUE(document.Load(path).Status.Ok());
            EXPECT_EQ(document.Count(), c.Foreign == 0 ? 3 : 2);
            EXPECT_EQ(document.FileBytes(), file);
            ASSERT_TRUE(document.Save(path).Ok());
            EXPECT_EQ(Read(path), file);

            document.Add(YolkaEntry);
            EXPECT_EQ(document.FileBytes(), withAdded);

            // The recovery copy of the unsaved list holds the same bytes, and the list taken
            // back from it is saved as them.
            TRecoveryCopy copy(PathOf("state"));
            copy.ListChanged(path, document.FileBytes(), document.FileStamp()->Sha256,
                             document.Format());
            ASSERT_TRUE(copy.WriteNow());
            const QString copyPath = copy.CopyPath(path);
            EXPECT_EQ(Read(copyPath), withAdded);
            TListReadResult fromCopy = ReadRecoveryCopy(copyPath);
            ASSERT_TRUE(fromCopy.Status.Ok());
            TBirthListDocument restored;
            restored.RestoreUnsaved(path, std::move(fromCopy.Contents));
            EXPECT_EQ(restored.FileBytes(), withAdded);

            ASSERT_TRUE(document.Save(path).Ok());
            EXPECT_EQ(Read(path), withAdded);
            copy.ListSavedOrDiscarded();
            ASSERT_TRUE(restored.Save(PathOf("restored.brm")).Ok());
            EXPECT_EQ(Read(PathOf("restored.brm")), withAdded);

            // Read once more, the saved file gives the same list and the same bytes.
            TBirthListDocument again;
            ASSERT_TRUE(again.Load(path).Status.Ok());
            EXPECT_EQ(again.Count(), document.Count());
            EXPECT_EQ(again.FileBytes(), withAdded);
        }
    }
}

} // namespace
} // namespace kvarelon
