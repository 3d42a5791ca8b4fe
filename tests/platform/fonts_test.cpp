#include "platform/fonts.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace kvarelon {
namespace {

// The dialog face as the dialogs set it: the look-alike asked for at 15 pixels.
QFont DialogFace(bool underline = false) {
    QFont font = MakeFont(QStringLiteral("MS Sans Serif"), 11, false);
    font.setPixelSize(15);
    font.setUnderline(underline);
    return font;
}

// Every text the dialogs draw in their regular face (the bold and italic ones are drawn in
// Arial's stand-in, which scales by itself): captions, labels, buttons, the fields' first
// texts, a row of the list and the save prompt's two lines as they are drawn.
struct TDialogText {
    const char* Text;
    bool Underline;
};
constexpr TDialogText DialogTexts[] = {
    {"введите имя :", true},
    {"введите  дату и  время  рождения:", true},
    {"число", false},
    {"месяц", false},
    {"год", false},
    {"время (час)", false},
    {"год  для расчета :", false},
    {"взять данные из списка", false},
    {"взять данные из  списка", false},
    {"доб.в список", false},
    {"Отмена", false},
    {"имя человека", false},
    {"имя 1-го человека", false},
    {"имя 2-го человека", false},
    {"00", false},
    {"12", false},
    {"2000", false},
    {"дата рождения", false},
    {"по алфавиту", false},
    {"по дню рожд.", false},
    {"по возрасту", false},
    {"Удалить", false},
    // "удалить строку из списка", wrapped in its label.
    {"удалить строку из", false},
    {"списка", false},
    {"05.03.1980г, 10ч. ", false},
    {"Клён", false},
    {"Берёза", false},
    {"            сохранить изменения", false},
    {"в текущем списке дат рождения?", false},
    {"ДА", false},
    {"Нет", false},
};

// How far a text's width in the stand-in may be from its width in the look-alike, in logical
// pixels: 2 pixels, plus 2.5 % of the width. Both faces round every glyph's advance to whole
// pixels, so no stretch makes every text exact; within this, the widest of the texts (175
// pixels) moves at most 6 pixels, less than the room of 18 pixels or more that each of the
// dialogs' fixed-width labels leaves after its text, so no label wraps or is cut where it was
// not at ratio 1.
int WidthTolerance(int width) {
    return 2 + width * 25 / 1000;
}

TEST(FontForPixelRatio, LeavesEveryFontAsItIsAtRatioOne) {
    const QFont fonts[] = {DialogFace(), DialogFace(true),
                           MakeFont(QStringLiteral("Arial"), 10, false),
                           MakeFont(QStringLiteral("Impact"), 20, false)};
    for (const QFont& font : fonts) {
        SCOPED_TRACE(font.toString().toStdString());
        EXPECT_EQ(FontForPixelRatio(font, 1.0), font);
    }
}

TEST(FontForPixelRatio, ReplacesOnlyTheBitmapFaceOnAScaledScreen) {
    for (const qreal ratio : {1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        // The faces of the charts and of the bold and italic dialog texts scale by themselves.
        for (const QFont& font : {MakeFont(QStringLiteral("Arial"), 11, true),
                                  MakeFont(QStringLiteral("Impact"), 14, false)})
            EXPECT_EQ(FontForPixelRatio(font, ratio), font);

        const QFont lookAlike = DialogFace(true);
        const QFontInfo lookAlikeInfo(lookAlike);
        EXPECT_FALSE(
            QFontDatabase::isSmoothlyScalable(lookAlikeInfo.family(), lookAlikeInfo.styleName()));
        const QFont standIn = FontForPixelRatio(lookAlike, ratio);
        const QFontInfo info(standIn);
        EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(info.family(), info.styleName()))
            << info.family().toStdString() << " " << info.styleName().toStdString();
        // The condensed face of the family is installed, not only stretched from the regular.
        EXPECT_EQ(info.family().toStdString(), "DejaVu Sans");
        EXPECT_EQ(info.styleName().toStdString(), "Condensed");
        EXPECT_TRUE(standIn.underline());
        EXPECT_FALSE(standIn.bold());
        EXPECT_FALSE(standIn.italic());
    }
}

TEST(FontForPixelRatio, StandInKeepsTheLookAlikesLineAndTextWidths) {
    const QFontMetrics lookAlike(DialogFace());
    const QFontMetrics standIn(FontForPixelRatio(DialogFace(), 2.0));
    // Wrapped labels and the save prompt stack their lines by these.
    EXPECT_EQ(standIn.height(), lookAlike.height());
    EXPECT_EQ(standIn.lineSpacing(), lookAlike.lineSpacing());
    EXPECT_LE(std::abs(standIn.ascent() - lookAlike.ascent()), 1);

    for (const TDialogText& row : DialogTexts) {
        const QString text = QString::fromUtf8(row.Text);
        SCOPED_TRACE(row.Text);
        const QFont font = DialogFace(row.Underline);
        const int expected = QFontMetrics(font).horizontalAdvance(text);
        const int seen = QFontMetrics(FontForPixelRatio(font, 2.0)).horizontalAdvance(text);
        EXPECT_LE(std::abs(seen - expected), WidthTolerance(expected))
            << "look-alike " << expected << ", stand-in " << seen;
    }
}

// The rectangle, in device pixels, of the pixels darker than mid-grey of a text drawn in black
// on white at the given ratio, starting at logical (4, 4).
QRect InkOf(const QString& text, const QFont& font, qreal ratio) {
    const QFontMetrics metrics(font);
    const QSize logical(metrics.horizontalAdvance(text) + 8, metrics.height() + 8);
    QImage image(std::lround(logical.width() * ratio), std::lround(logical.height() * ratio),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(4, 4 + metrics.ascent()), text);
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

TEST(FontForPixelRatio, GlyphsGrowWithTheScreenAndKeepTheirLogicalWidth) {
    const QString text = QStringLiteral("введите имя человека");
    const QRect atOne = InkOf(text, DialogFace(), 1.0);
    ASSERT_GT(atOne.height(), 4);
    for (const qreal ratio : {1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QRect scaled = InkOf(text, FontForPixelRatio(DialogFace(), ratio), ratio);
        // The glyphs are drawn at the screen's size: 85 % of the full scale at least (the faces'
        // x-heights and descenders differ by a pixel at 1x).
        EXPECT_GE(scaled.height(), 0.85 * ratio * atOne.height())
            << "at 1x " << atOne.height() << " px high, scaled " << scaled.height();
        // ... and the text keeps its width in logical pixels.
        const int logicalWidth = static_cast<int>(std::lround(scaled.width() / ratio));
        EXPECT_LE(std::abs(logicalWidth - atOne.width()), WidthTolerance(atOne.width()))
            << "at 1x " << atOne.width() << " px wide, scaled " << logicalWidth;
    }
}

// The family fontconfig itself answers for a name, from its own command-line tool.
QString FcMatchFamily(const QString& name) {
    QProcess match;
    match.start(QStringLiteral("fc-match"),
                {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), name});
    if (!match.waitForFinished() || match.exitCode() != 0)
        return QString();
    return QString::fromUtf8(match.readAllStandardOutput());
}

// The label's face is found without asking the font system for fallbacks, and it is the face
// the font system would have drawn: the one fc-match answers, and the one Qt resolves the
// plain name to.
TEST(InstalledFamily, HelveticaGivesTheFaceTheFontSystemChooses) {
    const QString expected = FcMatchFamily(QStringLiteral("Helvetica"));
    ASSERT_FALSE(expected.isEmpty()) << "fc-match did not answer";
    for (const char* asked : {"Helvetica", "helvetica"}) {
        SCOPED_TRACE(asked);
        const QString family = InstalledFamily(QString::fromLatin1(asked));
        EXPECT_EQ(family, expected);
        QFont plain(QString::fromLatin1(asked));
        plain.setPixelSize(13);
        QFont direct(family);
        direct.setPixelSize(13);
        EXPECT_EQ(QFontInfo(direct).family(), QFontInfo(plain).family());
    }
}

// Faces without stand-ins of this kind come back as they were asked for.
TEST(InstalledFamily, OtherNamesAreLeftToTheFontSystem) {
    for (const char* asked : {"Courier", "MS Sans Serif", "Sans Serif", "Helvetica Narrow", ""}) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(InstalledFamily(QString::fromLatin1(asked)), QString::fromLatin1(asked));
    }
}

} // namespace
} // namespace kvarelon
