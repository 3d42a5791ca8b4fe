#include "app/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kvarelon {

namespace {

// Each text of a list is one entry of an array of that name.
const QString TextKey = QStringLiteral("text");

} // namespace

QString SettingsFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/kvarelon");
}

QStringList TMemorySettings::ReadList(const QString& key) {
    const auto found = lists_.find(key);
    return found != lists_.end() ? found->second : QStringList();
}

void TMemorySettings::WriteList(const QString& key, const QStringList& texts) {
    lists_[key] = texts;
}

TFileSettings::TFileSettings(const QString& folder)
    : path_(folder + QStringLiteral("/kvarelon.conf")) {}

bool TFileSettings::Readable() const {
    const QFileInfo info(path_);
    // A pipe would keep the reading waiting, a device or a huge file would be read for ever.
    return !info.exists() || (info.isFile() && info.size() <= LargestFile);
}

QStringList TFileSettings::ReadList(const QString& key) {
    if (usesFile_ && !Readable())
        usesFile_ = false;
    if (!usesFile_)
        return memory_.ReadList(key);
    QSettings file(path_, QSettings::IniFormat);
    QStringList texts;
    const int count = file.beginReadArray(key);
    for (int i = 0; i < count; ++i) {
        file.setArrayIndex(i);
        texts << file.value(TextKey).toString();
    }
    file.endArray();
    // A damaged file is left as it is: what it still holds is the user's to look at.
    if (file.status() != QSettings::NoError) {
        usesFile_ = false;
        return memory_.ReadList(key);
    }
    memory_.WriteList(key, texts);
    return texts;
}

void TFileSettings::WriteList(const QString& key, const QStringList& texts) {
    memory_.WriteList(key, texts);
    if (usesFile_ && !Readable())
        usesFile_ = false;
    if (!usesFile_)
        return;
    QSettings file(path_, QSettings::IniFormat);
    // Reading first: a file found damaged now is not written over.
    file.allKeys();
    if (file.status() != QSettings::NoError) {
        usesFile_ = false;
        return;
    }
    file.remove(key);
    file.beginWriteArray(key, static_cast<int>(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        file.setArrayIndex(i);
        file.setValue(TextKey, texts[i]);
    }
    file.endArray();
    file.sync();
    if (file.status() != QSettings::NoError)
        usesFile_ = false;
}

} // namespace kvarelon
