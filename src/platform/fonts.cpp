#include "platform/fonts.h"

#include "platform/canvas.h"

#include <QFontDatabase>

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

QFont MakeFont(const QString& name, int points, bool bold) {
    RegisterFontSubstitutes();
    const TFaceSubstitute* substitute = FindSubstitute(name);
    QFont font(substitute != nullptr ? QString(substitute->Installed) : name);
    font.setPixelSize(std::max(1, PointsToPixels(points)));
    font.setBold(bold || (substitute != nullptr && substitute->AlwaysBold));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace kvarelon
