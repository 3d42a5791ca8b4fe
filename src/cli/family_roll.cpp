/*
 * Keeps the people of a list in three arrays: birth data, name bytes laid end to end, and the
 * place where each name ends. Add extends all three together, and names and captions are decoded
 * from them on request. An index must be below Count, as it is not checked.
 */
#include "cli/family_roll.h"

#include "list/birth_checks.h"
#include "list/family_moments.h"
#include "platform/cp1251.h"

namespace kvarelon {

namespace {

// Decimal digits of a number.
qsizetype Digits(unsigned value) {
    qsizetype digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

} // namespace

TFamilyRoll::TFamilyRoll(const std::vector<TFamilyMember>& members) {
    for (const TFamilyMember& member : members)
        Add(member.Birth, EncodeCp1251(member.Name));
}

// A name starts where the one before it ends: names of 4 and 3 bytes give the ends 4 and 7, so the
// second is bytes 4 to 6. The view holds only until the next Add, which may move the bytes.
QByteArrayView TFamilyRoll::NameBytes(std::size_t i) const {
    const std::uint32_t start = i == 0 ? 0 : nameEnds_[i - 1];
    return QByteArrayView(names_.data() + start, nameEnds_[i] - start);
}

QString TFamilyRoll::Name(std::size_t i) const {
    return DecodeCp1251(NameBytes(i));
}

QString TFamilyRoll::Caption(std::size_t i) const {
    const TBirthData& birth = births_[i];
    return BirthCaption(Name(i), birth.Day, birth.Month, birth.Year, birth.Hour);
}

// Writes through a bare pointer, so CaptionLength must count exactly the characters put here.
void TFamilyRoll::WriteCaption(std::size_t i, QString& out) const {
    const TBirthData& birth = births_[i];
    const QByteArrayView name = NameBytes(i);
    out.resize(CaptionLength(i));
    auto* at = reinterpret_cast<char16_t*>(out.data());
    DecodeCp1251(name, at);
    at += name.size();
    const auto put = [&at](unsigned value) {
        const qsizetype digits = Digits(value);
        for (qsizetype d = digits - 1; d >= 0; --d, value /= 10)
            at[d] = static_cast<char16_t>(u'0' + value % 10);
        at += digits;
    };
    *at++ = u' ';
    *at++ = u' ';
    put(birth.Day);
    *at++ = u'.';
    put(birth.Month);
    *at++ = u'.';
    put(birth.Year);
    // The loop also meets the literal's closing zero, which must not get into the caption.
    for (const char16_t ch : u"г__")
        if (ch != 0)
            *at++ = ch;
    put(birth.Hour);
    *at = u'ч';
}

qsizetype TFamilyRoll::CaptionLength(std::size_t i) const {
    // The name, two spaces, day "." month "." year, "г__", hour, "ч".
    const TBirthData& birth = births_[i];
    return NameBytes(i).size() + 2 + Digits(birth.Day) + 1 + Digits(birth.Month) + 1 +
           Digits(birth.Year) + 3 + Digits(birth.Hour) + 1;
}

void TFamilyRoll::Add(const TBirthData& birth, QByteArrayView name) {
    births_.push_back(birth);
    names_.insert(names_.end(), name.begin(), name.end());
    nameEnds_.push_back(static_cast<std::uint32_t>(names_.size()));
}

} // namespace kvarelon
