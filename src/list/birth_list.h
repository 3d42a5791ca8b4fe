#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace kvarelon {

// The birth-date list: entry texts kept as the Windows-1251 bytes they were read or built
// from, so that a file read and written back comes out byte for byte the same.
// Entry layout: "DD.MM.YYYYг, HHч. name" (the first 18 characters are the date prefix).
//
// In sorted mode adding inserts an entry at its place in the list's order (case-insensitive,
// digits before letters, Cyrillic and Latin letters alphabetical, by ICU collation);
// replacing an entry never moves it. Switching sorted mode on re-sorts the whole list.
class TBirthList {
public:
    TBirthList();
    ~TBirthList();

    int Count() const;
    const QByteArray& At(int index) const;
    // The entry as the user reads it.
    QString DisplayText(int index) const;

    void Add(const QByteArray& entry);
    // Adds many entries at once, O(N log N) in sorted mode.
    void AddMany(std::vector<QByteArray> entries);
    void Replace(int index, const QByteArray& entry);
    void Delete(int index);
    void Clear();

    bool Sorted() const;
    void SetSorted(bool on);

private:
    struct TImpl;
    TImpl* impl_;
};

} // namespace kvarelon
