/*
 * Draws a person's rhythms over a run of days into a picture file. The person and the days are
 * read by the same reader as for the text listing, with a lower limit on the count; then the
 * chosen day, the palette and the file options are read, each only while no error has been found,
 * so at most one message comes out. DaysPictureOf gathers what the drawing needs into a
 * TDaysPicture, and WritePictureFile gets the drawing as a function together with the size and the
 * background.
 */
#include "cli/days_render.h"

#include "charts/days_panel.h"
#include "charts/days_picture.h"
#include "cli/picture_file.h"
#include "list/birth_checks.h"
#include "platform/export_formats.h"
#include "state/palette.h"

namespace kvarelon {

namespace {

// The palette words are filled into the first text alone, before the options' help is joined on,
// so a percent sign in that help stays as it is. The size is written out by hand and must follow
// DaysPictureSize.
QString DaysRenderHelp(const QList<QCommandLineOption>& options) {
    return QStringLiteral("Использование: kvarelon render days --birth DD.MM.YYYY [--hour H] "
                          "[--name NAME]\n"
                          "                       [--from YYYY-MM-DD] [--count N] [--palette %1]\n"
                          "                       [--mark-today] [--day YYYY-MM-DD] --output "
                          "FILE\n"
                          "                       [--format bmp|jpg|png|pdf]\n"
                          "\n"
                          "Рисует ритмы по дням в файл картинки 800 x 500 точек: три кривые "
                          "за --count дней\n"
                          "с --from, значения от -100 до +100, переходы через ноль - квадратами "
                          "на нулевой\n"
                          "линии в те же моменты, что флажки графика биоритмов; выходные "
                          "затенены.\n"
                          "Та же картинка, что записывает «Сохранить картинку…» окна «Ритмы по "
                          "дням»:\n"
                          "--mark-today отмечает сегодняшний день, --day - день, выбранный в "
                          "окне.\n"
                          "\n"
                          "Параметры:\n")
               .arg(PaletteWords(u"|", QStringLiteral("|"))) +
           OptionsHelp(options) +
           QStringLiteral("\n"
                          "Формат файла выбирается по расширению или параметром --format: "
                          ".bmp, .jpg или .jpeg,\n"
                          ".png, .pdf; --output - выводит картинку в стандартный вывод.\n"
                          "Без --mark-today картинка не зависит от часов компьютера (если задан "
                          "--from).\n"
                          "Ошибки выводятся в поток ошибок, код выхода 2. Если файл не удалось "
                          "записать, код 1.\n");
}

// DaysRenderOptions fills these by position, and the last six have the same type: a changed order
// here alone would still compile and give the options each other's meaning.
struct TDaysRenderOptions {
    TDaysOptions Days;
    QCommandLineOption Palette;
    QCommandLineOption MarkToday;
    QCommandLineOption Day;
    QCommandLineOption Output;
    QCommandLineOption Format;
    QCommandLineOption Help;

    QList<QCommandLineOption> All() const {
        return Days.All() +
               QList<QCommandLineOption>{Palette, MarkToday, Day, Output, Format, Help};
    }
};

// The limit named in the help of --count here has to be the one RenderDaysCommand passes to
// ReadDaysRequest.
TDaysRenderOptions DaysRenderOptions() {
    return {
        DaysOptions(QStringLiteral("Имя для подписи на картинке."), MostDrawnDays),
        PaletteOption(),
        QCommandLineOption(QStringLiteral("mark-today"),
                           QStringLiteral("Отметить сегодняшний день рамкой и линией.")),
        QCommandLineOption(QStringLiteral("day"),
                           QStringLiteral("Выбранный день, отмеченный линией, - один из дней "
                                          "картинки (с --mark-today по умолчанию сегодня)."),
                           QStringLiteral("YYYY-MM-DD")),
        OutputOption(),
        FormatOption(),
        HelpOption(),
    };
}

// --day: one of the picture's days.
std::optional<QString> ReadChosenDay(const QString& text, const TDaysRequest& request,
                                     std::optional<TChartDay>& chosen) {
    // Needs a request that has already passed ReadDaysRequest, since the range comes from its
    // First and Count. chosen is set before the range is checked, so after an error it may hold a
    // day outside the picture.
    chosen = ParseIsoDay(text);
    if (!chosen) {
        return QStringLiteral("неверная дата «%1» в --day: нужно ГГГГ-ММ-ДД, например 2009-01-11")
            .arg(text);
    }
    // Both ends belong to the picture: 28 days from 2009-01-11 end on 2009-02-07.
    const TChartDay last = AddDays(request.First, request.Count - 1);
    if (*chosen < request.First || last < *chosen) {
        return QStringLiteral("день %1 в --day не из дней картинки: они с %2 по %3")
            .arg(DayRussianDate(*chosen), DayRussianDate(request.First), DayRussianDate(last));
    }
    return std::nullopt;
}

} // namespace

// Without today neither Today nor Chosen is set, so the result depends on the request and the
// colours alone.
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
    // Both command words, "render" and "days", move into the program's name, so the options start
    // at the fourth argument.
    const QStringList parserArguments =
        QStringList{arguments.value(0) + QStringLiteral(" render days")} + arguments.mid(3);
    if (const std::optional<int> answered = ParseCommandOptions(
            parser, all, parserArguments, QStringLiteral("kvarelon render"),
            [&] { return DaysRenderHelp(all); }, out, err))
        return *answered;

    TDaysRequest request;
    // The first palette of the list is the one used when the option does not name another; the
    // list must not be empty.
    TPalette palette = Palettes().front().Id;
    TPictureFile file;
    std::optional<QString> error =
        ReadDaysRequest(parser, options.Days, today, MostDrawnDays, request);
    std::optional<TChartDay> chosen;
    // The test of error comes first because ReadChosenDay would otherwise measure the day against
    // a request that is only partly filled.
    if (!error && parser.isSet(options.Day))
        error = ReadChosenDay(parser.value(options.Day), request, chosen);
    if (!error)
        error = ReadPaletteOption(parser, options.Palette, palette);
    if (!error)
        error = ReadPictureFileOptions(parser, options.Output, options.Format, file);
    if (error) {
        err << RenderPrefix << *error << '\n';
        return StatusBadInput;
    }

    TChartColours colours;
    ApplyPalette(colours, palette);
    TDaysPicture days = DaysPictureOf(
        request, colours, parser.isSet(options.MarkToday) ? std::optional(today) : std::nullopt);
    // Has to follow DaysPictureOf, which with --mark-today chooses today: --day then replaces the
    // chosen day, while Today stays marked.
    if (chosen)
        days.Chosen = chosen;
    // The same size goes to the file and to the drawing, so the picture fills its canvas. The
    // function refers to the local days, which lives until the call returns.
    return WritePictureFile(
        {DaysPictureSize, colours.BackColor, QStringLiteral("Кварелон"),
         [&](TCanvas& canvas) { DrawDaysPicture(days, canvas, DaysPictureSize); }, QImage()},
        file, out, err);
}

} // namespace kvarelon
