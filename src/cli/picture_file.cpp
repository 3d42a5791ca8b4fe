/*
 * Reads the palette, output and format options of a command line and writes an encoded picture
 * where they point. Both readers return an error text, or nullopt when the options are good, and
 * put the values into the caller's objects. The file format is settled while the options are read,
 * so WritePictureFile starts from a complete TPictureFile. It has the pixels made where the format
 * needs them, encodes the whole picture in memory and only then sends it to standard output or the
 * file.
 */
#include "cli/picture_file.h"

#include "cli/cli_values.h"
#include "platform/file_errors.h"

#include <QIODevice>

#include <span>

namespace kvarelon {

QString PaletteWords(QStringView last, const QString& others, const QString& afterDefault) {
    QString words;
    const std::span<const TPaletteEntry> palettes = Palettes();
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        // The separator goes in front of a word, so a single palette gets none. With two palettes
        // the word at index 1 is already the last one and takes last; others appears only from
        // three palettes on.
        if (i > 0)
            words += i + 1 == palettes.size() ? last.toString() : others;
        words += palettes[i].Name;
        if (i == 0)
            words += afterDefault;
    }
    return words;
}

QCommandLineOption PaletteOption() {
    return QCommandLineOption(
        QStringLiteral("palette"),
        QStringLiteral("Палитра: %1.")
            .arg(PaletteWords(u" или ", QStringLiteral(", "), QStringLiteral(" (по умолчанию)"))),
        PaletteWords(u"|", QStringLiteral("|")));
}

// Leaves palette as it was when the option is absent or its word is unknown, so the caller's
// initial value serves as the default. The word must match exactly, including case.
std::optional<QString> ReadPaletteOption(const QCommandLineParser& parser,
                                         const QCommandLineOption& option, TPalette& palette) {
    if (!parser.isSet(option))
        return std::nullopt;
    const QString value = parser.value(option);
    for (const TPaletteEntry& entry : Palettes()) {
        if (value == entry.Name) {
            palette = entry.Id;
            return std::nullopt;
        }
    }
    return QStringLiteral("неизвестная палитра «%1»: нужно %2").arg(value, PaletteWords(u" или "));
}

QCommandLineOption OutputOption() {
    return QCommandLineOption(QStringLiteral("output"),
                              QStringLiteral("Файл картинки (обязательно); формат по расширению; "
                                             "- - стандартный вывод."),
                              QStringLiteral("FILE"));
}

QCommandLineOption FormatOption() {
    return QCommandLineOption(QStringLiteral("format"),
                              QStringLiteral("Формат вместо расширения (для --output - по "
                                             "умолчанию png)."),
                              QStringLiteral("bmp|jpg|png|pdf"));
}

std::optional<QString> ReadPictureFileOptions(const QCommandLineParser& parser,
                                              const QCommandLineOption& output,
                                              const QCommandLineOption& format,
                                              TPictureFile& file) {
    if (!parser.isSet(output))
        return QStringLiteral("не задан файл картинки: --output ФАЙЛ");
    file.Path = parser.value(output);
    // Makes a name whose extension decides the format: "--format jpg" gives ".jpg", a path of "-"
    // alone gives ".png", and otherwise the path speaks for itself. "--output a.png --format bmp"
    // therefore puts a BMP into a.png.
    const QString named = parser.isSet(format)          ? u'.' + parser.value(format)
                          : IsStandardStream(file.Path) ? QStringLiteral(".png")
                                                        : file.Path;
    const std::optional<TExportFormat> found = ExportFormatForPath(named);
    if (!found) {
        // The message blames the option the name came from; --format takes bare words, so the dots
        // are removed from the list.
        return (parser.isSet(format)
                    ? QStringLiteral("неизвестный формат «%1» в --format: нужно %2")
                          .arg(parser.value(format), ExportSuffixList().remove(u'.'))
                    : QStringLiteral("неизвестный формат файла «%1»: нужно расширение %2")
                          .arg(file.Path, ExportSuffixList()));
    }
    file.Format = *found;
    return std::nullopt;
}

int WritePictureFile(TExportPicture picture, const TPictureFile& file, QTextStream& out,
                     QTextStream& err) {
    const TExportFormatRow& format = ExportFormatRow(file.Format);
    // Encode receives ready pixels for an image format, while a page format gets the picture
    // without this step. Pixels is filled in the by-value copy, so the caller's picture stays
    // unchanged.
    if (!format.Page)
        picture.Pixels = DrawPixels(picture);
    const TEncodedImage encoded = format.Encode(picture);
    // A picture that failed to encode skips this branch even for "-", and is reported by the
    // common error message below.
    if (IsStandardStream(file.Path) && encoded.Ok()) {
        return WriteBinaryOutput(out, err,
                                 [&](QIODevice& device) {
                                     // A short write counts as a failure too, as does the -1 that
                                     // Qt returns on an error.
                                     return device.write(encoded.Bytes) == encoded.Bytes.size();
                                 })
                   ? StatusOk
                   : StatusNotWritten;
    }
    // After a failed encoding the file is not touched, and the encoder's reason is the one
    // reported.
    const TFailure failure =
        encoded.Ok() ? WriteWholeFile(file.Path, encoded.Bytes) : encoded.Failure;
    if (!failure.Ok()) {
        err << RenderPrefix
            << (format.Page ? QStringLiteral("PDF не сохранен в файл %1: %2\n")
                            : QStringLiteral("картинка не сохранена в файл %1: %2\n"))
                   .arg(file.Path, failure.Reason());
        return StatusNotWritten;
    }
    out << (format.Page ? QStringLiteral("страница PDF с картинкой %1 x %2 сохранена в %3\n")
                        : QStringLiteral("картинка %1 x %2 сохранена в %3\n"))
               .arg(picture.Size.width())
               .arg(picture.Size.height())
               .arg(file.Path);
    // The picture is there: a line that cannot be shown does not make it a failure to write
    // the file, and is told with a status of its own.
    if (const int error = FlushStandardOutput(out); error != 0) {
        err << RenderPrefix
            << QStringLiteral("картинка сохранена в %1, но сообщение об этом не выведено в "
                              "стандартный вывод: %2\n")
                   .arg(file.Path, FailureReason(FailureOfSystemError(error)));
        return StatusNoticeLost;
    }
    return StatusOk;
}

} // namespace kvarelon
