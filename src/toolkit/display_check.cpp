/*
 * Finds out whether Qt will need an X11 or Wayland display, and turns a missing one into a single
 * line on stderr and an exit status. CheckDisplay() returns the status at once when no display is
 * named. A named display can still fail to open, so in that case it installs a message handler
 * that catches Qt's fatal message and ends the program with the same status. It has to run before
 * the QGuiApplication is made, because that is when Qt loads the platform plugin.
 */
#include "toolkit/display_check.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace kvarelon {

namespace {

constexpr int NoDisplayStatus = 2;

QtMessageHandler handlerBeforeDisplayCheck = nullptr;

void PrintLine(const QString& line) {
    // Writes to stderr directly, since it is also called inside the message handler, where Qt's
    // own logging would lead back into the handler.
    std::fputs((line + u'\n').toLocal8Bit().constData(), stderr);
    // std::_Exit() need not flush open streams, so the line is pushed out here.
    std::fflush(stderr);
}

QString DisplayNames() {
    QStringList named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            named << QStringLiteral("%1=%2").arg(QLatin1String(name), qEnvironmentVariable(name));
    }
    return named.join(QStringLiteral(", "));
}

// Qt's way of saying that no window system could be reached: the warnings before it are its
// details, the fatal message ends the program.
void CatchDisplayFailure(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    const QLatin1String category(context.category != nullptr ? context.category : "");
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        const QString names = DisplayNames();
        PrintLine(QStringLiteral("kvarelon: дисплей%1 не открывается: окно программы открывается "
                                 "только в графическом сеансе (команды critical, compat, "
                                 "days и render работают и без дисплея)")
                      .arg(names.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(names)));
        // Qt aborts once the handler of a fatal message returns, so the program must end here.
        // std::_Exit() runs no destructors or exit handlers, which would otherwise meet a
        // half-built application object.
        std::_Exit(NoDisplayStatus);
    }
    if ((type == QtWarningMsg || type == QtInfoMsg) &&
        category.startsWith(QLatin1String("qt.qpa.")) &&
        (message.contains(QLatin1String("could not connect to display")) ||
         message.startsWith(QLatin1String("Could not load the Qt platform plugin"))))
        return;
    if (handlerBeforeDisplayCheck != nullptr)
        handlerBeforeDisplayCheck(type, context, message);
}

// The platform Qt is asked for: the -platform option, else QT_QPA_PLATFORM; empty for Qt's
// default (xcb or Wayland on this system).
QString RequestedPlatform(int argc, char** argv, bool& displayOption) {
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    displayOption = false;
    for (int i = 1; i < argc; ++i) {
        QString argument = QString::fromLocal8Bit(argv[i]);
        // Makes "--platform" and "-platform" the same name.
        if (argument.startsWith(QLatin1String("--")))
            argument.remove(0, 1);
        const QString name = argument.section(u'=', 0, 0);
        const bool attached = argument.contains(u'=');
        // Reads both "-platform=xcb" and "-platform xcb". An option that ends the command line has
        // an empty value, and of several -platform options the last one counts.
        const QString value =
            attached ? argument.section(u'=', 1)
                     : (i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString());
        if (name == QLatin1String("-platform"))
            platform = value;
        else if (name == QLatin1String("-display"))
            displayOption = true;
    }
    return platform;
}

} // namespace

QString NoDisplayMessage() {
    return QStringLiteral("kvarelon: дисплей не найден (не заданы ни DISPLAY, ни WAYLAND_DISPLAY): "
                          "окно программы открывается только в графическом сеансе (команды "
                          "critical, compat, days и render работают и без дисплея)");
}

std::optional<int> CheckDisplay(int argc, char** argv) {
    bool displayOption = false;
    const QString platform = RequestedPlatform(argc, argv, displayOption);
    bool needsDisplay = platform.isEmpty();
    // The request may be a list. One name that starts with xcb or wayland is enough, so
    // "wayland-egl" counts, while "offscreen" alone lets the program start without a display.
    for (const QString& name : platform.split(u';', Qt::SkipEmptyParts)) {
        if (name.startsWith(QLatin1String("xcb")) || name.startsWith(QLatin1String("wayland")))
            needsDisplay = true;
    }
    if (!needsDisplay)
        return std::nullopt;
    // The -display option names a display itself, so with it empty variables prove nothing.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !displayOption) {
        PrintLine(NoDisplayMessage());
        return NoDisplayStatus;
    }
    QtMessageHandler previous = qInstallMessageHandler(CatchDisplayFailure);
    // On a second call the previous handler is this one already; storing it would make it call
    // itself without end.
    if (previous != CatchDisplayFailure)
        handlerBeforeDisplayCheck = previous;
    return std::nullopt;
}

} // namespace kvarelon
