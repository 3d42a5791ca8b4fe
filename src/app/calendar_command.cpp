#include "app/calendar_file.h"
#include "app/main_window.h"

#include "list/birth_checks.h"
#include "list/critical_events.h"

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
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QStringLiteral(".ics");
    const std::optional<std::uint16_t> reminderHours = AskReminderHours(parent, toolkit);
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

// The critical moments of the biorhythm chart on the screen (its person and target year) saved
// as an iCalendar file, the same file as "kvarelon critical --ics" writes.
void TfmBior::ExportCalendar() {
    if (state_.ChartMode != TChartMode::cmBiorhythm) {
        toolkit_.ShowMessage(this, QStringLiteral("сначала рассчитайте биоритмы:\rкалендарь "
                                                  "записывается для графика на экране"));
        return;
    }
    if (const std::optional<QString> refused = CheckCalendarYear(state_.Year)) {
        toolkit_.ShowMessage(this, *refused);
        return;
    }
    const TBirthData& birth = state_.BioBirth;
    // Birth data that fail the checks are never drawn, and give no person to write: an empty
    // calendar would replace a good file with nothing.
    const std::vector<TCriticalMoment> moments =
        CheckBiorhythmBirth(birth.Day, birth.Month, birth.Hour).isEmpty()
            ? CriticalMoments(birth, state_.BioName, state_.Year)
            : std::vector<TCriticalMoment>();
    if (moments.empty()) {
        toolkit_.ShowMessage(this, QStringLiteral("календарь не записан: на графике нет\r"
                                                  "человека с верной датой рождения"));
        return;
    }

    SaveCalendarFile(
        toolkit_, this, moments, QStringLiteral("kvarelon-%1.ics").arg(state_.Year),
        QStringLiteral("Кварелон: %1, критические дни %2").arg(state_.BioCaption).arg(state_.Year));
}

} // namespace kvarelon
