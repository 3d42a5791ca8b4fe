/*
 * Turns a kind of failure into the Russian phrase shown to the user. The phrases stand in one
 * table, where each row also says whether its %1 takes the folder of the path, the detail text or
 * nothing. A TFailure stores only the kind, path and detail; the phrase is put together each time
 * Reason() is called.
 */
#include "platform/failure.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace kvarelon {

namespace {

// What a wording's %1 stands for.
enum class TFill : std::uint8_t { Nothing, Folder, Detail };

// Fill and Text have to agree: a %1 in a row marked Nothing would reach the user as it stands, and
// a row marked Folder or Detail needs a %1 for its value to appear.
struct TWording {
    TFailureKind Kind;
    TFill Fill;
    const char* Text; // UTF-8
};

// Every phrase the user may read about a failure. One condition, one phrase.
constexpr TWording Wordings[] = {
    {TFailureKind::NoSuchFile, TFill::Nothing, "такого файла нет"},
    {TFailureKind::NoSuchFolder, TFill::Folder, "нет папки %1"},
    {TFailureKind::IsFolder, TFill::Nothing, "по этому пути находится папка, а не файл"},
    {TFailureKind::NotRegularFile, TFill::Nothing,
     "по этому пути находится не обычный файл, а устройство или канал"},
    {TFailureKind::NoFilePermission, TFill::Nothing, "нет прав на доступ к этому файлу"},
    {TFailureKind::NoFolderPermission, TFill::Folder, "нет прав на запись в папку %1"},
    {TFailureKind::DiskFull, TFill::Nothing, "на диске не хватает места"},
    {TFailureKind::ReadOnlyDisk, TFill::Nothing, "диск доступен только для чтения"},
    {TFailureKind::NameTooLong, TFill::Nothing, "слишком длинное имя файла"},
    {TFailureKind::SymlinkLoop, TFill::Nothing, "слишком много символических ссылок"},
    {TFailureKind::QuotaExceeded, TFill::Nothing, "превышена дисковая квота"},
    {TFailureKind::TooManyOpenFiles, TFill::Nothing, "открыто слишком много файлов"},
    {TFailureKind::OutOfMemory, TFill::Nothing, "не хватает памяти"},
    {TFailureKind::FileTooLarge, TFill::Nothing, "файл слишком велик"},
    {TFailureKind::FileBusy, TFill::Nothing, "файл занят системой или другой программой"},
    {TFailureKind::InputOutput, TFill::Nothing, "ошибка ввода-вывода"},
    {TFailureKind::NotAList, TFill::Detail, "файл больше %1 МБ - это не список дат рождения"},
    {TFailureKind::ListTooLarge, TFill::Detail,
     "список занял бы больше %1 МБ, а такой файл программа не откроет"},
    {TFailureKind::ListEncoding, TFill::Detail,
     "файл в кодировке %1, а программа читает списки только в кодировках Windows-1251 и UTF-8"},
    {TFailureKind::EmptyPicture, TFill::Nothing, "картинка пуста"},
    {TFailureKind::TooLargeForBmp, TFill::Nothing, "картинка слишком велика для BMP-файла"},
    {TFailureKind::TooLargeForJpeg, TFill::Nothing, "картинка слишком велика для JPEG-файла"},
    {TFailureKind::JpegCompression, TFill::Detail, "ошибка сжатия JPEG: %1"},
    {TFailureKind::PngEncoding, TFill::Nothing, "ошибка записи PNG"},
    {TFailureKind::PdfNotMade, TFill::Nothing, "PDF не создан"},
    {TFailureKind::PrinterNotReady, TFill::Nothing, "принтер не готов к печати"},
};

} // namespace

QString FailureReason(TFailureKind kind, const QString& path, const QString& detail) {
    // The first row of a kind wins, so a second row for the same kind would never be read.
    const auto* const row = std::find_if(std::begin(Wordings), std::end(Wordings),
                                         [kind](const TWording& w) { return w.Kind == kind; });
    // TFailureKind::None has no row and ends here, which is why Reason() is empty after a success.
    // A new kind added without a wording would give an empty phrase too.
    if (row == std::end(Wordings))
        return {};
    const QString text = QString::fromUtf8(row->Text);
    switch (row->Fill) {
    case TFill::Nothing:
        return text;
    case TFill::Folder:
        // absolutePath drops the file name: "/home/lists/a.txt" gives "/home/lists". A relative
        // path is completed from the current directory at the time of this call, not at the time
        // of the failure.
        return text.arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    case TFill::Detail:
        // The detail goes in unchecked: "16" for NotAList gives "файл больше 16 МБ", while an
        // empty detail leaves a gap in the phrase.
        return text.arg(detail);
    }
    // The switch returns for each of the three TFill values, so this serves only a value outside
    // them.
    return text;
}

QString TFailure::Reason() const {
    return FailureReason(Kind, Path, Detail);
}

TFailure Failed(TFailureKind kind, const QString& path, const QString& detail) {
    // The values fill the fields in the order of their declaration. Path and Detail are both
    // QString, so swapping them in the struct would still compile and mix them up here.
    return {kind, path, detail};
}

} // namespace kvarelon
