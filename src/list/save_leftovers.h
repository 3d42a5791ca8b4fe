#pragma once

#include <QByteArray>
#include <QString>

namespace kvarelon {

// A save writes the list to an unnamed file, names it "<list>.XXXXXX" (six letters or digits)
// beside the list and renames it over the list. A program killed between those two steps
// leaves the named file behind, holding the list that was being saved.
//
// Removes such files beside the list file at listPath that are certainly the program's own and
// hold nothing the list file does not: regular files of this user, not written in the last
// minute (no save is under way), whose bytes have the SHA-256 sha256 of the list file now.
// Any other file is left. Returns how many were removed.
int RemoveSaveLeftovers(const QString& listPath, const QByteArray& sha256);

} // namespace kvarelon
