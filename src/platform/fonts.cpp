#include "platform/fonts.h"

#include "platform/canvas.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <array>
#include <mutex>

namespace kvarelon {

namespace {

// A face the drawing asks for and the installed face drawn in its place.
struct TFaceSubstitute {
    QLatin1StringView Requested;
    QLatin1StringView Installed;
    bool AlwaysBold; // the stand-in is only heavy enough in its bold weight
};

constexpr std::array<TFaceSubstitute, 3> FaceSubstitutes{{
    {QLatin1StringView("Arial"), QLatin1StringView("Liberation Sans"), false},
    {QLatin1StringView("Impact"), QLatin1StringView("Roboto Condensed"), true},
    {QLatin1StringView("MS Sans Serif"), QLatin1StringView("MS Sans Serif"), false},
}};

// The look-alike of the classic dialog face shipped by fonts-wine. Fontconfig does not index
// the folder, so the face is registered with the application when it is first needed.
constexpr QLatin1StringView MsSansSerifFile("/usr/share/wine/fonts/ms_sans_serif.ttf");

// The look-alike's stand-in on scaled screens. Qt draws the look-alike from its 13-pixel strike
// at every requested size (13 pixels of line: ascent 11, descent 2), so the stand-in has one size
// too: DejaVu Sans at 11 pixels has the same 13-pixel line; the stretch selects the family's
// condensed face (87 %) and narrows it a little further, which brings the widths of the dialogs'
// texts to those of the look-alike (tests/platform/fonts_test.cpp measures both). It is hinted
// vertically only: its advances stay the face's own instead of being rounded glyph by glyph,
// which keeps long texts within a few pixels of the look-alike's widths.
constexpr QLatin1StringView ScalableFamily("DejaVu Sans");
constexpr int ScalablePixelSize = 11;
constexpr int ScalableStretch = 84;

// A face that widgets ask for by a name that is often an alias, and the families drawn for it,
// most preferred first.
struct TFaceStandIns {
    QLatin1StringView Requested;
    std::array<QLatin1StringView, 7> Families;
};

constexpr std::array<TFaceStandIns, 1> WidgetFaces{{
    {QLatin1StringView("Helvetica"),
     {QLatin1StringView("Helvetica"), QLatin1StringView("Nimbus Sans"),
      QLatin1StringView("Nimbus Sans L"), QLatin1StringView("TeX Gyre Heros"),
      QLatin1StringView("Arial"), QLatin1StringView("Liberation Sans"),
      QLatin1StringView("Arimo")}},
}};

const TFaceSubstitute* FindSubstitute(const QString& name) {
    const auto found = std::find_if(
        FaceSubstitutes.begin(), FaceSubstitutes.end(), [&name](const TFaceSubstitute& face) {
            return name.compare(face.Requested, Qt::CaseInsensitive) == 0;
        });
    return found == FaceSubstitutes.end() ? nullptr : &*found;
}

} // namespace

void RegisterFontSubstitutes() {
    // Asking fontconfig for a family costs tens of microseconds, so the faces are registered
    // once per run, not on every font made.
    static std::once_flag registered;
    std::call_once(registered, [] {
        if (!QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")))
            QFontDatabase::addApplicationFont(MsSansSerifFile);
        for (const TFaceSubstitute& face : FaceSubstitutes) {
            if (face.Requested != face.Installed)
                QFont::insertSubstitution(face.Requested, face.Installed);
        }
    });
}

QString InstalledFamily(const QString& name) {
    const auto face =
        std::find_if(WidgetFaces.begin(), WidgetFaces.end(), [&name](const TFaceStandIns& entry) {
            return name.compare(entry.Requested, Qt::CaseInsensitive) == 0;
        });
    if (face == WidgetFaces.end())
        return name;
    // Qt names a family that several foundries make "Family [foundry]"; the foundry is left to
    // Qt's own choice, as it is for the plain name.
    static const QStringList installed = [] {
        QStringList families = QFontDatabase::families();
        for (QString& family : families) {
            const qsizetype foundry = family.indexOf(QLatin1String(" ["));
            if (foundry > 0)
                family.truncate(foundry);
        }
        return families;
    }();
    for (const QLatin1StringView family : face->Families) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return name;
}

QFont MakeFont(const QString& name, int points, bool bold) {
    RegisterFontSubstitutes();
    const TFaceSubstitute* substitute = FindSubstitute(name);
    QFont font(substitute != nullptr ? QString(substitute->Installed) : name);
    font.setPixelSize(std::max(1, PointsToPixels(points)));
    font.setBold(bold || (substitute != nullptr && substitute->AlwaysBold));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont FontForPixelRatio(const QFont& font, qreal devicePixelRatio) {
    if (qFuzzyCompare(devicePixelRatio, 1.0) ||
        font.family().compare(QLatin1StringView("MS Sans Serif"), Qt::CaseInsensitive) != 0)
        return font;
    QFont scalable(font);
    scalable.setFamily(ScalableFamily);
    scalable.setPixelSize(ScalablePixelSize);
    scalable.setStretch(ScalableStretch);
    scalable.setHintingPreference(QFont::PreferVerticalHinting);
    return scalable;
}

} // namespace kvarelon
