#include "cli/days_render.h"

#include "charts/days_picture.h"
#include "list/birth_checks.h"
#include "platform/export_formats.h"
#include "platform/file_errors.h"
#include "state/palette.h"

#include <span>

namespace kvarelon {

namespace {

const QString DaysRenderPrefix = QStringLiteral("kvarelon render: ");

// "normal|dark" or "normal или dark", with a note after the first, the default.
QString PaletteNames(const QString& last, const QString& others,
                     const QString& afterDefault = QString()) {
    QString names;
    const std::span<const TPaletteEntry> palettes = Palettes();
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        if (i > 0)
            names += i + 1 == palettes.size() ? last : others;
        names += palettes[i].Name;
        if (i == 0)
            names += afterDefault;
    }
    return names;
}

QString DaysRenderHelp(const QList<QCommandLineOption>& options) {
    return QStringLiteral("Использование: kvarelon render days --birth DD.MM.YYYY [--hour H] "
                          "[--name NAME]\n"
                          "                       [--from YYYY-MM-DD] [--count N] [--palette %1]\n"
                          "                       [--mark-today] --output FILE\n"
                          "\n"
                          "Рисует ритмы по дням в файл картинки 800 x 500 точек: три кривые "
                          "за --count дней\n"
                          "с --from, значения от -100 до +100, переходы через ноль - квадратами "
                          "на нулевой\n"
                          "линии в те же моменты, что флажки графика биоритмов; выходные "
                          "затенены.\n"
                          "\n"
                          "Параметры:\n")
               .arg(PaletteNames(QStringLiteral("|"), QStringLiteral("|"))) +
           OptionsHelp(options) +
           QStringLiteral("\n"
                          "Формат файла выбирается по расширению: .bmp, .jpg или .jpeg, .png, "
                          ".pdf.\n"
                          "Без --mark-today картинка не зависит от часов компьютера (если задан "
                          "--from).\n"
                          "Ошибки выводятся в поток ошибок, код выхода 2. Если файл не удалось "
                          "записать, код 1.\n");
}

struct TDaysRenderOptions {
    TDaysOptions Days;
    QCommandLineOption Palette;
    QCommandLineOption MarkToday;
    QCommandLineOption Output;
    QCommandLineOption Help;

    QList<QCommandLineOption> All() const {
        return {Days.Person.Birth, Days.Person.Hour, Days.Person.Name, Days.From, Days.Count,
                Palette,           MarkToday,        Output,           Help};
    }
};

TDaysRenderOptions DaysRenderOptions() {
    return {
        DaysOptions(QStringLiteral("Имя для подписи на картинке."), MostDrawnDays),
        QCommandLineOption(QStringLiteral("palette"),
                           QStringLiteral("Палитра: %1.")
                               .arg(PaletteNames(QStringLiteral(" или "), QStringLiteral(", "),
                                                 QStringLiteral(" (по умолчанию)"))),
                           PaletteNames(QStringLiteral("|"), QStringLiteral("|"))),
        QCommandLineOption(QStringLiteral("mark-today"),
                           QStringLiteral("Отметить сегодняшний день рамкой и линией.")),
        QCommandLineOption(QStringLiteral("output"),
                           QStringLiteral("Файл картинки (обязательно); формат по расширению."),
                           QStringLiteral("FILE")),
        HelpOption(),
    };
}

// The palette, the output file and its format; the error text when one is wrong.
std::optional<QString> ReadPictureOptions(const QCommandLineParser& parser,
                                          const TDaysRenderOptions& options, TPalette& palette,
                                          QString& path, TExportFormat& format) {
    if (parser.isSet(options.Palette)) {
        const QString value = parser.value(options.Palette);
        bool known = false;
        for (const TPaletteEntry& entry : Palettes()) {
            if (value == entry.Name) {
                palette = entry.Id;
                known = true;
            }
        }
        if (!known)
            return QStringLiteral("неизвестная палитра «%1»: нужно %2")
                .arg(value, PaletteNames(QStringLiteral(" или "), QStringLiteral(", ")));
    }
    if (!parser.isSet(options.Output))
        return QStringLiteral("не задан файл картинки: --output ФАЙЛ");
    path = parser.value(options.Output);
    const std::optional<TExportFormat> found = ExportFormatForPath(path);
    if (!found) {
        return QStringLiteral("неизвестный формат файла «%1»: нужно расширение %2")
            .arg(path, ExportSuffixList());
    }
    format = *found;
    return std::nullopt;
}

} // namespace

TDaysPicture DaysPictureOf(const TDaysRequest& request, const TChartColours& colours,
                           std::optional<QDate> today) {
    TDaysPicture picture;
    picture.Colours = colours;
    picture.Birth = request.Birth;
    const TBirthData& birth = request.Birth;
    picture.Caption = BirthCaption(request.Name, birth.Day, birth.Month, birth.Year, birth.Hour);
    picture.First = request.First;
    picture.Count = request.Count;
    if (today) {
        picture.Today = TChartDay{static_cast<std::uint16_t>(today->year()),
                                  static_cast<std::uint8_t>(today->month()),
                                  static_cast<std::uint8_t>(today->day())};
        picture.Chosen = picture.Today;
    }
    return picture;
}

int RenderDaysCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                      QDate today) {
    const TDaysRenderOptions options = DaysRenderOptions();
    const QList<QCommandLineOption> all = options.All();
    QCommandLineParser parser;
    const QStringList parserArguments =
        QStringList{arguments.value(0) + QStringLiteral(" render days")} + arguments.mid(3);
    if (const std::optional<int> answered = ParseCommandOptions(
            parser, all, parserArguments, QStringLiteral("kvarelon render"),
            [&] { return DaysRenderHelp(all); }, out, err))
        return *answered;

    TDaysRequest request;
    TPalette palette = Palettes().front().Id;
    QString path;
    TExportFormat format = TExportFormat::Png;
    std::optional<QString> error =
        ReadDaysRequest(parser, options.Days, today, MostDrawnDays, request);
    if (!error)
        error = ReadPictureOptions(parser, options, palette, path, format);
    if (error) {
        err << DaysRenderPrefix << *error << '\n';
        return StatusBadInput;
    }

    TChartColours colours;
    ApplyPalette(colours, palette);
    const TDaysPicture days = DaysPictureOf(
        request, colours, parser.isSet(options.MarkToday) ? std::optional(today) : std::nullopt);
    TExportPicture picture{DaysPictureSize, colours.BackColor, QStringLiteral("Кварелон"),
                           [&](TCanvas& canvas) { DrawDaysPicture(days, canvas, DaysPictureSize); },
                           QImage()};
    const TExportFormatRow& row = ExportFormatRow(format);
    if (!row.Page)
        picture.Pixels = DrawPixels(picture);
    const TEncodedImage file = row.Encode(picture);
    const TFailure failure = file.Ok() ? WriteWholeFile(path, file.Bytes) : file.Failure;
    if (!failure.Ok()) {
        err << DaysRenderPrefix
            << (row.Page ? QStringLiteral("PDF не сохранен в файл %1: %2\n")
                         : QStringLiteral("картинка не сохранена в файл %1: %2\n"))
                   .arg(path, failure.Reason());
        return StatusNotWritten;
    }
    out << (row.Page ? QStringLiteral("страница PDF с картинкой %1 x %2 сохранена в %3\n")
                     : QStringLiteral("картинка %1 x %2 сохранена в %3\n"))
               .arg(DaysPictureSize.width())
               .arg(DaysPictureSize.height())
               .arg(path);
    return StatusOk;
}

} // namespace kvarelon
