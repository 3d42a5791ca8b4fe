// Reads iCalendar files with KDE's KCalendarCore, the library under KOrganizer and Kontact, as
// one calendar: every file named is imported into the same calendar in turn, the way a second
// import of a file lands on the first. Writes one JSON object a line for every event of the
// calendar, sorted by UID, and every message the library gave on standard error. Exit status 1
// when a file could not be loaded.
//
// Usage: kcalendarcore_read FILE.ics [FILE.ics ...]

#include <KCalendarCore/Alarm>
#include <KCalendarCore/Event>
#include <KCalendarCore/ICalFormat>
#include <KCalendarCore/MemoryCalendar>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <cstdio>

namespace {

// Every message of the library, a warning above all, goes to standard error, where the test
// that runs this reader looks for it.
void Report(QtMsgType, const QMessageLogContext& context, const QString& message) {
    std::fprintf(stderr, "%s: %s\n", context.category ? context.category : "qt",
                 message.toUtf8().constData());
}

QJsonObject EventObject(const KCalendarCore::Event::Ptr& event) {
    const QDateTime start = event->dtStart();
    QJsonArray alarms;
    const KCalendarCore::Alarm::List eventAlarms = event->alarms();
    for (const KCalendarCore::Alarm::Ptr& alarm : eventAlarms) {
        alarms.append(QJsonObject{
            {QStringLiteral("type"), alarm->type() == KCalendarCore::Alarm::Display
                                         ? QStringLiteral("display")
                                         : QStringLiteral("other")},
            {QStringLiteral("enabled"), alarm->enabled()},
            {QStringLiteral("offset_seconds"),
             alarm->hasStartOffset() ? alarm->startOffset().asSeconds() : 0},
            {QStringLiteral("text"), alarm->text()},
        });
    }
    return QJsonObject{
        {QStringLiteral("uid"), event->uid()},
        {QStringLiteral("start"), start.toString(QStringLiteral("yyyy-MM-ddTHH:mm"))},
        // A floating time is local time to the library, with no zone of its own.
        {QStringLiteral("floating"), start.timeSpec() == Qt::LocalTime},
        {QStringLiteral("all_day"), event->allDay()},
        {QStringLiteral("seconds"), start.secsTo(event->dtEnd())},
        {QStringLiteral("summary"), event->summary()},
        {QStringLiteral("description"), event->description()},
        {QStringLiteral("categories"), QJsonArray::fromStringList(event->categories())},
        {QStringLiteral("transparent"), event->transparency() == KCalendarCore::Event::Transparent},
        {QStringLiteral("alarms"), alarms},
    };
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(Report);
    QCoreApplication application(argc, argv);
    const QStringList files = application.arguments().mid(1);
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: kcalendarcore_read FILE.ics [FILE.ics ...]\n");
        return 2;
    }
    const KCalendarCore::MemoryCalendar::Ptr calendar(
        new KCalendarCore::MemoryCalendar(QTimeZone::systemTimeZone()));
    for (const QString& file : files) {
        KCalendarCore::ICalFormat format;
        if (!format.load(calendar, file)) {
            std::fprintf(stderr, "%s: not loaded\n", file.toUtf8().constData());
            return 1;
        }
    }
    const KCalendarCore::Event::List events =
        calendar->events(KCalendarCore::EventSortUnsorted, KCalendarCore::SortDirectionAscending);
    QMultiMap<QString, QByteArray> lines;
    for (const KCalendarCore::Event::Ptr& event : events)
        lines.insert(event->uid(),
                     QJsonDocument(EventObject(event)).toJson(QJsonDocument::Compact));
    for (const QByteArray& line : std::as_const(lines))
        std::printf("%s\n", line.constData());
    return 0;
}
