#pragma once

#include "app/days_span.h"
#include "charts/days_geometry.h"
#include "list/family_moments.h"
#include "state/chart_state.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <optional>

namespace kvarelon {

class TCanvas;
class TToolkit;

// The days picture of one person on the screen: the three curves over a span of days in the
// palette in force, today framed (today by the toolkit's clock) and the chosen day's line,
// drawn through the canvas as "render days" draws it. ←/→ move the chosen day a day, PgUp and
// PgDn a week, Home goes back to today; a click chooses the day under it and the wheel moves
// the span. A screen reader finds it as a list of the span's days (date, three values,
// passages), the chosen day its current item, and hears the chosen day and its three values
// whenever it changes.
class TDaysView : public QWidget {
    Q_OBJECT
public:
    // colours: the palette in force, read on every paint; toolkit: the clock.
    TDaysView(const TChartColours& colours, const TToolkit& toolkit, QWidget* parent = nullptr);

    // The person shown. The span keeps its days where the birth day lets it; with no person
    // shown before, today is chosen.
    void SetPerson(const TFamilyMember& person);
    // The number of days shown; the chosen day stays.
    void SetCount(int count);
    // Today chosen, the span placed around it (Home).
    void ShowToday();
    // The chosen day moved by days, the span following it.
    void MoveChosen(int days);
    // The span moved by days, the chosen day kept in it.
    void ScrollSpan(int days);
    // The day whose column holds x chosen (a click); nothing outside the days.
    void ChooseDayAt(int x);

    bool HasPerson() const { return person_.has_value(); }
    const TFamilyMember& Person() const { return *person_; }
    const TDaysSpan& Span() const { return span_; }
    // The picture as shown: the person, the span, today and the chosen day, the colours in
    // force.
    TDaysPicture Picture() const;
    const TDaysGeometry& Geometry() const { return geometry_; }
    // The chosen day's values; needs a person.
    const TRhythmDay& ChosenDay() const;

    // The span's days as a screen reader walks them, index 0 the first day.
    int DayCount() const;
    QString DayItem(int index) const;
    // The day's column, in the view's coordinates.
    QRect DayRect(int index) const;
    int ChosenIndex() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The chosen day, the span or the person changed: what the panel says follows.
    void ChosenDayChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Takes a new span: the picture is computed and drawn anew, and a change of the chosen day
    // is told.
    void Show(const TDaysSpan& span);
    void Recompute();
    void Draw(TCanvas& canvas) const;
    // The chosen day told to a screen reader: the view's name, and its item as the current
    // one.
    void Announce();
    TChartDay Today() const;
    TChartDay BirthDayShown() const;

    const TChartColours& colours_;
    const TToolkit& toolkit_;
    std::optional<TFamilyMember> person_;
    TDaysSpan span_;
    TChartDay today_;        // the day the picture was computed with
    TDaysGeometry geometry_; // of the picture at the view's size
    int wheelRemainder_ = 0; // eighths of a degree not yet turned into days
    QImage frame_;           // the picture as last drawn at scale 1
};

} // namespace kvarelon
