#pragma once

class QCoreApplication;

namespace kvarelon {

// Installs Qt's own Russian texts (the qtbase_ru catalogue from the translations folder Qt
// reports) on the application, whatever the user's locale, so that the file, colour and
// message dialogs speak Russian. Returns false when the catalogue is not installed; the
// dialogs then stay in English.
bool InstallQtRussian(QCoreApplication& application);

// Keeps Qt's notice that XDG_RUNTIME_DIR is not set (it then uses a folder of its own) away
// from the user's terminal; every other message goes where it went before.
void QuietRuntimeDirNotice();

} // namespace kvarelon
