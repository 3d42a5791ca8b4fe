#pragma once

#include "platform/export_formats.h"
#include "state/palette.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QTextStream>

#include <optional>

namespace kvarelon {

// What "render" prints its messages after.
inline const QString RenderPrefix = QStringLiteral("kvarelon render: ");

// The palettes' command-line words: "normal или dark" for the separator " или " before the last
// word (others before the others), "normal|dark" for "|"; afterDefault follows the first word,
// the default.
QString PaletteWords(QStringView last, const QString& others = QStringLiteral(", "),
                     const QString& afterDefault = QString());

// --palette normal|dark, the normal palette when not given.
QCommandLineOption PaletteOption();
std::optional<QString> ReadPaletteOption(const QCommandLineParser& parser,
                                         const QCommandLineOption& option, TPalette& palette);

// Where a picture goes: a file, or standard output for "-", and in which format.
struct TPictureFile {
    QString Path;
    TExportFormat Format = TExportFormat::Png;
};

// --output FILE (required; "-" is standard output) and --format bmp|jpg|png|pdf (over the
// file's extension; PNG for standard output when not given).
QCommandLineOption OutputOption();
QCommandLineOption FormatOption();
std::optional<QString> ReadPictureFileOptions(const QCommandLineParser& parser,
                                              const QCommandLineOption& output,
                                              const QCommandLineOption& format, TPictureFile& file);

// Draws the picture in the file's format and writes it to its file or standard output; says in
// one line on out what was written (nothing for standard output) or on err why it was not.
// Returns the exit status: 0 when it was written, 1 when it could not be, 3 when the file was
// written but the line that says so could not be.
int WritePictureFile(TExportPicture picture, const TPictureFile& file, QTextStream& out,
                     QTextStream& err);

} // namespace kvarelon
