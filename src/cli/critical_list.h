#pragma once

#include "list/family_moments.h"

#include <QString>
#include <QTextStream>

#include <optional>
#include <vector>

namespace kvarelon {

// The people of a list file with their captions. Every line the list or the birth checks do
// not take is reported on err, after prefix, in one line that names the file and the line, and
// left out; so is a line that repeats a person already read (the same birth data and name would
// give the same events with the same UIDs). Nothing, with the reason on err, when the file
// cannot be read or holds no one to count.
std::optional<std::vector<TFamilyMember>> ReadFamily(const QString& path, const QString& prefix,
                                                     QTextStream& err);

} // namespace kvarelon
