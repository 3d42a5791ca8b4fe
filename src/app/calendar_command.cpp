#include "app/calendar_file.h"
#include "app/main_window.h"

#include "cli/critical_calendar.h"
#include "platform/image_writers.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace kvarelon {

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

    const QString failure =
        WriteImageFile(path, CalendarText(moments, title, QDateTime::currentDateTimeUtc()));
    if (!failure.isEmpty()) {
        toolkit.ShowMessage(parent, QStringLiteral("календарь не сохранен в файл\r%1:\r%2")
                                        .arg(QDir::toNativeSeparators(path), failure));
        return;
    }
    toolkit.ShowMessage(parent,
                        QStringLiteral("календарь сохранен: %1 событий").arg(moments.size()));
}

// The critical moments of the biorhythm chart on the screen (its person and target year) saved
// as an iCalendar file, the same file as "kvarelon critical --ics" writes.
void TfmBior::ICS1Click() {
    if (state_.ChartMode != TChartMode::cmBiorhythm) {
        toolkit_.ShowMessage(this, QStringLiteral("сначала рассчитайте биоритмы:\rкалендарь "
                                                  "записывается для графика на экране"));
        return;
    }
    if (const std::optional<QString> refused = CheckCalendarYear(state_.Year)) {
        toolkit_.ShowMessage(this, *refused);
        return;
    }
    const TBirthData birth{state_.BioYear, state_.BioMonth, state_.BioDay, state_.BioHour};
    const std::vector<TCriticalMoment> moments =
        CriticalMoments(birth, state_.BioName, state_.Year);

    SaveCalendarFile(
        toolkit_, this, moments, QStringLiteral("kvarelon-%1.ics").arg(state_.Year),
        QStringLiteral("Кварелон: %1, критические дни %2").arg(state_.BioCaption).arg(state_.Year));
}

} // namespace kvarelon
