#pragma once

#include "state/chart_state.h"

#include <QObject>

namespace kvarelon {

// What the chart area shows: which chart, its target year, the person or the two people and
// their caption lines. The one owner of these in the window: a request, the family window's
// double click and start-up change them through Show, and every view of them (the chart area's
// picture, what it tells a screen reader, the picture commands that need a chart) follows
// Changed. The colours and cell sizes stay in the state.
//
// The content is kept in the state's picture record, where the drawing reads it beside the
// colours and sizes; nothing else in the window writes those fields.
class TChartDocument : public QObject {
    Q_OBJECT
public:
    explicit TChartDocument(TChartState& state);

    const TChartContent& Content() const { return state_; }

    // Shows content in place of what was shown; Changed follows, also when nothing differs
    // (the picture is drawn anew either way).
    void Show(const TChartContent& content);

signals:
    void Changed();

private:
    TChartState& state_;
};

} // namespace kvarelon
