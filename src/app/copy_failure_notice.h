#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace kvarelon {

class TRecoveryCopy;
class TToolkit;
struct TFailure;

// Tells in the window that the recovery copy could not be written, so that a crash or a
// signal now would lose the unsaved change ("изменения не защищены от сбоя: …"): once for each
// failure the copy reports (the first, and again only after a copy was written since). The
// message waits until the window is active and no dialog is up, as the copy is written a
// moment after a change, also while a dialog is open.
class TCopyFailureNotice : public QObject {
    Q_OBJECT
public:
    TCopyFailureNotice(QWidget& window, TToolkit& toolkit, TRecoveryCopy& copy);

    // The words of the message for a failure.
    static QString MessageOf(const TFailure& failure);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tell();

    QWidget& window_;
    TToolkit& toolkit_;
    QString pending_; // the message not told yet
    bool showing_ = false;
};

} // namespace kvarelon
