/*
 * Loads Qt's Russian catalogue for the application and puts a filter in front of Qt's message
 * handler that drops one warning and passes the rest to the handler saved at installation.
 */
#include "toolkit/russian_ui.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kvarelon {

namespace {

QtMessageHandler handlerBeforeRussianUi = nullptr;

void SkipRuntimeDirNotice(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")) &&
        message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    // Null until a predecessor is saved, as when a message arrives during installation.
    if (handlerBeforeRussianUi)
        handlerBeforeRussianUi(type, context, message);
}

} // namespace

bool InstallQtRussian(QCoreApplication& application) {
    // Qt keeps only the pointer, so the application owns the translator and keeps it alive.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void QuietRuntimeDirNotice() {
    QtMessageHandler previous = qInstallMessageHandler(SkipRuntimeDirNotice);
    // Installing twice must not make the filter its own predecessor.
    if (previous != SkipRuntimeDirNotice)
        handlerBeforeRussianUi = previous;
}

} // namespace kvarelon
