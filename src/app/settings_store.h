#pragma once

#include <QString>
#include <QStringList>

#include <map>

namespace kvarelon {

// The folder of the stored settings: $XDG_CONFIG_HOME/kvarelon, or ~/.config/kvarelon where
// that variable is unset or not an absolute path.
QString SettingsFolder();

// What the program keeps from one run to the next, as lists of texts by key: only the recent
// list files. The window reads and writes it through this seam, which tests replace.
class TSettingsStore {
public:
    virtual ~TSettingsStore() = default;
    // The texts kept under key, in their order; none when nothing is kept or can be read.
    virtual QStringList ReadList(const QString& key) = 0;
    virtual void WriteList(const QString& key, const QStringList& texts) = 0;
};

// Settings that last as long as the store: a window with nothing stored between runs.
class TMemorySettings : public TSettingsStore {
public:
    QStringList ReadList(const QString& key) override;
    void WriteList(const QString& key, const QStringList& texts) override;

private:
    std::map<QString, QStringList> lists_;
};

// The settings file "kvarelon.conf" in folder, an INI file read and written with QSettings
// (each list a numbered array). It is read afresh each time, so another run's changes count.
// A file that is no plain file of a sensible size, or that QSettings finds damaged, is never
// written over; a file that cannot be written (a read-only folder, a full disk) loses only the
// change. Either way the store keeps its lists in memory from then on, and the run goes on as
// one without stored settings.
class TFileSettings : public TSettingsStore {
public:
    explicit TFileSettings(const QString& folder = SettingsFolder());

    // The largest settings file read: a file of ten paths holds a few kilobytes.
    static constexpr qint64 LargestFile = qint64{1} << 20;

    const QString& FilePath() const { return path_; }
    // Whether the store still reads and writes its file.
    bool UsesFile() const { return usesFile_; }

    QStringList ReadList(const QString& key) override;
    void WriteList(const QString& key, const QStringList& texts) override;

private:
    // False when the file is there but is nothing to read or write (a folder, a device, a
    // very large file).
    bool Readable() const;

    QString path_;
    bool usesFile_ = true;
    TMemorySettings memory_; // the lists as last read or written
};

} // namespace kvarelon
