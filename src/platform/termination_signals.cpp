#include "platform/termination_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kvarelon {
namespace {

constexpr std::array<int, 3> Handled{SIGTERM, SIGHUP, SIGINT};

// The pipe's two ends; the write end is all the handler touches.
int readEnd = -1;
volatile sig_atomic_t writeEnd = -1;

extern "C" void OnSignal(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // write() is async-signal-safe; a full pipe already holds a signal to act on.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TTerminationSignals::TTerminationSignals(std::function<void(int)> beforeExit, QObject* parent)
    : QObject(parent), beforeExit_(std::move(beforeExit)) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    writeEnd = ends[1];
    notifier_ = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Read(); });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : Handled)
        ::sigaction(signal, &action, nullptr);
}

TTerminationSignals::~TTerminationSignals() {
    if (readEnd < 0)
        return;
    for (const int signal : Handled)
        ::signal(signal, SIG_DFL);
    notifier_.reset();
    ::close(readEnd);
    ::close(writeEnd);
    readEnd = -1;
    writeEnd = -1;
}

void TTerminationSignals::Read() {
    unsigned char byte = 0;
    if (::read(readEnd, &byte, 1) != 1)
        return;
    const int signal = byte;
    if (beforeExit_)
        beforeExit_(signal);
    // The default action now: the program ends as if the signal had come before any handler.
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

} // namespace kvarelon
