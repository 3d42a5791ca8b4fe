/*
 * Draws through TQtCanvas onto images and widgets and checks the resulting pixels against stored
 * maps, against a second drawing, or against colours worked out by hand. The reference part reads
 * its cases from text files, filters them, replays each one and turns the image back into text for
 * comparison. The text part measures boxes with the canvas that drew them and scans each pixel
 * inside and outside. The settings part runs the same drawing code on an image and on a widget and
 * expects equal results. A canvas is confined to an inner scope or loop pass, so it is destroyed
 * before its image is read.
 */
#include "platform/fonts.h"
#include "platform/qt_canvas.h"
#include "support/test_paths.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QTextStream>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace kvarelon {
namespace {

// Reference pixel maps of Rectangle and LineTo taken from a classic Windows drawing surface.

constexpr int MapWidth = 24;
// Also the number of rows read for each case in the maps file, so it must agree with the layout of
// that file as well as with the image drawn.
constexpr int MapHeight = 16;
// Each channel is 128, or 0x80, which is the value PixelMap turns into 'o'; the two have to change
// together.
constexpr TColor ReferenceBrush = Rgb(128, 128, 128);

// Line serves twice: it is matched against the case list to prove both files are in step, and it
// is split into the fields that drive the drawing.
struct TReferenceCase {
    QString Line;    // the case as written in the case list, e.g. "R 4 3 15 11 S 1 1"
    QStringList Map; // 16 rows of 24 characters: '.' untouched, '#' pen, 'o' brush
};

QString ReferencePath(const char* file) {
    return SourcePath(QStringLiteral("tests/platform/gdi-reference/") + QLatin1String(file));
}

// A file that cannot be opened and an empty file both give an empty list, so callers have to check
// for emptiness before trusting a comparison.
QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream stream(&file);
    while (!stream.atEnd())
        lines.append(stream.readLine());
    return lines;
}

// Each case is its line followed by 16 map rows indented by two spaces.
std::vector<TReferenceCase> ReadReferenceMaps(const QString& path) {
    const QStringList lines = ReadLines(path);
    std::vector<TReferenceCase> cases;
    // Map rows begin with a space, so the outer loop passes over them by itself and the index need
    // not jump after a case. With a header at index 0, rows 1 to 16 are its map and the next
    // header is found at 17.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty() || lines[i].startsWith(QLatin1Char(' ')))
            continue;
        TReferenceCase reference{lines[i], {}};
        // The bound on lines.size() lets a cut-off last case come out with fewer than 16 rows; the
        // test then stops on its row count. mid(2) drops the indent.
        for (qsizetype row = i + 1; row < lines.size() && row <= i + MapHeight; ++row)
            reference.Map.append(lines[row].mid(2));
        cases.push_back(reference);
    }
    return cases;
}

// What the program draws: solid pens of width 0 (one pixel), 1 and 2, solid or clear
// brushes, any one-pixel line, and horizontal or vertical 2-pixel lines.
bool InScope(const QStringList& fields) {
    // For "R 4 3 15 11 S 1 1", fields 1 to 4 are the corners, 5 the pen style, 6 the pen width and
    // 7 the brush flag. The size is tested first because operator[] must not go past the end.
    if (fields.value(0) == QLatin1String("R"))
        return fields.size() == 8 && fields[5] == QLatin1String("S") && fields[6].toInt() <= 2;
    // In a line case the width is field 1 and the points follow from field 2. value() gives an
    // empty string for a missing field, which converts to 0 and is rejected below.
    const int width = fields.value(1).toInt();
    if (width == 1)
        return true;
    if (width != 2)
        return false;
    // Fields i and i+1 are one point, i+2 and i+3 the next. Points 2 5, 9 5, 9 8 pass, since the
    // first pair shares y and the second shares x; 2 5 followed by 9 8 shares neither and is
    // rejected.
    for (qsizetype i = 2; i + 3 < fields.size(); i += 2) {
        if (fields[i] != fields[i + 2] && fields[i + 1] != fields[i + 3])
            return false;
    }
    return true;
}

// Expects fields that InScope has accepted, as it indexes them unchecked. The brush colour has to
// be set before the clear style, because giving a brush a colour makes it solid again.
void DrawReferenceCase(TCanvas& canvas, const QStringList& fields) {
    canvas.SetPenColor(clBlack);
    canvas.SetBrushColor(ReferenceBrush);
    if (fields[0] == QLatin1String("R")) {
        canvas.SetPenWidth(fields[6].toInt());
        if (fields[7] == QLatin1String("0"))
            canvas.SetBrushStyle(TBrushStyle::Clear);
        canvas.Rectangle(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(),
                         fields[4].toInt());
        return;
    }
    canvas.SetPenWidth(fields[1].toInt());
    canvas.MoveTo(fields[2].toInt(), fields[3].toInt());
    // Each LineTo starts where the previous one ended, so a case with several points becomes a
    // connected polyline. The test on i + 1 keeps a lone trailing coordinate from being read.
    for (qsizetype i = 4; i + 1 < fields.size(); i += 2)
        canvas.LineTo(fields[i].toInt(), fields[i + 1].toInt());
}

// Colours other than white, black and the reference grey become '?', a character the maps do not
// use, so a smoothed or tinted edge shows up as a mismatch instead of being rounded to a near
// colour.
QStringList PixelMap(const QImage& image) {
    QStringList map;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            // The mask removes the alpha byte: an opaque white pixel reads as 0xFFFFFFFF and has
            // to become 0xFFFFFF to match.
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            if (pixel == 0xFFFFFF)
                row += QLatin1Char('.');
            else if (pixel == 0x000000)
                row += QLatin1Char('#');
            else if (pixel == 0x808080)
                row += QLatin1Char('o');
            else
                row += QLatin1Char('?');
        }
        map.append(row);
    }
    return map;
}

// The fill is needed because a newly constructed QImage has uninitialised pixels.
QImage WhiteImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(QtCanvasReference, RectanglesAndLinesMatchTheClassicPixels) {
    const QStringList caseList = ReadLines(ReferencePath("cases.txt"));
    const std::vector<TReferenceCase> references =
        ReadReferenceMaps(ReferencePath("gdi_golden.txt"));
    // Without this, two unreadable files would give two empty lists of equal size and the loop
    // would compare nothing.
    ASSERT_FALSE(caseList.isEmpty()) << "cannot read " << ReferencePath("cases.txt").toStdString();
    // Equal sizes are also what makes indexing caseList with i valid in the loop.
    ASSERT_EQ(references.size(), static_cast<size_t>(caseList.size()));

    int rectangles = 0;
    int thinLines = 0;
    int wideLines = 0;
    for (size_t i = 0; i < references.size(); ++i) {
        const TReferenceCase& reference = references[i];
        SCOPED_TRACE(reference.Line.toStdString());
        // The order is checked as well as the count, and this happens before the scope filter, so
        // cases that are not drawn still have to be well formed.
        ASSERT_EQ(reference.Line, caseList[static_cast<qsizetype>(i)]);
        ASSERT_EQ(reference.Map.size(), MapHeight);
        // Skipping empty parts keeps repeated spaces from shifting the field positions that
        // InScope and DrawReferenceCase rely on.
        const QStringList fields = reference.Line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!InScope(fields))
            continue;
        QImage image = WhiteImage(MapWidth, MapHeight);
        {
            TQtCanvas canvas(image);
            DrawReferenceCase(canvas, fields);
        }
        const QStringList drawn = PixelMap(image);
        EXPECT_TRUE(drawn == reference.Map)
            << "case " << reference.Line.toStdString() << "\nexpected:\n  "
            << reference.Map.join(QStringLiteral("\n  ")).toStdString() << "\ndrawn:\n  "
            << drawn.join(QStringLiteral("\n  ")).toStdString();
        // Counted after the comparison so that a filter or case file which drops a whole kind of
        // shape fails below. A line reaching the last branch is a 2-pixel one, the other width
        // InScope admits.
        if (fields[0] == QLatin1String("R"))
            ++rectangles;
        else if (fields[1] == QLatin1String("1"))
            ++thinLines;
        else
            ++wideLines;
    }
    // Every kind of call the charts make was compared.
    EXPECT_GT(rectangles, 0);
    EXPECT_GT(thinLines, 0);
    EXPECT_GT(wideLines, 0);
}

// Text: faces, metrics and the opaque box.

TColor PixelAt(const QImage& image, int x, int y) {
    // QRgb holds red in its third byte and TColor in its lowest, so the value is rebuilt by
    // channel: 0xFF0080FF from the image becomes 0xFF8000.
    const QRgb pixel = image.pixel(x, y);
    return Rgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

QImage FilledImage(int width, int height, TColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    return image;
}

// Whether every channel of `pixel` lies between those of `background` and `ink`, as an
// anti-aliased edge of ink laid on the background does.
bool IsBlend(TColor pixel, TColor background, TColor ink) {
    // Sorting the two ends first lets ink be darker or lighter than the background. Channels are
    // judged separately, so they need not agree on one degree of coverage.
    const auto between = [](int value, int a, int b) {
        return std::min(a, b) <= value && value <= std::max(a, b);
    };
    return between(RedOf(pixel), RedOf(background), RedOf(ink)) &&
           between(GreenOf(pixel), GreenOf(background), GreenOf(ink)) &&
           between(BlueOf(pixel), BlueOf(background), BlueOf(ink));
}

struct TTextFont {
    const char* Name;
    int Points;
    bool Bold;
};

// Sets all four font properties, so nothing is left over from an earlier font; pen and brush stay
// as they are and each test picks its own brush.
void SetFont(TCanvas& canvas, const TTextFont& font, TColor colour) {
    canvas.SetFontName(QString::fromLatin1(font.Name));
    canvas.SetFontSize(font.Points);
    canvas.SetFontBold(font.Bold);
    canvas.SetFontColor(colour);
}

TEST(QtCanvasFonts, RequestedFacesResolveToTheInstalledStandIns) {
    // The first three fields are the request; the last three are what the font system is expected
    // to deliver, which may differ in family and weight.
    struct TFaceCase {
        const char* Requested;
        int Points;
        bool Bold;
        const char* Family;
        bool ResolvedBold;
        int PixelSize;
    };
    // In the scalable rows the pixel size is the point size times 4/3, rounded: 10 gives 13.3 and
    // so 13, 8 gives 10.7 and so 11, 20 gives 26.7 and so 27. The lower-case name must resolve
    // like the capitalised one, and Impact comes out bold though bold was not requested.
    const TFaceCase cases[] = {
        {"Arial", 10, false, "Liberation Sans", false, 13},
        {"Arial", 12, true, "Liberation Sans", true, 16},
        {"arial", 8, false, "Liberation Sans", false, 11},
        {"Impact", 20, false, "Roboto Condensed", true, 27},
        // A bitmap face whose one strike is 13 pixels high.
        {"MS Sans Serif", 10, false, "MS Sans Serif", false, 13},
        {"DejaVu Sans", 9, false, "DejaVu Sans", false, 12},
    };
    for (const TFaceCase& face : cases) {
        SCOPED_TRACE(std::string(face.Requested) + " " + std::to_string(face.Points));
        const QFont font = MakeFont(QString::fromLatin1(face.Requested), face.Points, face.Bold);
        // QFontInfo describes the face actually chosen, while QFont itself would just repeat the
        // requested name.
        const QFontInfo info(font);
        EXPECT_EQ(info.family().toStdString(), face.Family);
        EXPECT_EQ(info.bold(), face.ResolvedBold);
        EXPECT_EQ(info.pixelSize(), face.PixelSize);
        EXPECT_EQ(font.hintingPreference(), QFont::PreferFullHinting);
    }
    // Widgets and other code asking for the faces by name get the same stand-ins.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(),
              QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Impact"))).family(),
              QStringLiteral("Roboto Condensed"));
}

const TTextFont ChartFonts[] = {{"Arial", 10, false}, {"Arial", 14, true}, {"Impact", 20, false}};

TEST(QtCanvasText, SizesAndGlyphsDoNotDependOnTheDeviceResolution) {
    const QString text = QStringLiteral("Январь 1987 Wg");
    for (const TTextFont& font : ChartFonts) {
        SCOPED_TRACE(std::string(font.Name) + " " + std::to_string(font.Points));
        QImage plain = WhiteImage(200, 40);
        QImage dense = WhiteImage(200, 40);
        dense.setDotsPerMeterX(5117); // 130 dpi
        // About 127 dpi, slightly different from the horizontal value, so the two axes do not
        // agree either.
        dense.setDotsPerMeterY(4999);
        QImage sparse = WhiteImage(200, 40);
        // 1811 dots per metre times 0.0254 is 46 dpi, well below the dense image.
        sparse.setDotsPerMeterX(1811);
        sparse.setDotsPerMeterY(1811);
        std::vector<std::pair<int, int>> extents;
        // The order fixes the meaning of extents: 0 is plain, 1 dense, 2 sparse.
        for (QImage* image : {&plain, &dense, &sparse}) {
            TQtCanvas canvas(*image);
            SetFont(canvas, font, clBlack);
            canvas.SetBrushStyle(TBrushStyle::Clear);
            canvas.TextOut(3, 2, text);
            extents.emplace_back(canvas.TextWidth(text), canvas.TextHeight(text));
        }
        EXPECT_EQ(extents[1], extents[0]);
        EXPECT_EQ(extents[2], extents[0]);
        EXPECT_TRUE(dense == plain);
        EXPECT_TRUE(sparse == plain);
        // Equality between the devices would also hold if every size were equally wrong, so this
        // ties the height to the requested point size.
        EXPECT_GE(extents[0].second, PointsToPixels(font.Points));
    }
}

TEST(QtCanvasText, SolidBrushGivesAnOpaqueBoxOfTheTextExtent) {
    const TColor brush = Rgb(0, 128, 255);
    const TColor ink = Rgb(200, 0, 0);
    const QString text = QStringLiteral("Март 15");
    const int x = 7;
    const int y = 5;
    for (const TTextFont& font : ChartFonts) {
        SCOPED_TRACE(std::string(font.Name) + " " + std::to_string(font.Points));
        QImage opaque = WhiteImage(140, 50);
        // Serves as the expected picture: the surface already has the brush colour and the glyphs
        // are drawn with a clear brush. Inside the text box it must equal the opaque drawing pixel
        // for pixel.
        QImage glyphsOnBrush = FilledImage(140, 50, brush);
        int width = 0;
        int height = 0;
        {
            TQtCanvas canvas(opaque);
            SetFont(canvas, font, ink);
            canvas.SetBrushColor(brush);
            canvas.TextOut(x, y, text);
            // Measured on the same canvas while the font is still selected, so the extent belongs
            // to the text just drawn.
            width = canvas.TextWidth(text);
            height = canvas.TextHeight(text);
        }
        {
            TQtCanvas canvas(glyphsOnBrush);
            SetFont(canvas, font, ink);
            canvas.SetBrushStyle(TBrushStyle::Clear);
            canvas.TextOut(x, y, text);
        }
        const QRect box(x, y, width, height);
        int brushPixels = 0;
        int inkPixels = 0;
        for (int py = 0; py < opaque.height(); ++py) {
            for (int px = 0; px < opaque.width(); ++px) {
                const TColor pixel = PixelAt(opaque, px, py);
                if (!box.contains(px, py)) {
                    // An ASSERT leaves the test at the first wrong pixel instead of reporting
                    // thousands of them.
                    ASSERT_EQ(pixel, clWhite) << "outside the box at " << px << "," << py;
                    continue;
                }
                // Inside, the box is the brush with the glyphs laid on it.
                ASSERT_EQ(pixel, PixelAt(glyphsOnBrush, px, py)) << "at " << px << "," << py;
                brushPixels += pixel == brush ? 1 : 0;
                inkPixels += pixel == ink ? 1 : 0;
            }
        }
        // QRect's right() is left + width - 1, so for a width of 50 at x = 7 it is column 56, the
        // last one inside. Both corners must show bare brush, which proves the box reaches its
        // full extent.
        EXPECT_EQ(PixelAt(opaque, box.left(), box.top()), brush);
        EXPECT_EQ(PixelAt(opaque, box.right(), box.bottom()), brush);
        // Together with the ink count this rules out a box flooded with ink and a box without any
        // text.
        EXPECT_GT(brushPixels, width * height / 2);
        EXPECT_GT(inkPixels, 0);
    }
}

TEST(QtCanvasText, ClearBrushDrawsOnlyTheGlyphsInTheFontColour) {
    const TColor background = Rgb(255, 255, 225);
    const TColor ink = Rgb(200, 0, 0);
    const QString text = QStringLiteral("Физ. 23 дн.");
    const int x = 4;
    const int y = 6;
    for (const TTextFont& font : ChartFonts) {
        SCOPED_TRACE(std::string(font.Name) + " " + std::to_string(font.Points));
        QImage image = FilledImage(160, 50, background);
        QRect box;
        {
            TQtCanvas canvas(image);
            SetFont(canvas, font, ink);
            // A blue that would be noticed: its red is 0, while a blend of this background and ink
            // has red from 200 to 255. It comes before the clear style, as setting the colour
            // afterwards would make the brush solid.
            canvas.SetBrushColor(Rgb(0, 0, 255));
            canvas.SetBrushStyle(TBrushStyle::Clear);
            canvas.TextOut(x, y, text);
            box = QRect(x, y, canvas.TextWidth(text), canvas.TextHeight(text));
        }
        int untouched = 0;
        int inkPixels = 0;
        for (int py = 0; py < image.height(); ++py) {
            for (int px = 0; px < image.width(); ++px) {
                const TColor pixel = PixelAt(image, px, py);
                if (!box.contains(px, py)) {
                    ASSERT_EQ(pixel, background) << "outside the text at " << px << "," << py;
                    continue;
                }
                ASSERT_TRUE(IsBlend(pixel, background, ink)) << "at " << px << "," << py;
                untouched += pixel == background ? 1 : 0;
                inkPixels += pixel == ink ? 1 : 0;
            }
        }
        EXPECT_GT(untouched, box.width() * box.height() / 2);
        EXPECT_GT(inkPixels, 0);
    }
}

// The lowest row of a flat-bottomed glyph is the one just above the baseline, y + ascent;
// the anti-aliased edges around the stems are told from them by their lighter shade.
TEST(QtCanvasText, TopLeftCornerAndBaselineFollowThePosition) {
    for (const TTextFont& font : ChartFonts) {
        SCOPED_TRACE(std::string(font.Name) + " " + std::to_string(font.Points));
        const int ascent =
            QFontMetrics(MakeFont(QString::fromLatin1(font.Name), font.Points, font.Bold)).ascent();
        // The last position starts two columns left of the image, so the text is partly cut off
        // and the baseline must still be right.
        for (const QPoint at : {QPoint(0, 0), QPoint(9, 4), QPoint(-2, 13)}) {
            QImage image = WhiteImage(80, 60);
            {
                TQtCanvas canvas(image);
                SetFont(canvas, font, clBlack);
                canvas.SetBrushStyle(TBrushStyle::Clear);
                canvas.TextOut(at.x(), at.y(), QStringLiteral("НН"));
            }
            // Both start values fail the checks below if no dark pixel is found: -1 lies above any
            // baseline row and the image width is far right of the allowed columns.
            int lowestInkRow = -1;
            int leftmostInkColumn = image.width();
            for (int py = 0; py < image.height(); ++py) {
                for (int px = 0; px < image.width(); ++px) {
                    if (qGray(image.pixel(px, py)) >= 128)
                        continue;
                    lowestInkRow = std::max(lowestInkRow, py);
                    leftmostInkColumn = std::min(leftmostInkColumn, px);
                }
            }
            // With y = 4 and an ascent of 12, the baseline is at 16 and the lowest ink row is 15.
            EXPECT_EQ(lowestInkRow, at.y() + ascent - 1) << "at " << at.x() << "," << at.y();
            EXPECT_GE(leftmostInkColumn, at.x());
            // Up to three columns are allowed for the blank space a glyph has on its left side.
            EXPECT_LE(leftmostInkColumn, at.x() + 3);
        }
    }
}

// Drawing operations and settings on a canvas whose settings were carried over.

// Draws with every kind of operation, setting each thing once and relying on it afterwards.
void DrawSample(TCanvas& canvas) {
    // Paints the whole 90 by 40 surface white first, because a widget that does not erase its
    // background gives no known starting colour.
    canvas.SetPenColor(clWhite);
    canvas.SetBrushColor(clWhite);
    canvas.Rectangle(0, 0, 90, 40);
    canvas.SetPenColor(Rgb(0, 0, 160));
    canvas.SetPenWidth(2);
    canvas.SetBrushColor(Rgb(0, 160, 0));
    canvas.SetFontName(QStringLiteral("Arial"));
    canvas.SetFontSize(10);
    canvas.SetFontColor(Rgb(160, 0, 0));
    canvas.Rectangle(5, 5, 30, 20);
    canvas.TextOut(35, 4, QStringLiteral("Фаза"));
    canvas.MoveTo(5, 30);
    canvas.LineTo(60, 30);
    canvas.SetBrushStyle(TBrushStyle::Clear);
    canvas.Rectangle(62, 22, 80, 36);
    // Leaves the pen at one pixel; the settings tests check this value and the state carried over.
    canvas.SetPenWidth(1);
    canvas.MoveTo(40, 24);
    canvas.LineTo(55, 38);
}

TEST(QtCanvasSettings, EachOperationUsesItsOwnSettingsOnly) {
    QImage image = WhiteImage(90, 40);
    TCanvasSettings after;
    {
        TQtCanvas canvas(image);
        DrawSample(canvas);
        // Text drawn after a clear brush was given a colour again is opaque.
        canvas.SetBrushStyle(TBrushStyle::Clear);
        // Undoes the clear style just set, so the final state is solid and the box behind the "x"
        // is yellow.
        canvas.SetBrushColor(Rgb(255, 255, 0));
        canvas.TextOut(70, 2, QStringLiteral("x"));
        after = canvas.Settings();
    }
    EXPECT_EQ(after.PenWidth, 1);
    EXPECT_EQ(after.BrushStyle, TBrushStyle::Solid);
    // The line after the text is in the pen colour, not the font colour.
    EXPECT_EQ(PixelAt(image, 20, 30), Rgb(0, 0, 160));
    // A 2-pixel horizontal line at y = 30 fills rows 29 and 30, hence the white expected in row
    // 31.
    EXPECT_EQ(PixelAt(image, 20, 29), Rgb(0, 0, 160));
    EXPECT_EQ(PixelAt(image, 20, 31), clWhite);
    // The rectangle before the text is filled with the brush inside its 2-pixel outline.
    EXPECT_EQ(PixelAt(image, 4, 4), Rgb(0, 0, 160));
    // For the rectangle 5,5 to 30,20 with a pen of 2, the outline begins at 4 and the fill at 6;
    // on the far side the fill ends at 27,17 and the outline starts at 28,18.
    EXPECT_EQ(PixelAt(image, 6, 6), Rgb(0, 160, 0));
    EXPECT_EQ(PixelAt(image, 27, 17), Rgb(0, 160, 0));
    EXPECT_EQ(PixelAt(image, 28, 18), Rgb(0, 0, 160));
    // The hollow rectangle keeps what was under it.
    EXPECT_EQ(PixelAt(image, 61, 21), Rgb(0, 0, 160));
    EXPECT_EQ(PixelAt(image, 70, 30), clWhite);
    // The slanted thin line starts where it was told.
    EXPECT_EQ(PixelAt(image, 40, 24), Rgb(0, 0, 160));
    EXPECT_EQ(PixelAt(image, 41, 24), clWhite);
    // The top-left corner of the "x" box, where the brush shows and no glyph pixel lies.
    EXPECT_EQ(PixelAt(image, 70, 2), Rgb(255, 255, 0));
}

// A widget that draws through a fresh canvas on every paint, with the settings carried over
// from the previous paint, as the main window does.
class TCanvasWidget : public QWidget {
public:
    // The attribute tells Qt not to erase the background before painting, so the draw function has
    // to cover each pixel whose colour matters.
    explicit TCanvasWidget(std::function<void(TCanvas&)> draw) : draw_(std::move(draw)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Public so a test can preset it before the first paint and read it after the last.
    TCanvasSettings Settings;

protected:
    void paintEvent(QPaintEvent*) override {
        TQtCanvas canvas(*this);
        // Settings go in before drawing and are read back after it; swapping either step would
        // break the chain from one paint to the next.
        canvas.SetSettings(Settings);
        draw_(canvas);
        Settings = canvas.Settings();
    }

private:
    // Runs on each paint, so whatever it captures by reference must outlive the widget's painting.
    std::function<void(TCanvas&)> draw_;
};

TEST(QtCanvasSettings, WidgetAndImageGetTheSamePixels) {
    QImage image = WhiteImage(90, 40);
    TCanvasSettings imageSettings;
    {
        TQtCanvas canvas(image);
        DrawSample(canvas);
        imageSettings = canvas.Settings();
    }
    TCanvasWidget widget(DrawSample);
    widget.resize(90, 40);
    // grab() makes the widget paint itself, which runs draw_. The conversion gives both images one
    // format, as QImage comparison takes the format into account.
    const QImage grabbed = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(grabbed.size(), image.size());
    EXPECT_TRUE(grabbed == image);
    EXPECT_EQ(widget.Settings, imageSettings);

    // The next paint starts from the settings the last one left: the pen is 1 pixel wide.
    widget.Settings.PenColor = Rgb(0, 0, 160);
    TCanvasWidget next([](TCanvas& canvas) {
        canvas.MoveTo(0, 0);
        canvas.LineTo(10, 0);
    });
    // Has to be assigned before grab(), since paintEvent reads it.
    next.Settings = widget.Settings;
    next.resize(10, 3);
    const QImage line = next.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(PixelAt(line, 5, 0), Rgb(0, 0, 160));
    // This widget paints no background, so the colour of row 1 is not fixed; all that can be asked
    // is that it is not the pen's.
    EXPECT_NE(PixelAt(line, 5, 1), Rgb(0, 0, 160));
}

// On an image the canvas writes filled spans into the pixels itself; whatever reaches beyond
// an edge must be cut off there as the painter cuts it on a widget, leaving the pixels inside
// as they are and writing nothing outside.
TEST(QtCanvasSettings, ShapesCrossingTheEdgesAreCutAsOnAWidget) {
    struct TEdgeCase {
        const char* Name;
        std::function<void(TCanvas&)> Draw;
    };
    const auto rectangle = [](int x1, int y1, int x2, int y2, int pen) {
        // Captures by value because the returned function is called after the parameters are gone.
        return [=](TCanvas& canvas) {
            canvas.SetPenWidth(pen);
            canvas.SetPenColor(clBlack);
            canvas.SetBrushColor(Rgb(128, 128, 128));
            canvas.Rectangle(x1, y1, x2, y2);
        };
    };
    const auto line = [](int x0, int y0, int x1, int y1, int pen) {
        return [=](TCanvas& canvas) {
            canvas.SetPenWidth(pen);
            canvas.SetPenColor(clBlack);
            canvas.MoveTo(x0, y0);
            canvas.LineTo(x1, y1);
        };
    };
    // The surface is 40 by 20. The wide line at y = 0 fills rows -1 and 0, so half of it is cut.
    // The slanted line drops one row in three columns, entering at the left near row 6 and
    // reaching the last column near row 19; cutting it must not change that slope.
    const std::vector<TEdgeCase> cases{
        {"box over the top-left corner", rectangle(-5, -7, 12, 9, 1)},
        {"box over the bottom-right corner", rectangle(30, 10, 60, 40, 1)},
        {"box larger than the image", rectangle(-10, -10, 100, 100, 2)},
        {"box wholly outside", rectangle(50, 30, 70, 45, 1)},
        {"line leaving on the left", line(20, 5, -30, 5, 1)},
        {"line leaving at the bottom", line(7, 10, 7, 90, 1)},
        {"wide line along the top edge", line(-3, 0, 60, 0, 2)},
        {"wide line along the right edge", line(39, -4, 39, 30, 2)},
        {"slanted line through two edges", line(-10, 3, 50, 23, 1)},
    };
    for (const TEdgeCase& edge : cases) {
        SCOPED_TRACE(edge.Name);
        QImage image = WhiteImage(40, 20);
        {
            TQtCanvas canvas(image);
            edge.Draw(canvas);
        }
        // The widget starts from white as the image does.
        TCanvasWidget widget([&edge](TCanvas& canvas) {
            canvas.SetPenColor(clWhite);
            canvas.SetBrushColor(clWhite);
            // One more than the widget in each direction, so no edge pixel is left unpainted.
            canvas.Rectangle(0, 0, 41, 21);
            edge.Draw(canvas);
        });
        widget.resize(40, 20);
        const QImage grabbed = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(grabbed.size(), image.size());
        EXPECT_TRUE(grabbed == image)
            << "image:\n  " << PixelMap(image).join(QStringLiteral("\n  ")).toStdString()
            << "\nwidget:\n  " << PixelMap(grabbed).join(QStringLiteral("\n  ")).toStdString();
    }
}

TEST(QtCanvasSettings, InfoBackgroundIsThePaletteTooltipColour) {
    struct TPaletteCase {
        QColor ToolTipBase;
        TColor Expected;
    };
    const TPaletteCase cases[] = {
        {QColor(0x12, 0x34, 0x56), FromHex(0x123456)},
        // A palette without a tooltip colour of its own.
        {QColor(), DefaultInfoBackground},
    };
    // A copy of the application-wide palette, from which each case starts and to which it returns.
    const QPalette original = QGuiApplication::palette();
    for (const TPaletteCase& entry : cases) {
        SCOPED_TRACE(entry.ToolTipBase.name().toStdString());
        QPalette palette = original;
        palette.setColor(QPalette::ToolTipBase, entry.ToolTipBase);
        QGuiApplication::setPalette(palette);
        QImage image = WhiteImage(4, 4);
        // Read while the changed palette is in force. The palette is put back before the check, so
        // a failure does not leak it into other tests.
        const TColor colour = TQtCanvas(image).InfoBackground();
        QGuiApplication::setPalette(original);
        EXPECT_EQ(colour, entry.Expected);
    }
}

} // namespace
} // namespace kvarelon
