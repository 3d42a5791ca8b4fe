#include "cli/command_line.h"

#include "cli/cli_values.h"
#include "cli/compat_command.h"
#include "cli/critical_command.h"
#include "cli/days_command.h"
#include "cli/render_command.h"

#include <QDate>
#include <QFileInfo>

#include <cstdio>

namespace kvarelon {

bool AsksForVersion(const QString& argument) {
    return argument == QLatin1String("--version") || argument == QLatin1String("-version");
}

QString ProgramVersion() {
    return QString::fromLatin1(KVARELON_VERSION);
}

bool IsListFileArgument(const QString& argument) {
    return argument.endsWith(QLatin1String(".brm"), Qt::CaseInsensitive) ||
           QFileInfo(argument).isFile();
}

namespace {

// A command of the command line: its name, its lines of the general help and what runs it.
struct TCommand {
    const char* Name;
    // What the command does, in lines that the general help writes beside "kvarelon NAME ...".
    const char* Help;
    // today is the day of the clock; the commands of a year take its year as the default.
    int (*Run)(const QStringList& arguments, QTextStream& out, QTextStream& err, QDate today);
};

const TCommand Commands[] = {
    {"critical",
     "критические дни года одного человека или всего списка\n"
     "(флажки графика биоритмов), также в календарь iCalendar",
     [](const QStringList& arguments, QTextStream& out, QTextStream& err, QDate today) {
         return RunCriticalCommand(arguments, out, err, static_cast<std::uint16_t>(today.year()));
     }},
    {"compat",
     "совместимость двух людей: проценты, сдвиги ритмов и полосы\n"
     "графика совместимости",
     [](const QStringList& arguments, QTextStream& out, QTextStream& err, QDate today) {
         return RunCompatCommand(arguments, out, err, static_cast<std::uint16_t>(today.year()));
     }},
    {"days", "значения трех ритмов день за днем, с переходами через ноль", RunDaysCommand},
    {"render", "нарисовать график в файл BMP, JPEG, PNG или PDF", RunRenderCommand},
};

// The command of that name, or none.
const TCommand* FindCommand(const QString& name) {
    for (const TCommand& command : Commands) {
        if (name == QLatin1String(command.Name))
            return &command;
    }
    return nullptr;
}

QString GeneralHelp() {
    // The usage lines are two columns; the second starts at this column.
    constexpr qsizetype HelpColumn = 28;
    const auto row = [](const QString& usage, const QString& text) {
        return usage.leftJustified(HelpColumn) +
               QString(text).replace(u'\n', u'\n' + QString(HelpColumn, u' ')) + u'\n';
    };
    QString help = QStringLiteral("Кварелон - калькулятор биоритмов.\n"
                                  "\n"
                                  "Использование:\n");
    help += row(QStringLiteral("  kvarelon"), QStringLiteral("открыть окно программы"));
    help += row(QStringLiteral("  kvarelon ФАЙЛ.brm"),
                QStringLiteral("открыть окно и в нем список дат рождения"));
    for (const TCommand& command : Commands) {
        help += row(QStringLiteral("  kvarelon %1 ...").arg(QLatin1String(command.Name)),
                    QString::fromUtf8(command.Help));
    }
    help += row(QStringLiteral("  kvarelon КОМАНДА --help"), QStringLiteral("справка по команде"));
    help += row(QStringLiteral("  kvarelon --version"), QStringLiteral("версия программы"));
    return help + QStringLiteral("\nКоманды работают без окна и без дисплея.\n");
}

// Arguments that start with a dash and name no command are the window's (Qt's own options
// such as -platform or -style), and so is a list file to open (ending in ".brm" or naming a
// file that is there).
bool NamesCommand(const QStringList& arguments) {
    if (arguments.size() < 2)
        return false;
    const QString& first = arguments[1];
    // A command's name stays the command even when a file of that name is at hand.
    if (AsksForHelp(first) || AsksForVersion(first) || FindCommand(first))
        return true;
    return !first.startsWith(u'-') && !IsListFileArgument(first);
}

// The options that Qt's application object takes for the window, with one or two dashes;
// those in the first list take a value, after a space or "=".
const QStringList QtValueOptions{QStringLiteral("platform"),
                                 QStringLiteral("platformpluginpath"),
                                 QStringLiteral("platformtheme"),
                                 QStringLiteral("plugin"),
                                 QStringLiteral("qwindowgeometry"),
                                 QStringLiteral("geometry"),
                                 QStringLiteral("qwindowicon"),
                                 QStringLiteral("icon"),
                                 QStringLiteral("qwindowtitle"),
                                 QStringLiteral("title"),
                                 QStringLiteral("session"),
                                 QStringLiteral("style"),
                                 QStringLiteral("stylesheet"),
                                 QStringLiteral("display"),
                                 QStringLiteral("name"),
                                 QStringLiteral("visual"),
                                 QStringLiteral("ncols"),
                                 QStringLiteral("im"),
                                 QStringLiteral("qmljsdebugger")};
const QStringList QtSwitchOptions{QStringLiteral("reverse"),    QStringLiteral("widgetcount"),
                                  QStringLiteral("nograb"),     QStringLiteral("dograb"),
                                  QStringLiteral("sync"),       QStringLiteral("cmap"),
                                  QStringLiteral("testability")};

// The first argument of the window's that is neither one of Qt's options nor a list file, or
// nothing.
std::optional<QString> UnknownWindowArgument(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(u'-')) {
            if (IsListFileArgument(argument))
                continue; // a list file for the window to open
            return argument;
        }
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const bool valueAttached = name.contains(u'=');
        name = name.section(u'=', 0, 0);
        if (QtValueOptions.contains(name)) {
            if (!valueAttached && ++i >= arguments.size())
                return argument; // the value is missing
        } else if (!QtSwitchOptions.contains(name) || valueAttached) {
            return argument;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<int> RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                                  QDate today) {
    if (!NamesCommand(arguments)) {
        // The window opens only for arguments it understands.
        if (const std::optional<QString> unknown = UnknownWindowArgument(arguments)) {
            err << QStringLiteral(
                       "kvarelon: неизвестный параметр «%1» (справка: kvarelon --help)\n")
                       .arg(*unknown);
            return StatusBadInput;
        }
        return std::nullopt;
    }
    const QString& command = arguments[1];
    if (AsksForHelp(command)) {
        out << GeneralHelp();
        return StatusOk;
    }
    if (AsksForVersion(command)) {
        out << QStringLiteral("kvarelon %1\n").arg(ProgramVersion());
        return StatusOk;
    }
    if (const TCommand* found = FindCommand(command))
        return found->Run(arguments, out, err, today);
    err << QStringLiteral("kvarelon: неизвестная команда «%1» (справка: kvarelon --help)\n")
               .arg(command);
    return StatusBadInput;
}

std::optional<int> RunCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!NamesCommand(arguments) && !UnknownWindowArgument(arguments))
        return std::nullopt;
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<int> status = RunCommandLine(arguments, out, err, QDate::currentDate());
    return FinishStandardOutput(out, err, status.value_or(StatusOk));
}

} // namespace kvarelon
