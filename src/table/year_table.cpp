#include "table/year_table.h"

#include "rhythm/calendar.h"
#include "table/table_text.h"

namespace kvarelon {

namespace {

const QString ArialFont = QStringLiteral("Arial");

void SetLabelFont(const TChartPicture& picture, TCanvas& canvas) {
    canvas.SetFontName(ArialFont);
    canvas.SetFontColor(picture.LabelColor);
    const TFontChoice font = LabelFont(picture.CellHeight);
    canvas.SetFontSize(font.Size);
    canvas.SetFontBold(font.Bold);
}

// The caption lines of the people above the table, on the tooltip-coloured boxes that the
// year caption left set.
void DrawPersonCaptions(const TChartPicture& picture, const TTableFrame& frame, TCanvas& canvas) {
    const int cw = picture.CellWidth;
    const int ch = picture.CellHeight;
    const int tl = frame.Left;
    const int tt = frame.Top;
    canvas.SetFontSize(ch / 2);
    canvas.SetFontName(ArialFont);
    canvas.SetFontBold(false);
    const int lineHeight = canvas.TextHeight(QStringLiteral("A"));
    const auto padded = [](const QString& caption) { return u' ' + caption + u' '; };
    if (picture.ChartMode == TChartMode::cmBiorhythm) {
        canvas.TextOut(tl + 3 * cw, tt - ch / 2 - 8 - lineHeight, padded(picture.BioCaption));
    } else if (picture.ChartMode == TChartMode::cmCompatibility) {
        // The first person's line stands above the second's.
        canvas.TextOut(tl + 4 * cw, tt - ch / 2 - 5 - lineHeight, padded(picture.Caption2));
        canvas.TextOut(tl + 4 * cw, tt - ch / 2 - 7 - 2 * lineHeight, padded(picture.Caption1));
    }
}

} // namespace

TTableFrame DrawYearTable(const TChartPicture& picture, TCanvas& canvas, std::uint16_t year) {
    const int cw = picture.CellWidth;
    const int ch = picture.CellHeight;
    TTableFrame frame;
    frame.Top = TableTopFor(picture.ChartMode, picture.CellHeight);
    const int tt = frame.Top;

    SetLabelFont(picture, canvas);
    // Held in 16 bits, as every coordinate of the table.
    frame.Left = static_cast<std::uint16_t>(canvas.TextWidth(QStringLiteral("сентябрь")) + 5);
    const int tl = frame.Left;

    // The fill covers this fixed area whatever the size of the surface.
    canvas.SetBrushColor(picture.BackColor);
    canvas.SetPenColor(picture.BackColor);
    canvas.Rectangle(0, 0, 2000, 1600);

    canvas.SetBrushColor(picture.TableColor);
    canvas.SetPenColor(picture.GridColor);
    canvas.SetPenWidth(1);
    canvas.Rectangle(tl, tt, tl + 31 * cw, tt + 12 * ch);

    SetFebruaryLength(frame.MonthDays, year);
    DrawGrid(picture, frame, canvas);

    // The days after each month's last day are painted over, so that a short month looks cut
    // out of the table; a 31-day month's rectangle lies wholly in the strip right of the table.
    canvas.SetBrushColor(picture.BackColor);
    canvas.SetPenWidth(1);
    canvas.SetPenColor(picture.GridColor);
    for (int month = 1; month <= 12; ++month) {
        canvas.Rectangle(tl + frame.MonthDays[month] * cw, tt + (month - 1) * ch + 1, tl + 32 * cw,
                         tt + month * ch);
    }

    // The strip one column wide right of the table; the grid-coloured line that a 31-day
    // month's blank leaves at its left edge stays.
    canvas.SetBrushColor(picture.BackColor);
    canvas.SetPenColor(picture.BackColor);
    canvas.SetPenWidth(1);
    canvas.Rectangle(tl + 31 * cw + 1, tt, tl + 32 * cw, tt + 12 * ch);

    canvas.SetFontSize(ch / 3 + 7);
    canvas.SetFontBold(true);
    canvas.SetFontColor(picture.NameColor);
    canvas.SetBrushColor(canvas.InfoBackground());
    const QString caption = YearCaption(year);
    canvas.TextOut(cw, tt - 4 - canvas.TextHeight(caption), caption);

    DrawPersonCaptions(picture, frame, canvas);

    // The title and all text after it are drawn without a background box.
    const QString title = picture.ChartMode == TChartMode::cmCompatibility
                              ? QStringLiteral("Совместимость")
                              : QStringLiteral(" Биоритмы");
    canvas.SetBrushColor(picture.BackColor);
    canvas.SetFontColor(picture.LabelColor);
    canvas.SetFontSize(ch / 2 + 2);
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.SetFontName(QStringLiteral("Impact"));
    canvas.TextOut(2, tt - canvas.TextHeight(title) - ch - 5, title);

    SetLabelFont(picture, canvas);
    for (int month = 1; month <= 12; ++month) {
        const QString name = MonthName(month);
        const int y = tt + (month - 1) * ch + 2;
        canvas.TextOut(tl - 2 - canvas.TextWidth(name), y, name);
        canvas.TextOut(tl + frame.MonthDays[month] * cw + 2, y, name);
    }

    canvas.SetFontSize(DayLabelSize(ch));
    for (int i = 1; i <= 6; ++i) {
        const QString label = DayLabel(5 * i);
        const int x = tl + 5 * i * cw - canvas.TextWidth(label);
        canvas.TextOut(x, tt - canvas.TextHeight(label), label);
        canvas.TextOut(x, tt + 12 * ch, label);
    }
    return frame;
}

void DrawGrid(const TChartPicture& picture, const TTableFrame& frame, TCanvas& canvas) {
    const int cw = picture.CellWidth;
    const int ch = picture.CellHeight;
    const int tl = frame.Left;
    const int tt = frame.Top;
    const auto line = [&canvas](int x1, int y1, int x2, int y2) {
        canvas.MoveTo(x1, y1);
        canvas.LineTo(x2, y2);
    };
    canvas.SetPenColor(picture.GridColor);

    // Thin lines between the days, then thick ones on the left edge and after every fifth day.
    canvas.SetPenWidth(1);
    for (int i = 1; i <= 30; ++i)
        line(tl + i * cw, tt, tl + i * cw, tt + 12 * ch);
    canvas.SetPenWidth(2);
    for (int i = 0; i <= 6; ++i)
        line(tl + 5 * i * cw, tt, tl + 5 * i * cw, tt + 12 * ch);

    // Thin lines below the odd months, thick ones on the top edge and below the even months.
    canvas.SetPenWidth(1);
    for (int i = 1; i <= 6; ++i)
        line(tl, tt + (2 * i - 1) * ch, tl + 31 * cw, tt + (2 * i - 1) * ch);
    canvas.SetPenWidth(2);
    for (int i = 0; i <= 6; ++i)
        line(tl, tt + 2 * i * ch, tl + 31 * cw, tt + 2 * i * ch);
}

} // namespace kvarelon
