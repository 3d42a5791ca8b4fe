#pragma once

#include "list/family_moments.h"

#include <QByteArray>
#include <QDate>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QModelIndex;
class QPushButton;
class QTableView;

namespace kvarelon {

class TToolkit;
class TFamilyMomentsModel;

// The spans the family window offers, around its start date.
enum class TFamilySpan : std::uint8_t {
    Week,       // "эта неделя": Monday to Sunday of the start date's week
    Month,      // "этот месяц": the start date's month
    ThirtyDays, // "следующие 30 дней": the start date and the 29 days after it
    Year,       // "год": the start date's year, the same moments as "critical --list --year"
};

// The first day of a span and the day after its last one.
struct TSpanDays {
    QDate First;
    QDate End;
};
TSpanDays SpanDays(TFamilySpan span, QDate start);

// "Критические дни списка": the critical moments of everyone in the birth-date list over a
// span, in time order, one row per moment (date and time, person, rhythm, direction), with
// a filter by person and one by rhythm. Activating a row (a double click, or Enter) asks for
// that person's biorhythm chart of the moment's year; "Записать в календарь…" saves the rows
// shown as an iCalendar file. A window of its own beside the main window, not modal.
class TFamilyWindow : public QWidget {
    Q_OBJECT
public:
    // Draws a person's biorhythm chart for a target year and shows it.
    using TDrawChart = std::function<void(const TFamilyMember& member, std::uint16_t year)>;

    // The start date is the toolkit's today; the span the next 30 days. The window belongs to
    // the owner's (the window system keeps it with that one) and carries the program's icon.
    TFamilyWindow(TToolkit& toolkit, TDrawChart drawChart, QWidget* owner = nullptr);
    ~TFamilyWindow() override;

    // Takes the people of a list's entries (Windows-1251 lines); the span, the start date and
    // the rhythm filter stay, the person filter stays on the same caption while it is there.
    void SetEntries(const std::vector<QByteArray>& entries);

    // The rows shown, in order: the moments and their people's captions.
    int RowCount() const;

    // Asks for the chart of the person of a row shown.
    void DrawRow(int row);
    // "Записать в календарь…".
    void SaveCalendarClick();

private:
    void Recompute();
    void ApplyFilters();
    void UpdateNote();

    TToolkit& toolkit_;
    TDrawChart drawChart_;
    TFamily family_;
    std::vector<int> captionIndex_; // per member: its caption's place in the person filter, from 1
    TFamilyMoments moments_;
    TSpanDays span_;

    QComboBox* spanBox_ = nullptr;
    QDateEdit* startEdit_ = nullptr;
    QLabel* spanLabel_ = nullptr;
    QComboBox* personBox_ = nullptr;
    QComboBox* rhythmBox_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    TFamilyMomentsModel* model_ = nullptr;
};

} // namespace kvarelon
