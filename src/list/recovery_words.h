#pragma once

#include "list/recovery_scan.h"

#include <QString>

namespace kvarelon {

// The Russian word for a count: one, few (2 to 4) or many, as 1, 3 and 5 take it; 11 to 14
// take many.
QString RussianCountWord(qsizetype count, const char* one, const char* few, const char* many);

// The words for a damaged copy ("копия повреждена: прочитано 2 человека из 4 строк"); empty
// for a copy that is not.
QString RecoveryCopyDamage(const TFoundCopy& copy);

// How the copy's people differ from its list file's, a line each, so that two copies of one
// list can be told apart: "только в копии: «01.02.1990г, 08ч. Бук»", "только в файле 5 человек:
// «…», «…», «…» и ещё 2", or "в копии те же люди, что в файле" (", в другом порядке" after a
// sort).
// Empty where there was no file to compare with.
QString RecoveryCopyDifference(const TFoundCopy& copy);

} // namespace kvarelon
