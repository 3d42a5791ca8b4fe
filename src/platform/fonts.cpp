#include "fonts.h"

#include "canvas.h"

#include <QFontDatabase>
#include <QStringList>

namespace kvarelon {

namespace {

const char* const MsSansSerifFile = "/usr/share/wine/fonts/ms_sans_serif.ttf";

QString MsSansSerifFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(MsSansSerifFile));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id)
                                             : QStringList{};
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.constFirst();
    }();
    return family;
}

} // namespace

void RegisterFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Impact"), QStringLiteral("Roboto Condensed"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), MsSansSerifFamily());
}

QFont MakeFont(const QString& name, int points, bool bold)
{
    RegisterFontSubstitutes();
    QString family = name;
    bool heavy = bold;
    if (name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) {
        family = QStringLiteral("Liberation Sans");
    } else if (name.compare(QLatin1String("Impact"), Qt::CaseInsensitive) == 0) {
        // A condensed heavy face: the closest free look-alike, always bold.
        family = QStringLiteral("Roboto Condensed");
        heavy = true;
    } else if (name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
        family = MsSansSerifFamily();
    }
    QFont font(family);
    font.setPixelSize(std::max(1, PointsToPixels(points)));
    font.setBold(heavy);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

} // namespace kvarelon
