#pragma once

#include "state/chart_state.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace kvarelon {

class TChartDocument;
class TInputDialog;
class TToolkit;
class TWindowDialogs;

// The ways a chart gets drawn: the biorhythm and compatibility requests ("Биор.", "Совм."),
// which show their input dialog until its numbers pass the checks or the user cancels, and a
// person's chart asked for from elsewhere (the family window). Each reads what the dialog
// answered and changes the chart document; the input state of the attempt under way is kept
// in the state.
class TChartRequests : public QObject {
    Q_OBJECT
public:
    // window: the parent of the messages, brought to front when a chart is drawn from
    // elsewhere.
    TChartRequests(QWidget& window, TChartState& state, TChartDocument& chart, TToolkit& toolkit,
                   TWindowDialogs& dialogs);

    void BiorhythmRequest();
    // The first person's first error is reported before anything of the second person's.
    void CompatibilityRequest();
    // Draws a person's biorhythm chart for a target year, as "Пуск" would with these values in
    // the biorhythm dialog (which then holds them), and brings the window to front.
    void DrawBiorhythm(const TBirthData& birth, const QString& name, std::uint16_t year);

signals:
    // An input dialog has closed, before its fields are read: the list may have changed in it.
    void InputDialogClosed();
    // A request has ended with a chart shown.
    void ChartDrawn();

private:
    // Reads the dialog's people into content; confirmed is false after a cancel.
    using TReadPeople = std::function<void(TChartContent& content, bool confirmed)>;
    // The message of the first check that fails, or an empty text.
    using TCheck = std::function<QString(const TChartContent& content)>;
    void RequestLoop(TInputDialog& dialog, const TReadPeople& readPeople, const TCheck& check);

    QWidget& window_;
    TChartState& state_;
    TChartDocument& chart_;
    TToolkit& toolkit_;
    TWindowDialogs& dialogs_;
};

} // namespace kvarelon
