#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kvarelon {
namespace {

// A child process runs an event loop with the signals taken in. It says on ready when its loop
// runs; the callback writes the signal's number and a mark of the event loop on done. Returns
// the child's process id.
pid_t StartChild(int ready, int done) {
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    int argc = 1;
    char name[] = "child";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    const TTerminationSignals signals_([done](int signal) {
        // Only the event loop can start a timer's work: the callback runs there.
        const std::string text =
            std::to_string(signal) + (QCoreApplication::instance()->thread()->loopLevel() > 0
                                          ? " in the loop"
                                          : " outside the loop");
        [[maybe_unused]] const ssize_t written = ::write(done, text.data(), text.size());
    });
    QTimer::singleShot(
        0, [ready] { [[maybe_unused]] const ssize_t written = ::write(ready, "r", 1); });
    QCoreApplication::exec();
    ::_exit(0);
}

bool WaitReadable(int fd, int milliseconds) {
    pollfd polled{fd, POLLIN, 0};
    return ::poll(&polled, 1, milliseconds) == 1;
}

// The child's status, or -1 when it has not ended within ten seconds (it is then killed).
int WaitEnd(pid_t child) {
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
        if (::waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

TEST(TerminationSignals, EachSignalRunsTheCallbackInTheLoopThenEndsByThatSignal) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        int ready[2];
        int done[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = StartChild(ready[1], done[1]);
        ASSERT_GT(child, 0);
        ::close(ready[1]);
        ::close(done[1]);
        ASSERT_TRUE(WaitReadable(ready[0], 10000)) << "the child's loop did not start";
        ASSERT_EQ(::kill(child, signal), 0);
        const int status = WaitEnd(child);
        ASSERT_NE(status, -1) << strsignal(signal) << ": the child still runs";
        EXPECT_TRUE(WIFSIGNALED(status)) << strsignal(signal) << ": status " << status;
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), signal);
        }
        char text[64] = {};
        const ssize_t count = ::read(done[0], text, sizeof text - 1);
        EXPECT_EQ(std::string(text, count > 0 ? std::size_t(count) : 0),
                  std::to_string(signal) + " in the loop");
        ::close(ready[0]);
        ::close(done[0]);
    }
}

} // namespace
} // namespace kvarelon
