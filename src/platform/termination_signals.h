#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

namespace kvarelon {

// SIGTERM, SIGHUP and SIGINT taken into the event loop: the handler only writes the signal's
// number into a pipe, and the loop reads it and calls beforeExit (which may do anything a
// handler may not: write files, allocate). Then the signal's default action ends the program,
// so whoever waits for it sees it ended by that signal. One object per process.
class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(std::function<void(int signal)> beforeExit,
                                 QObject* parent = nullptr);
    ~TTerminationSignals() override;

    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

private:
    void Read();

    std::function<void(int)> beforeExit_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace kvarelon
