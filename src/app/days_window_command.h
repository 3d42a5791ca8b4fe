#pragma once

#include "app/days_window.h"
#include "list/family_moments.h"
#include "state/chart_state.h"

#include <QObject>
#include <QPointer>

#include <vector>

class QAction;
class QWidget;

namespace kvarelon {

class TBirthListDocument;
class TChartDocument;
class TToolkit;

// "Вычисл → Ритмы по дням…": the days window of the person of the chart on screen, made when
// first opened and a view of the chart document from then on. It offers the people of the
// chart (both of a compatibility chart, the first shown) and, while a list file is open,
// everyone in the list; a new chart, however it was drawn, shows its first person. The item is
// enabled while a chart is drawn; once the chart area goes back to its backdrop the window
// keeps the people of the last chart.
class TDaysWindowCommand {
public:
    // window: the main window, which owns the days window; colours: the palette in force.
    TDaysWindowCommand(QWidget& window, const TChartColours& colours, const TChartDocument& chart,
                       const TBirthListDocument& list, TToolkit& toolkit);
    ~TDaysWindowCommand();

    // The menu item, enabled while a chart is drawn.
    void AttachItem(QAction& item);
    // Opens the window for the chart's first person, or brings it to front; nothing while no
    // chart is drawn.
    void DaysWindowClick();
    // The palette or a colour changed: the window draws in the colours now in force.
    void ColoursChanged();
    // The main window closes.
    void Close();

    // The window once it has been made.
    TDaysWindow* Window() const { return window_; }

private:
    // The people a chart shows; none for the backdrop.
    static std::vector<TFamilyMember> ChartPeople(const TChartContent& content);
    // The people offered: those of the last chart, then the list's others.
    std::vector<TFamilyMember> People() const;
    void ChartChanged();
    void ListChanged();

    QWidget& owner_;
    const TChartColours& colours_;
    const TChartDocument& chart_;
    const TBirthListDocument& list_;
    TToolkit& toolkit_;
    // The connections to the documents go with the command.
    QObject connections_;
    std::vector<TFamilyMember> chartPeople_; // of the last chart drawn
    QPointer<TDaysWindow> window_;           // a child of the main window, which may go first
};

} // namespace kvarelon
