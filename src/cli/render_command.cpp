/*
 * Carries out the render command, from its argument list to an exit status. RunRenderCommand makes
 * sure that a GUI application exists, and RenderCommand picks the chart kind or hands the days
 * picture on to its own command. For the other kinds the options are parsed and checked into a
 * TRenderRequest, which PictureOf turns into the state the chart drawing works from. RenderToFile
 * then passes a drawing callback to WritePictureFile. The kind has to be set first, since it
 * decides which options exist and which checks apply, and nothing is drawn until the whole request
 * has passed.
 */
#include "cli/render_command.h"

#include "charts/redraw.h"
#include "cli/cli_values.h"
#include "cli/days_render.h"
#include "cli/picture_file.h"
#include "list/birth_checks.h"
#include "platform/export_formats.h"
#include "platform/fonts.h"
#include "rhythm/calendar.h"
#include "state/chart_state.h"
#include "state/palette.h"
#include "state/picture_size.h"

#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QRegularExpression>

#include <memory>
#include <optional>

namespace kvarelon {

namespace {

// Largest cell side accepted, in pixels; 200 x 200 cells make a picture of 8014 x 3183.
constexpr int LargestCell = 200;

// The days picture has no value here: RenderCommand branches off to it before a request is made.
enum class TChartKind { Biorhythm, Compatibility };

struct TPerson {
    TBirthData Birth;
    QString Name;
};

// The initial values stand for options that were not given. Year is the exception: RenderCommand
// puts the current year there before the options are read. Second stays empty for a biorhythm
// chart.
struct TRenderRequest {
    TChartKind Kind = TChartKind::Biorhythm;
    TPerson First;
    TPerson Second;
    std::uint16_t Year = 0;
    int CellWidth = 20;
    int CellHeight = 30;
    QDate MarkedToday; // the day whose cell is framed; null frames none
    TPalette Palette = TPalette::Normal;
    TPictureFile File;
};

std::optional<QString> ReadPerson(const QCommandLineParser& parser, const TPersonOptions& options,
                                  TPerson& person) {
    if (std::optional<QString> error =
            ReadBirthOptions(parser, options.Birth, options.Hour, person.Birth))
        return error;
    return ReadNameOption(parser, options.Name, person.Name);
}

// "WxH" in pixels; the picture of a window with such cells must have at least one row.
std::optional<QString> ReadCellOption(const QCommandLineParser& parser,
                                      const QCommandLineOption& option, TRenderRequest& request) {
    if (!parser.isSet(option))
        return std::nullopt;
    // At most four digits per number keep toInt from overflowing: "9999x9999" still matches and is
    // turned down by the range check. Spaces around the value are ignored, though the error text
    // quotes it as typed.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})[xX](\\d{1,4})$"));
    const QString value = parser.value(option);
    const QRegularExpressionMatch match = pattern.match(value.trimmed());
    if (!match.hasMatch()) {
        return QStringLiteral("неверный размер клетки «%1» в --cell: нужно ШИРИНАxВЫСОТА, "
                              "например 20x30")
            .arg(value);
    }
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    const QSize picture = ExportedPictureSize(OuterSizeForCells(width, height));
    // The height has no lower limit of its own here: one that is too small shows up as a picture
    // with no rows left. The width needs its explicit minimum of 1 and shares the upper limit of
    // 200 with the height.
    if (width < 1 || width > LargestCell || height > LargestCell || picture.width() <= 0 ||
        picture.height() <= 0) {
        return QStringLiteral("размер клетки «%1» вне допустимого: ширина от 1 до %2, высота "
                              "от 2 до %2")
            .arg(value)
            .arg(LargestCell);
    }
    request.CellWidth = width;
    request.CellHeight = height;
    return std::nullopt;
}

QString Usage() {
    // One arg call is enough for the three usages, because it replaces every %1 in the text.
    return QStringLiteral(
               "Использование: kvarelon render bio --birth DD.MM.YYYY [--hour H] [--name NAME]\n"
               "                       [--year YYYY] [--cell WxH] [--palette %1] [--mark-today]\n"
               "                       --output FILE [--format bmp|jpg|png|pdf]\n"
               "       kvarelon render compat --birth1 DD.MM.YYYY [--hour1 H] [--name1 NAME]\n"
               "                       --birth2 DD.MM.YYYY [--hour2 H] [--name2 NAME] [--year "
               "YYYY]\n"
               "                       [--cell WxH] [--palette %1] --output FILE\n"
               "                       [--format bmp|jpg|png|pdf]\n"
               "       kvarelon render days --birth DD.MM.YYYY [--hour H] [--name NAME]\n"
               "                       [--from YYYY-MM-DD] [--count N] [--palette %1]\n"
               "                       [--mark-today] --output FILE [--format bmp|jpg|png|pdf]\n")
        .arg(PaletteWords(u"|", QStringLiteral("|")));
}

// An empty list gives the general help, without a parameter section, for a user who has not named
// a chart kind; otherwise the section lists that kind's options.
QString RenderHelp(const QList<QCommandLineOption>& options) {
    QString text =
        Usage() + QStringLiteral("\n"
                                 "Рисует график биоритмов одного человека (bio) или график "
                                 "совместимости\n"
                                 "двух людей (compat) на год в файл картинки, без окна и без "
                                 "дисплея.\n"
                                 "Картинка такая же, какую записывает меню \"Вывод\" окна с "
                                 "выбранным размером\n"
                                 "клетки: для 20x30 это 784 x 450 точек. days рисует ритмы "
                                 "по дням\n"
                                 "(kvarelon render days --help); --mark-today обводит "
                                 "сегодняшний день.\n");
    if (!options.isEmpty())
        text += QStringLiteral("\nПараметры:\n") + OptionsHelp(options);
    text += QStringLiteral(
        "\n"
        "Формат файла выбирается по расширению или параметром --format: .bmp (24 бита\n"
        "на точку), .jpg или .jpeg (качество 90), .png; .pdf - страница A4 альбомной\n"
        "ориентации с той же картинкой в векторном виде (текст подписей можно искать и\n"
        "копировать). --output - выводит картинку в стандартный вывод (PNG, если\n"
        "--format не задает другой формат).\n"
        "Даты проверяются так же, как в окне ввода; ошибки выводятся в поток ошибок,\n"
        "код выхода 2. Если файл не удалось записать, код 1; если файл записан, но\n"
        "сообщение об этом не удалось вывести, код 3.\n");
    return text;
}

// What the window would draw for the request: the chart, its cells and colours, the year,
// the birth data and the caption lines.
TChartPicture PictureOf(const TRenderRequest& request) {
    TChartPicture picture;
    ApplyPalette(picture, request.Palette);
    picture.Year = request.Year;
    // The casts lose nothing: ReadCellOption lets through no cell side above 200, and the defaults
    // are 20 and 30.
    picture.CellWidth = static_cast<std::uint16_t>(request.CellWidth);
    picture.CellHeight = static_cast<std::uint16_t>(request.CellHeight);
    const TBirthData& first = request.First.Birth;
    const TBirthData& second = request.Second.Birth;
    const QString firstCaption = BirthCaption(request.First.Name, first);
    // The biorhythm chart returns early with the second person's fields untouched. Today is set
    // only in this branch, so a compatibility chart gets no framed day.
    if (request.Kind == TChartKind::Biorhythm) {
        picture.ChartMode = TChartMode::cmBiorhythm;
        picture.BioBirth = first;
        picture.BioName = request.First.Name;
        picture.BioCaption = firstCaption;
        picture.Today = request.MarkedToday;
        return picture;
    }
    picture.ChartMode = TChartMode::cmCompatibility;
    picture.Birth1 = first;
    picture.Birth2 = second;
    picture.Name1 = request.First.Name;
    picture.Name2 = request.Second.Name;
    picture.Caption1 = firstCaption;
    picture.Caption2 = BirthCaption(request.Second.Name, second);
    return picture;
}

// Draws the chart as the window would show it and writes it; returns the exit status.
int RenderToFile(const TRenderRequest& request, QTextStream& out, QTextStream& err) {
    const TChartPicture chart = PictureOf(request);

    // A main window of this outer size on a classic frame, exported from the menu.
    const QSize outer = OuterSizeForCells(request.CellWidth, request.CellHeight);
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // The picture size and the drawing both come from the same outer size, so they have to change
    // together. The callback holds references to chart and outer, which live until
    // WritePictureFile returns. The empty image at the end is the place for the pixels, filled
    // there when the format needs them.
    return WritePictureFile({ExportedPictureSize(outer),
                             Rgb(window.red(), window.green(), window.blue()),
                             QStringLiteral("Кварелон"),
                             [&](TCanvas& canvas) { RedrawChart(chart, canvas, outer); }, QImage()},
                            request.File, out, err);
}

// The options of "render" for one kind of chart, in the order the help lists them.
struct TRenderOptions {
    TPersonOptions First;
    TPersonOptions Second;
    QCommandLineOption Year;
    QCommandLineOption Cell;
    QCommandLineOption Palette;
    QCommandLineOption MarkToday; // the biorhythm chart's only
    QCommandLineOption Output;
    QCommandLineOption Format;
    QCommandLineOption Help;

    // Only the options returned here reach the parser. The others, the second person's for bio and
    // MarkToday for compat, still exist as members but must not be looked up: Qt warns about an
    // option the parser does not know.
    QList<QCommandLineOption> All(bool bio) const {
        QList<QCommandLineOption> options{First.Birth, First.Hour, First.Name};
        if (!bio)
            options << Second.Birth << Second.Hour << Second.Name;
        options << Year << Cell << Palette;
        if (bio)
            options << MarkToday;
        options << Output << Format << Help;
        return options;
    }
};

// The values follow the member order of TRenderOptions. From Year on the members share one type,
// so two swapped entries would compile and exchange their meanings. The first person's options
// carry no digit for bio and a "1" for compat, as in --birth and --birth1.
TRenderOptions RenderOptions(bool bio) {
    return {
        PersonOptions(bio ? QString() : QStringLiteral("1")),
        PersonOptions(QStringLiteral("2")),
        QCommandLineOption(QStringLiteral("year"),
                           QStringLiteral("Год графика (по умолчанию текущий)."),
                           QStringLiteral("YYYY")),
        QCommandLineOption(
            QStringLiteral("cell"),
            QStringLiteral("Размер клетки в точках, ШИРИНАxВЫСОТА (по умолчанию 20x30)."),
            QStringLiteral("WxH")),
        PaletteOption(),
        QCommandLineOption(QStringLiteral("mark-today"),
                           QStringLiteral("Обвести рамкой сегодняшний день, если он в этом году.")),
        OutputOption(),
        FormatOption(),
        HelpOption(),
    };
}

// Reads and checks the options into request; the error text when one is wrong.
std::optional<QString> ReadRenderRequest(const QCommandLineParser& parser,
                                         const TRenderOptions& options, QDate today,
                                         TRenderRequest& request) {
    const bool bio = request.Kind == TChartKind::Biorhythm;
    // Each step runs only while there is no error, so the user is told about the first wrong
    // option alone, in this order.
    std::optional<QString> error = ReadPerson(parser, options.First, request.First);
    if (!error && !bio)
        error = ReadPerson(parser, options.Second, request.Second);
    if (!error)
        error = ReadYearOption(parser, options.Year, request.Year);
    if (!error)
        error = ReadCellOption(parser, options.Cell, request);
    if (!error)
        error = ReadPaletteOption(parser, options.Palette, request.Palette);
    if (!error)
        error = ReadPictureFileOptions(parser, options.Output, options.Format, request.File);
    // Testing bio first keeps the parser from being asked about an option that compat does not
    // register.
    if (!error && bio && parser.isSet(options.MarkToday))
        request.MarkedToday = today;
    if (!error) {
        const TBirthData& one = request.First.Birth;
        const TBirthData& two = request.Second.Birth;
        // These checks come last, so a malformed option is reported before a birth date the chart
        // cannot use. An empty text means that the check passed. Both people are checked, but the
        // first one's message wins.
        const QString check = bio ? CheckBiorhythmBirth(one.Day, one.Month, one.Hour)
                                  : CheckCompatibilityPerson(one.Day, one.Month, one.Hour, 1);
        const QString second =
            bio ? QString() : CheckCompatibilityPerson(two.Day, two.Month, two.Hour, 2);
        if (!check.isEmpty())
            error = BirthCheckMessage(check, one, options.First.Hour);
        else if (!second.isEmpty())
            error = BirthCheckMessage(second, two, options.Second.Hour);
    }
    return error;
}

// The command once a GUI application is there.
int RenderCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, QDate today) {
    // value gives an empty string when the argument is missing, which leads to the "kind not
    // given" message below instead of an access past the end.
    const QString kind = arguments.value(2);
    if (AsksForHelp(kind)) {
        out << RenderHelp({});
        return StatusOk;
    }
    if (kind == QLatin1String("days"))
        return RenderDaysCommand(arguments, out, err, today);
    TRenderRequest request;
    if (kind == QLatin1String("bio")) {
        request.Kind = TChartKind::Biorhythm;
    } else if (kind == QLatin1String("compat")) {
        request.Kind = TChartKind::Compatibility;
    } else {
        err << RenderPrefix
            << (kind.isEmpty()
                    ? QStringLiteral("не задан вид графика: bio, compat или days")
                    : QStringLiteral("неизвестный вид графика «%1»: нужно bio, compat или days")
                          .arg(kind))
            << QStringLiteral(" (справка: kvarelon render --help)\n");
        return StatusBadInput;
    }
    const bool bio = request.Kind == TChartKind::Biorhythm;
    // Set before the options are read, so that it can stand as the default.
    request.Year = static_cast<std::uint16_t>(today.year());

    const TRenderOptions options = RenderOptions(bio);
    const QList<QCommandLineOption> all = options.All(bio);

    QCommandLineParser parser;
    // The parser takes the first entry for the program name, so the three leading words are joined
    // into one: "kvarelon", "render", "bio", "--birth" becomes "kvarelon render bio", "--birth".
    // Otherwise "render" and "bio" would count as positional arguments.
    const QStringList parserArguments =
        QStringList{arguments.value(0) + QStringLiteral(" render ") + kind} + arguments.mid(3);
    // A value here is the exit status of a command that is already finished; without one the work
    // goes on. The help text is built only if it is called for.
    if (const std::optional<int> answered = ParseCommandOptions(
            parser, all, parserArguments, QStringLiteral("kvarelon render"),
            [&] { return RenderHelp(all); }, out, err))
        return *answered;

    if (const std::optional<QString> error = ReadRenderRequest(parser, options, today, request)) {
        err << RenderPrefix << *error << '\n';
        return StatusBadInput;
    }
    return RenderToFile(request, out, err);
}

} // namespace

int RunRenderCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                     QDate today) {
    // Text needs a GUI application; the picture is drawn without a display.
    std::unique_ptr<QGuiApplication> application;
    // Qt allows one application object per process, so an existing one is used and left alone. One
    // created here is destroyed on return.
    if (!QCoreApplication::instance()) {
        // The platform is chosen while the application is constructed, so this has to come first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt keeps referring to argc and argv for as long as the application lives, hence the
        // static storage.
        static int argc = 1;
        static char programName[] = "kvarelon";
        static char* argv[] = {programName, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    // An existing application may be a console one, which has neither the fonts nor the palette
    // that drawing uses. It cannot be replaced from here, so the command gives up.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << RenderPrefix
            << QStringLiteral("нужно графическое приложение Qt, а создано консольное\n");
        return StatusNotWritten;
    }
    RegisterFontSubstitutes();
    return RenderCommand(arguments, out, err, today);
}

} // namespace kvarelon
