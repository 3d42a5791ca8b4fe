#include "cli/render_command.h"

#include "charts/redraw.h"
#include "cli/cli_values.h"
#include "list/birth_checks.h"
#include "platform/export_formats.h"
#include "platform/file_errors.h"
#include "platform/fonts.h"
#include "rhythm/calendar.h"
#include "state/chart_state.h"
#include "state/palette.h"
#include "state/picture_size.h"

#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QRegularExpression>

#include <memory>
#include <optional>
#include <span>

namespace kvarelon {

namespace {

// Largest cell side accepted, in pixels; 200 x 200 cells make a picture of 8014 x 3183.
constexpr int LargestCell = 200;

const QString RenderPrefix = QStringLiteral("kvarelon render: ");

enum class TChartKind { Biorhythm, Compatibility };

struct TPerson {
    TBirthData Birth;
    QString Name;
};

struct TRenderRequest {
    TChartKind Kind = TChartKind::Biorhythm;
    TPerson First;
    TPerson Second;
    std::uint16_t Year = 0;
    int CellWidth = 20;
    int CellHeight = 30;
    TPalette Palette = TPalette::Normal;
    QString OutputPath;
    TExportFormat Format = TExportFormat::Png;
};

std::optional<QString> ReadPerson(const QCommandLineParser& parser, const TPersonOptions& options,
                                  TPerson& person) {
    if (std::optional<QString> error =
            ReadBirthOptions(parser, options.Birth, options.Hour, person.Birth))
        return error;
    person.Name = parser.value(options.Name);
    return std::nullopt;
}

// "WxH" in pixels; the picture of a window with such cells must have at least one row.
std::optional<QString> ReadCellOption(const QCommandLineParser& parser,
                                      const QCommandLineOption& option, TRenderRequest& request) {
    if (!parser.isSet(option))
        return std::nullopt;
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

// The palettes' command-line words: "normal или dark" for the separator " или " before the last
// word (", " before the others), "normal|dark" for "|".
QString PaletteWords(QStringView last, const QString& others = QStringLiteral(", "),
                     const QString& afterDefault = QString()) {
    QString words;
    const std::span<const TPaletteEntry> palettes = Palettes();
    for (std::size_t i = 0; i < palettes.size(); ++i) {
        if (i > 0)
            words += i + 1 == palettes.size() ? last.toString() : others;
        words += palettes[i].Name;
        if (i == 0)
            words += afterDefault;
    }
    return words;
}

std::optional<QString> ReadPaletteOption(const QCommandLineParser& parser,
                                         const QCommandLineOption& option,
                                         TRenderRequest& request) {
    if (!parser.isSet(option))
        return std::nullopt;
    const QString value = parser.value(option);
    for (const TPaletteEntry& entry : Palettes()) {
        if (value == entry.Name) {
            request.Palette = entry.Id;
            return std::nullopt;
        }
    }
    return QStringLiteral("неизвестная палитра «%1»: нужно %2").arg(value, PaletteWords(u" или "));
}

// The file of --output ("-" for standard output) and its format: the one --format names, or
// else the file's extension; PNG for standard output.
std::optional<QString> ReadOutputOption(const QCommandLineParser& parser,
                                        const QCommandLineOption& option,
                                        const QCommandLineOption& formatOption,
                                        TRenderRequest& request) {
    if (!parser.isSet(option))
        return QStringLiteral("не задан файл картинки: --output ФАЙЛ");
    request.OutputPath = parser.value(option);
    const QString named = parser.isSet(formatOption)             ? u'.' + parser.value(formatOption)
                          : IsStandardStream(request.OutputPath) ? QStringLiteral(".png")
                                                                 : request.OutputPath;
    const std::optional<TExportFormat> format = ExportFormatForPath(named);
    if (!format) {
        return (parser.isSet(formatOption)
                    ? QStringLiteral("неизвестный формат «%1» в --format: нужно %2")
                          .arg(parser.value(formatOption), ExportSuffixList().remove(u'.'))
                    : QStringLiteral("неизвестный формат файла «%1»: нужно расширение %2")
                          .arg(request.OutputPath, ExportSuffixList()));
    }
    request.Format = *format;
    return std::nullopt;
}

QString Usage() {
    return QStringLiteral(
               "Использование: kvarelon render bio --birth DD.MM.YYYY [--hour H] [--name NAME]\n"
               "                       [--year YYYY] [--cell WxH] [--palette %1] --output FILE\n"
               "                       [--format bmp|jpg|png|pdf]\n"
               "       kvarelon render compat --birth1 DD.MM.YYYY [--hour1 H] [--name1 NAME]\n"
               "                       --birth2 DD.MM.YYYY [--hour2 H] [--name2 NAME] [--year "
               "YYYY]\n"
               "                       [--cell WxH] [--palette %1] --output FILE\n"
               "                       [--format bmp|jpg|png|pdf]\n")
        .arg(PaletteWords(u"|", QStringLiteral("|")));
}

QString RenderHelp(const QList<QCommandLineOption>& options) {
    QString text =
        Usage() + QStringLiteral("\n"
                                 "Рисует график биоритмов одного человека (bio) или график "
                                 "совместимости\n"
                                 "двух людей (compat) на год в файл картинки, без окна и без "
                                 "дисплея.\n"
                                 "Картинка такая же, какую записывает меню \"Вывод\" окна с "
                                 "выбранным размером\n"
                                 "клетки: для 20x30 это 784 x 450 точек.\n");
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
        "код выхода 2. Если файл не удалось записать, код 1.\n");
    return text;
}

// What the window would draw for the request: the chart, its cells and colours, the year,
// the birth data and the caption lines.
TChartPicture PictureOf(const TRenderRequest& request) {
    TChartPicture picture;
    ApplyPalette(picture, request.Palette);
    picture.Year = request.Year;
    picture.CellWidth = static_cast<std::uint16_t>(request.CellWidth);
    picture.CellHeight = static_cast<std::uint16_t>(request.CellHeight);
    const TBirthData& first = request.First.Birth;
    const TBirthData& second = request.Second.Birth;
    const QString firstCaption =
        BirthCaption(request.First.Name, first.Day, first.Month, first.Year, first.Hour);
    if (request.Kind == TChartKind::Biorhythm) {
        picture.ChartMode = TChartMode::cmBiorhythm;
        picture.BioYear = first.Year;
        picture.BioMonth = first.Month;
        picture.BioDay = first.Day;
        picture.BioHour = first.Hour;
        picture.BioCaption = firstCaption;
        return picture;
    }
    picture.ChartMode = TChartMode::cmCompatibility;
    picture.Year1 = first.Year;
    picture.Year2 = second.Year;
    picture.Month1 = first.Month;
    picture.Month2 = second.Month;
    picture.Day1 = first.Day;
    picture.Day2 = second.Day;
    picture.Hour1 = first.Hour;
    picture.Hour2 = second.Hour;
    picture.Caption1 = firstCaption;
    picture.Caption2 =
        BirthCaption(request.Second.Name, second.Day, second.Month, second.Year, second.Hour);
    return picture;
}

// Draws the chart as the window would show it and writes it; returns the exit status.
int RenderToFile(const TRenderRequest& request, QTextStream& out, QTextStream& err) {
    const TChartPicture chart = PictureOf(request);

    // A main window of this outer size on a classic frame, exported from the menu.
    const QSize outer = OuterSizeForCells(request.CellWidth, request.CellHeight);
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    TExportPicture picture{ExportedPictureSize(outer),
                           Rgb(window.red(), window.green(), window.blue()),
                           QStringLiteral("Кварелон"),
                           [&](TCanvas& canvas) { RedrawChart(chart, canvas, outer); }, QImage()};
    const TExportFormatRow& format = ExportFormatRow(request.Format);
    if (!format.Page)
        picture.Pixels = DrawPixels(picture);
    const TEncodedImage file = format.Encode(picture);
    if (IsStandardStream(request.OutputPath) && file.Ok()) {
        return WriteBinaryOutput(
                   out, err,
                   [&](QIODevice& device) { return device.write(file.Bytes) == file.Bytes.size(); })
                   ? StatusOk
                   : StatusNotWritten;
    }
    const TFailure failure =
        file.Ok() ? WriteWholeFile(request.OutputPath, file.Bytes) : file.Failure;
    if (!failure.Ok()) {
        err << RenderPrefix
            << (format.Page ? QStringLiteral("PDF не сохранен в файл %1: %2\n")
                            : QStringLiteral("картинка не сохранена в файл %1: %2\n"))
                   .arg(request.OutputPath, failure.Reason());
        return StatusNotWritten;
    }
    out << (format.Page ? QStringLiteral("страница PDF с картинкой %1 x %2 сохранена в %3\n")
                        : QStringLiteral("картинка %1 x %2 сохранена в %3\n"))
               .arg(picture.Size.width())
               .arg(picture.Size.height())
               .arg(request.OutputPath);
    return StatusOk;
}

// The options of "render" for one kind of chart, in the order the help lists them.
struct TRenderOptions {
    TPersonOptions First;
    TPersonOptions Second;
    QCommandLineOption Year;
    QCommandLineOption Cell;
    QCommandLineOption Palette;
    QCommandLineOption Output;
    QCommandLineOption Format;
    QCommandLineOption Help;

    QList<QCommandLineOption> All(bool bio) const {
        QList<QCommandLineOption> options{First.Birth, First.Hour, First.Name};
        if (!bio)
            options << Second.Birth << Second.Hour << Second.Name;
        options << Year << Cell << Palette << Output << Format << Help;
        return options;
    }
};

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
        QCommandLineOption(QStringLiteral("palette"),
                           QStringLiteral("Палитра: %1.")
                               .arg(PaletteWords(u" или ", QStringLiteral(", "),
                                                 QStringLiteral(" (по умолчанию)"))),
                           PaletteWords(u"|", QStringLiteral("|"))),
        QCommandLineOption(QStringLiteral("output"),
                           QStringLiteral("Файл картинки (обязательно); формат по расширению; "
                                          "- - стандартный вывод."),
                           QStringLiteral("FILE")),
        QCommandLineOption(QStringLiteral("format"),
                           QStringLiteral("Формат вместо расширения (для --output - по "
                                          "умолчанию png)."),
                           QStringLiteral("bmp|jpg|png|pdf")),
        HelpOption(),
    };
}

// Reads and checks the options into request; the error text when one is wrong.
std::optional<QString> ReadRenderRequest(const QCommandLineParser& parser,
                                         const TRenderOptions& options, TRenderRequest& request) {
    const bool bio = request.Kind == TChartKind::Biorhythm;
    std::optional<QString> error = ReadPerson(parser, options.First, request.First);
    if (!error && !bio)
        error = ReadPerson(parser, options.Second, request.Second);
    if (!error)
        error = ReadYearOption(parser, options.Year, request.Year);
    if (!error)
        error = ReadCellOption(parser, options.Cell, request);
    if (!error)
        error = ReadPaletteOption(parser, options.Palette, request);
    if (!error)
        error = ReadOutputOption(parser, options.Output, options.Format, request);
    if (!error) {
        const TBirthData& one = request.First.Birth;
        const TBirthData& two = request.Second.Birth;
        const QString check = bio ? CheckBiorhythmBirth(one.Day, one.Month, one.Hour)
                                  : CheckCompatibilityBirths(one.Day, one.Month, one.Hour, two.Day,
                                                             two.Month, two.Hour);
        if (!check.isEmpty())
            error = MessageLines(check);
    }
    return error;
}

// The command once a GUI application is there.
int RenderCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                  std::uint16_t currentYear) {
    const QString kind = arguments.value(2);
    if (AsksForHelp(kind)) {
        out << RenderHelp({});
        return StatusOk;
    }
    TRenderRequest request;
    if (kind == QLatin1String("bio")) {
        request.Kind = TChartKind::Biorhythm;
    } else if (kind == QLatin1String("compat")) {
        request.Kind = TChartKind::Compatibility;
    } else {
        err << RenderPrefix
            << (kind.isEmpty()
                    ? QStringLiteral("не задан вид графика: bio или compat")
                    : QStringLiteral("неизвестный вид графика «%1»: нужно bio или compat")
                          .arg(kind))
            << QStringLiteral(" (справка: kvarelon render --help)\n");
        return StatusBadInput;
    }
    const bool bio = request.Kind == TChartKind::Biorhythm;
    request.Year = currentYear;

    const TRenderOptions options = RenderOptions(bio);
    const QList<QCommandLineOption> all = options.All(bio);

    QCommandLineParser parser;
    const QStringList parserArguments =
        QStringList{arguments.value(0) + QStringLiteral(" render ") + kind} + arguments.mid(3);
    if (const std::optional<int> answered = ParseCommandOptions(
            parser, all, parserArguments, QStringLiteral("kvarelon render"),
            [&] { return RenderHelp(all); }, out, err))
        return *answered;

    if (const std::optional<QString> error = ReadRenderRequest(parser, options, request)) {
        err << RenderPrefix << *error << '\n';
        return StatusBadInput;
    }
    return RenderToFile(request, out, err);
}

} // namespace

int RunRenderCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                     std::uint16_t currentYear) {
    // Text needs a GUI application; the picture is drawn without a display.
    std::unique_ptr<QGuiApplication> application;
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char programName[] = "kvarelon";
        static char* argv[] = {programName, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << RenderPrefix
            << QStringLiteral("нужно графическое приложение Qt, а создано консольное\n");
        return StatusNotWritten;
    }
    RegisterFontSubstitutes();
    return RenderCommand(arguments, out, err, currentYear);
}

} // namespace kvarelon
