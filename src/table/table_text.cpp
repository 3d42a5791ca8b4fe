#include "table/table_text.h"

#include <array>

namespace kvarelon {

QString MonthName(int month) {
    static const std::array<const char*, 12> names{"январь",   "февраль", "март",   "апрель",
                                                   "май",      "июнь",    "июль",   "август",
                                                   "сентябрь", "октябрь", "ноябрь", "декабрь"};
    return QString::fromUtf8(names[static_cast<std::size_t>(month - 1)]);
}

QString DayLabel(int day) {
    return QStringLiteral("%1").arg(day, 2);
}

QString YearCaption(std::uint16_t year) {
    return QStringLiteral(" на %1г.").arg(year);
}

TFontChoice LabelFont(int cellHeight) {
    // Applied in this order: half the row; bold and a third of the row for tall rows; a floor
    // of 8 points for short ones.
    TFontChoice font{cellHeight / 2, false};
    if (cellHeight >= 36) {
        font = {cellHeight / 3 + 2, true};
    } else if (cellHeight < 18) {
        font.Size = 8;
    }
    return font;
}

int DayLabelSize(int cellHeight) {
    return cellHeight >= 24 ? cellHeight / 3 + 2 : 9;
}

} // namespace kvarelon
