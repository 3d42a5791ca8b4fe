#pragma once

#include <QString>

#include <ostream>

// Readable failures: GoogleTest prints a QString as its text in UTF-8, in quotes. Declared
// where QString is (the global namespace), so that GoogleTest finds it for any test.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
