/*
 * Turns a list of critical moments into an iCalendar file on disk. The path comes from a save
 * dialog, then the reminder hours from a small number question, and only then is the file written.
 * Cancelling either question ends the command silently, before anything is written. Once both are
 * answered, one message tells either the failure or the number of events.
 */
#include "app/calendar_file.h"

#include "list/critical_events.h"
#include "toolkit/toolkit.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>

namespace kvarelon {

namespace {

// Asks how many hours before each moment the calendar program is to remind; 0 is no reminder.
// Nothing when the question was cancelled.
std::optional<std::uint16_t> AskReminderHours(QWidget* parent, TToolkit& toolkit) {
    QInputDialog question(parent);
    question.setObjectName(QStringLiteral("ReminderDialog"));
    question.setWindowTitle(QStringLiteral("Напоминание"));
    question.setLabelText(QStringLiteral("За сколько часов до каждого момента напомнить?\n"
                                         "0 - без напоминания."));
    question.setInputMode(QInputDialog::IntInput);
    question.setIntRange(0, MaxReminderHours);
    question.setIntValue(0);
    if (toolkit.ShowModal(question) != QDialog::Accepted)
        return std::nullopt;
    // The answer lies within the range set above, so the narrowing keeps its value as long as
    // MaxReminderHours fits 16 bits.
    return static_cast<std::uint16_t>(question.intValue());
}

} // namespace

void SaveCalendarFile(TToolkit& toolkit, QWidget* parent,
                      const std::vector<TCriticalMoment>& moments, const QString& fileName,
                      const QString& title) {
    TFileDialog dialog;
    dialog.Kind = TFileDialog::TKind::Save;
    dialog.Title = QStringLiteral("Календарь критических дней:");
    dialog.Filter = QStringLiteral("Календарь iCalendar (*.ics)|*.ics|Все файлы (*.*)|*.*");
    dialog.FilterIndex = 1;
    dialog.DefaultExt = QStringLiteral("ics");
    dialog.FileName = fileName;
    if (!toolkit.ExecuteFileDialog(parent, dialog))
        return;
    QString path = dialog.FileName;
    // Only the last part of the path is tested: "D:/a.b/days" becomes "D:/a.b/days.ics", while
    // "days.2009" stays as typed.
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QStringLiteral(".ics");
    const std::optional<std::uint16_t> reminderHours = AskReminderHours(parent, toolkit);
    // Tests for a cancel, not for zero: an answer of 0 goes on to the write.
    if (!reminderHours)
        return;

    const TFailure failure = WriteCriticalCalendar(
        path, moments, {title, QDateTime::currentDateTimeUtc(), *reminderHours});
    if (!failure.Ok()) {
        toolkit.ShowMessage(parent, QStringLiteral("календарь не сохранен в файл\r%1:\r%2")
                                        .arg(QDir::toNativeSeparators(path), failure.Reason()));
        return;
    }
    toolkit.ShowMessage(parent,
                        QStringLiteral("календарь сохранен: %1 событий").arg(moments.size()));
}

} // namespace kvarelon
