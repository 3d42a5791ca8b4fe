#pragma once

#include <QString>
#include <QStringList>

namespace kvarelon {

class TSettingsStore;

// The list files last opened or saved, newest first, ten at most, kept in a settings store so
// that later runs offer them too. A file is named by its absolute path, once; the list is read
// from the store each time, so files that another run opened meanwhile are there as well.
class TRecentLists {
public:
    static constexpr int Limit = 10;

    explicit TRecentLists(TSettingsStore& store) : store_(&store) {}

    void SetStore(TSettingsStore& store) { store_ = &store; }

    // The files, newest first.
    QStringList Files() const;
    // The file was opened or saved: it comes first from now on.
    void Note(const QString& path);

private:
    TSettingsStore* store_;
};

} // namespace kvarelon
