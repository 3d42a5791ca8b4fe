// List files in the encodings editors write: UTF-8 read into the same entries as Windows-1251,
// saved back the way the file was, and UTF-16 and UTF-32 refused with their name. Every file's
// bytes are made by Qt's own encoders from the texts written here.
#include "list/birth_list_document.h"
#include "list/list_file.h"
#include "support/test_folder.h"

#include "list_text.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvarelon {
namespace {

QByteArray U(const char* text) {
    return QString::fromUtf8(text).toUtf8();
}

const char* const KlyonText = "15.03.1980г, 10ч. Клён"; // the README's own example
const char* const IvaText = "02.11.1982г, 18ч. Ива";
const char* const NoteText = "# бабушкина тетрадь";
const char* const BadText = "5.03.1981г, 9ч. Бабушка";
const QByteArray Bom("\xEF\xBB\xBF");

// The lines of a file, each followed by its line end, in an encoding of Qt's.
QByteArray FileOf(std::initializer_list<const char*> lines, const char* lineEnd,
                  QStringConverter::Encoding encoding = QStringConverter::Utf8, bool bom = false) {
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QLatin1String(lineEnd);
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

QByteArray Cp1251FileOf(std::initializer_list<const char*> lines) {
    QByteArray bytes;
    for (const char* line : lines)
        bytes += W(line) + "\r\n";
    return bytes;
}

TListFormat Utf8Format(bool bom, TLineEnd end) {
    return {TListEncoding::Utf8, bom, end};
}

// A Windows-1251 list and the same list as an editor saves it give the same entries, and keep
// the lines they cannot read as the file holds them.
TEST(ListEncoding, AUtf8ListGivesTheEntriesOfTheSameListInWindows1251) {
    const std::vector<QByteArray> entries = W({KlyonText, IvaText});
    const struct {
        const char* Name;
        QByteArray Bytes;
        TListFormat Format;
        std::vector<QByteArray> Kept; // the note and the malformed line, as the file has them
    } cases[] = {
        {"Windows-1251",
         Cp1251FileOf({NoteText, KlyonText, BadText, IvaText}),
         {},
         {W(NoteText), W(BadText)}},
        {"UTF-8, LF",
         FileOf({NoteText, KlyonText, BadText, IvaText}, "\n"),
         Utf8Format(false, TLineEnd::Lf),
         {U(NoteText), U(BadText)}},
        {"UTF-8, CR LF",
         FileOf({NoteText, KlyonText, BadText, IvaText}, "\r\n"),
         Utf8Format(false, TLineEnd::CrLf),
         {U(NoteText), U(BadText)}},
        {"UTF-8 with its mark, LF",
         FileOf({NoteText, KlyonText, BadText, IvaText}, "\n", QStringConverter::Utf8, true),
         Utf8Format(true, TLineEnd::Lf),
         {U(NoteText), U(BadText)}},
        {"UTF-8 with its mark, CR LF",
         FileOf({NoteText, KlyonText, BadText, IvaText}, "\r\n", QStringConverter::Utf8, true),
         Utf8Format(true, TLineEnd::CrLf),
         {U(NoteText), U(BadText)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TListFileContents contents = ParseListFile(c.Bytes);
        EXPECT_EQ(contents.Lines, entries);
        EXPECT_EQ(contents.LineNumbers, (std::vector<qsizetype>{2, 4}));
        EXPECT_TRUE(contents.Format == c.Format);
        ASSERT_EQ(contents.Kept.size(), c.Kept.size());
        for (std::size_t i = 0; i < c.Kept.size(); ++i)
            EXPECT_EQ(contents.Kept[i].Bytes, c.Kept[i]);
    }
}

// The layout is one of characters: "г" and "ч" are two bytes each in UTF-8, and a name is as
// long as its letters.
TEST(ListEncoding, AUtf8LineIsJudgedByItsCharacters) {
    const QString longName(MaxNameLength, QChar(0x0416)); // Ж, two bytes in UTF-8
    const struct {
        const char* Name;
        QByteArray Line;
        bool Accepted;
    } cases[] = {
        {"the README's line", U(KlyonText), true},
        {"no name, 17 characters", U("15.03.1980г, 10ч."), true},
        {"a name straight after the hour", U("15.03.1980г, 10ч.Клён"), false},
        {"a one-digit day", U("5.03.1980г, 10ч. Клён"), false},
        {"the longest name", U("15.03.1980г, 10ч. ") + longName.toUtf8(), true},
        {"a letter more", U("15.03.1980г, 10ч. Ж") + longName.toUtf8(), false},
        {"a tab in the name", U("15.03.1980г, 10ч. Кл\tён"), false},
    };
    for (const auto& c : cases) {
        const TListFileContents contents = ParseListFile(c.Line + "\n");
        EXPECT_EQ(contents.Lines.size(), c.Accepted ? 1U : 0U) << c.Name;
        EXPECT_EQ(contents.Format.Encoding, TListEncoding::Utf8) << c.Name;
    }
}

// What the reader tells of each line of a file, one text a line.
QStringList LinesSeen(const QByteArray& bytes, qsizetype piece = 0) {
    QStringList seen;
    TListLineReader reader([&seen](const TListLine& line) {
        seen << QStringLiteral("%1 %2 %3 %4")
                    .arg(line.Number)
                    .arg(static_cast<int>(line.Fault))
                    .arg(QString::number(line.Character, 16),
                         DecodeCp1251(line.Text.toByteArray()));
    });
    if (piece == 0)
        piece = std::max<qsizetype>(bytes.size(), 1);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        reader.Feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    reader.Finish();
    seen << QString::number(static_cast<int>(reader.Format().Encoding));
    return seen;
}

// The first line with a byte above 127 decides, and the lines before it (ASCII) read alike in
// both encodings; a line of a UTF-8 file that is not UTF-8, or that holds a character the list
// cannot hold, is not taken, with its reason.
TEST(ListEncoding, TheFirstLineBeyondAsciiDecidesAndEveryLineIsJudgedInThatEncoding) {
    const QByteArray ascii = "01.01.1970g, 08h. Arka\n";
    const QString utf8 = QString::number(static_cast<int>(TListEncoding::Utf8));
    const QString cp1251 = QString::number(static_cast<int>(TListEncoding::Cp1251));
    const QString layout = QString::number(static_cast<int>(TLineFault::Layout));
    const QString notUtf8 = QString::number(static_cast<int>(TLineFault::NotUtf8));
    const QString notIn = QString::number(static_cast<int>(TLineFault::NotInCp1251));
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Seen;
    } cases[] = {
        {"ASCII alone is Windows-1251",
         ascii + "x\n",
         {"1 0 0 01.01.1970g, 08h. Arka", "2 " + layout + " 0 x", cp1251}},
        {"ASCII, then UTF-8",
         ascii + U(KlyonText) + "\n",
         {"1 0 0 01.01.1970g, 08h. Arka", "2 0 0 " + QString::fromUtf8(KlyonText), utf8}},
        {"ASCII, then Windows-1251",
         ascii + W(KlyonText) + "\n",
         {"1 0 0 01.01.1970g, 08h. Arka", "2 0 0 " + QString::fromUtf8(KlyonText), cp1251}},
        {"UTF-8, then a Windows-1251 line",
         U(KlyonText) + "\n" + W(IvaText) + "\n",
         {"1 0 0 " + QString::fromUtf8(KlyonText),
          "2 " + notUtf8 + " 0 " + DecodeCp1251(W(IvaText)), utf8}},
        {"a letter Windows-1251 has not",
         U("15.03.1980г, 10ч. Łucja") + "\n",
         {"1 " + notIn + " 141 " + DecodeCp1251(U("15.03.1980г, 10ч. Łucja")), utf8}},
        {"a character beyond 16 bits",
         U(KlyonText) + "\xF0\x9F\x98\x80\n",
         {"1 " + notIn + " 1f600 " + DecodeCp1251(U(KlyonText) + "\xF0\x9F\x98\x80"), utf8}},
        {"a byte-order mark before ASCII", Bom + ascii, {"1 0 0 01.01.1970g, 08h. Arka", utf8}},
        {"a byte-order mark alone", Bom, {utf8}},
        {"nothing", "", {cp1251}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LinesSeen(c.Bytes), c.Seen);
        // Also fed a byte, two and five bytes at a time: the mark and the first characters
        // may come in pieces.
        for (const qsizetype piece : {1, 2, 5})
            EXPECT_EQ(LinesSeen(c.Bytes, piece), c.Seen) << piece;
    }
}

class ListEncodingFiles : public testing::Test {
protected:
    QString Put(const char* name, const QByteArray& bytes) const {
        QFile file(dir_.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    static QByteArray Read(const QString& path) { return ReadWholeFile(path); }
    QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
};

// A UTF-16 or UTF-32 list, with its byte-order mark or without, is refused with the name of
// its encoding: no line of it is taken for a person, none is kept.
TEST_F(ListEncodingFiles, UtfSixteenAndThirtyTwoAreRefusedWithTheirName) {
    const struct {
        const char* Name;
        QStringConverter::Encoding Encoding;
        bool Bom;
        const char* Told;
    } cases[] = {
        {"UTF-16 LE with its mark", QStringConverter::Utf16LE, true, "UTF-16"},
        {"UTF-16 BE with its mark", QStringConverter::Utf16BE, true, "UTF-16"},
        {"UTF-16 LE", QStringConverter::Utf16LE, false, "UTF-16"},
        {"UTF-16 BE", QStringConverter::Utf16BE, false, "UTF-16"},
        {"UTF-32 LE with its mark", QStringConverter::Utf32LE, true, "UTF-32"},
        {"UTF-32 BE with its mark", QStringConverter::Utf32BE, true, "UTF-32"},
        {"UTF-32 LE", QStringConverter::Utf32LE, false, "UTF-32"},
        {"UTF-32 BE", QStringConverter::Utf32BE, false, "UTF-32"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A first line in Cyrillic too: its UTF-16 holds no zero byte.
        for (const auto& lines : {std::initializer_list<const char*>{KlyonText, IvaText},
                                  std::initializer_list<const char*>{NoteText, KlyonText}}) {
            const QByteArray bytes = FileOf(lines, "\r\n", c.Encoding, c.Bom);
            const QString path = Put("wide.brm", bytes);
            const TListReadResult read = ReadListFile(path);
            EXPECT_EQ(read.Status.Kind, TFailureKind::ListEncoding);
            EXPECT_EQ(read.Status.Detail, QString::fromLatin1(c.Told));
            EXPECT_TRUE(read.Contents.Lines.empty() && read.Contents.Kept.empty());
            int visited = 0;
            EXPECT_EQ(ReadListLines(path, [&visited](const TListLine&) { ++visited; }).Kind,
                      TFailureKind::ListEncoding);
            EXPECT_EQ(visited, 0);
            const TListFileContents parsed = ParseListFile(bytes);
            EXPECT_FALSE(parsed.Format.Readable());
            EXPECT_TRUE(parsed.Lines.empty() && parsed.Kept.empty());
        }
    }
    // Neither a Windows-1251 nor a UTF-8 list nor noise is taken for one of them.
    for (const QByteArray& bytes :
         {Cp1251FileOf({KlyonText}), FileOf({KlyonText}, "\n"), QByteArray("\n\n\n\n"),
          QByteArray("\r\n\r\n"), QByteArray(64, '\x1A'), QByteArray("\x04\x05\x06\x07"),
          // Noise, and the same noise as a save ends it: no whole number of UTF-32 characters.
          QByteArray(3, '\0'), QByteArray("\0\0\0\r\n", 5)}) {
        EXPECT_TRUE(ParseListFile(bytes).Format.Readable()) << bytes.toHex().toStdString();
        EXPECT_TRUE(ReadListFile(Put("plain.brm", bytes)).Status.Ok());
    }
}

// A list read and saved again is the file byte for byte, in either encoding, with its mark and
// its line end, its kept lines and what follows the end-of-file byte; a person added is
// written as an editor writes it.
TEST_F(ListEncodingFiles, AUtf8ListIsSavedBackTheWayItWas) {
    const QByteArray added = W("01.01.2000г, 12ч. Ёлка №1");
    const struct {
        const char* Name;
        QByteArray Bytes;
        QByteArray WithAdded; // the file once "added" is appended to the list
    } cases[] = {
        {"UTF-8, LF", FileOf({NoteText, KlyonText, BadText, IvaText}, "\n"),
         FileOf({NoteText, KlyonText, BadText, IvaText, "01.01.2000г, 12ч. Ёлка №1"}, "\n")},
        {"UTF-8, CR LF", FileOf({"a\rb", KlyonText, IvaText}, "\r\n"),
         FileOf({"a\rb", KlyonText, IvaText, "01.01.2000г, 12ч. Ёлка №1"}, "\r\n")},
        {"UTF-8 with its mark", FileOf({KlyonText}, "\n", QStringConverter::Utf8, true),
         FileOf({KlyonText, "01.01.2000г, 12ч. Ёлка №1"}, "\n", QStringConverter::Utf8, true)},
        {"lines UTF-8 or Windows-1251 cannot take, and a tail",
         U(KlyonText) + "\n" + W(IvaText) + "\n" + U("15.03.1980г, 10ч. Łucja 😀") + "\n\x1A" +
             W("после"),
         U(KlyonText) + "\n" + W(IvaText) + "\n" + U("15.03.1980г, 10ч. Łucja 😀") + "\n" +
             U("01.01.2000г, 12ч. Ёлка №1") + "\n\x1A" + W("после")},
        {"Windows-1251", Cp1251FileOf({NoteText, KlyonText}),
         Cp1251FileOf({NoteText, KlyonText, "01.01.2000г, 12ч. Ёлка №1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TListFileContents contents = ParseListFile(c.Bytes);
        TBirthList list;
        list.AddMany(contents.Lines);
        const TListExtras extras{&contents.Kept, contents.Tail, contents.Format};
        EXPECT_EQ(ListFileBytesOf(list, extras), c.Bytes);
        EXPECT_EQ(ListFileSizeOf(list, extras), c.Bytes.size());
        list.Add(added);
        EXPECT_EQ(ListFileBytesOf(list, extras), c.WithAdded);
        const QString path = PathOf("saved.brm");
        QCryptographicHash digest(QCryptographicHash::Sha256);
        ASSERT_TRUE(WriteListFileOf(path, list, &digest, extras).Ok());
        EXPECT_EQ(Read(path), c.WithAdded);
        EXPECT_EQ(digest.result(),
                  QCryptographicHash::hash(c.WithAdded, QCryptographicHash::Sha256));
    }
}

// In a UTF-8 list of mixed line ends each kept line keeps its own; the entries get the line end
// of the file's first line. A Windows-1251 list ends every line with CR LF, as it always did.
TEST(ListEncoding, KeptLinesOfAUtf8ListKeepTheirOwnLineEnds) {
    const QByteArray mixed = U(KlyonText) + "\n" + U(NoteText) + "\r\n" + U(IvaText) + "\r\n" +
                             U(BadText) + "\n" + U(NoteText);
    const TListFileContents contents = ParseListFile(mixed);
    TBirthList list;
    list.AddMany(contents.Lines);
    const TListExtras extras{&contents.Kept, contents.Tail, contents.Format};
    const QByteArray expected = U(KlyonText) + "\n" + U(NoteText) + "\r\n" + U(IvaText) + "\n" +
                                U(BadText) + "\n" + U(NoteText) + "\n";
    EXPECT_EQ(ListFileBytesOf(list, extras), expected);
    EXPECT_EQ(ListFileSizeOf(list, extras), expected.size());

    // A last line that ends with a CR is ended by CR LF, so that the CR stays in the line.
    const QByteArray lastCr = U(KlyonText) + "\n" + U(NoteText) + "\r";
    const TListFileContents cr = ParseListFile(lastCr);
    TBirthList crList;
    crList.AddMany(cr.Lines);
    const QByteArray saved = ListFileBytesOf(crList, {&cr.Kept, cr.Tail, cr.Format});
    EXPECT_EQ(saved, lastCr + "\r\n");
    const TListFileContents again = ParseListFile(saved);
    ASSERT_EQ(again.Kept.size(), 1U);
    EXPECT_EQ(again.Kept[0].Bytes, U(NoteText) + "\r");

    const QByteArray cp1251 = W(KlyonText) + "\n" + W(NoteText) + "\r\n" + W(IvaText) + "\n";
    const TListFileContents old = ParseListFile(cp1251);
    TBirthList oldList;
    oldList.AddMany(old.Lines);
    EXPECT_EQ(ListFileBytesOf(oldList, {&old.Kept, old.Tail, old.Format}),
              W(KlyonText) + "\r\n" + W(NoteText) + "\r\n" + W(IvaText) + "\r\n");
}

// An entry longer than the writer's block goes out on its own, converted all the same.
TEST_F(ListEncodingFiles, AnEntryLongerThanTheWritersBlockIsWrittenInUtf8Too) {
    const QString name(300000, QChar(0x0451)); // ё
    const QByteArray entry = W("01.01.2000г, 12ч. ") + EncodeCp1251(name);
    TBirthList list;
    list.Add(entry);
    const TListExtras extras{nullptr, {}, Utf8Format(false, TLineEnd::Lf)};
    const QString path = PathOf("long.brm");
    ASSERT_TRUE(WriteListFileOf(path, list, nullptr, extras).Ok());
    EXPECT_EQ(Read(path), (QString::fromUtf8("01.01.2000г, 12ч. ") + name + "\n").toUtf8());
}

// The window's list: a UTF-8 file opened, a person added and saved stays UTF-8; a Windows-1251
// list and a new one are saved in Windows-1251.
TEST_F(ListEncodingFiles, TheDocumentSavesEachListInItsFilesEncoding) {
    const QByteArray added = W("01.01.2000г, 12ч. Ёлка");
    const struct {
        const char* Name;
        const char* File;
        QByteArray Bytes; // nothing: no file yet
        QByteArray Saved;
    } cases[] = {
        {"UTF-8", "utf8.brm", FileOf({KlyonText, NoteText}, "\n"),
         FileOf({KlyonText, "01.01.2000г, 12ч. Ёлка", NoteText}, "\n")},
        {"UTF-8 with its mark", "bom.brm",
         FileOf({KlyonText}, "\r\n", QStringConverter::Utf8, true),
         FileOf({KlyonText, "01.01.2000г, 12ч. Ёлка"}, "\r\n", QStringConverter::Utf8, true)},
        {"Windows-1251", "cp1251.brm", Cp1251FileOf({KlyonText}),
         Cp1251FileOf({KlyonText, "01.01.2000г, 12ч. Ёлка"})},
        {"a new list", "new.brm", {}, Cp1251FileOf({"01.01.2000г, 12ч. Ёлка"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBirthListDocument document;
        const QString path = c.Bytes.isNull() ? PathOf(c.File) : Put(c.File, c.Bytes);
        ASSERT_TRUE(document.Load(path).Status.Ok());
        document.Add(added);
        ASSERT_TRUE(document.Save(path).Ok());
        EXPECT_EQ(Read(path), c.Saved);
        EXPECT_EQ(document.FileBytes(), c.Saved);
        // Saved under another name, the list keeps its encoding; so it does when every entry
        // is replaced.
        ASSERT_TRUE(document.Save(PathOf("other.brm")).Ok());
        EXPECT_EQ(Read(PathOf("other.brm")), c.Saved);
        const TListFormat format = document.Format();
        document.ReplaceEntries(document.Entries());
        EXPECT_TRUE(document.Format() == format);
    }
}

// A list taken back from its copy is saved in the copy's format; undone, the list before it
// comes back with its own.
TEST_F(ListEncodingFiles, ARestoredListIsSavedInItsCopysFormatAndUndoingGivesTheFormerOneBack) {
    TBirthListDocument document;
    const QString path = Put("list.brm", Cp1251FileOf({KlyonText}));
    ASSERT_TRUE(document.Load(path).Status.Ok());
    // A copy of a UTF-8 list that only ASCII shows: its format comes from its side file.
    const QByteArray copy = "01.01.1970g, 08h. Arka\n";
    document.RestoreUnsaved(path, ParseListFile(copy, Utf8Format(false, TLineEnd::Lf)));
    document.Add(W("01.01.2000г, 12ч. Ёлка"));
    EXPECT_EQ(document.FileBytes(), copy + U("01.01.2000г, 12ч. Ёлка") + "\n");
    document.Undo();
    document.Undo();
    EXPECT_EQ(document.FileBytes(), Cp1251FileOf({KlyonText}));
}

} // namespace
} // namespace kvarelon
