#pragma once

#include "platform/cp1251.h"

#include <QByteArray>
#include <QString>

#include <ostream>
#include <vector>

namespace kvarelon {

// The Windows-1251 bytes of a text written in UTF-8 in a test.
inline QByteArray W(const char* utf8) {
    return EncodeCp1251(QString::fromUtf8(utf8));
}

inline std::vector<QByteArray> W(std::initializer_list<const char*> utf8Texts) {
    std::vector<QByteArray> texts;
    for (const char* text : utf8Texts)
        texts.push_back(W(text));
    return texts;
}

} // namespace kvarelon

// Entries show in failure messages as the user reads them.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << kvarelon::DecodeCp1251(bytes).toStdString() << '"';
}
QT_END_NAMESPACE
