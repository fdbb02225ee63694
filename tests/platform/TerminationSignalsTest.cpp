/*
 * Checks that a termination signal reaches the Qt event loop as a Qt signal, when a repeated one
 * ends the process, and that a message box is answered without a display. Repeated signals are
 * raised in forked children, whose wait status tells how each ended. The ignored SIGINT and the
 * message box switch are process-wide, so the tests set them back.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include "platform/process/MessageBox.h"
#include "platform/process/TerminationSignals.h"

namespace {

TEST(TerminationSignalsTest, ASignalArrivesInTheEventLoop)
{
    // Must exist before the raise: SIGTERM's default action would end the test program.
    platform::TerminationSignals signals_;
    QSignalSpy received(&signals_, &platform::TerminationSignals::Received);
    ASSERT_EQ(::raise(SIGTERM), 0);
    // The wait counts only emissions made while it runs the loop, so one sent straight from raise
    // would fail here.
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.size(), 1);
    EXPECT_EQ(received.front().front().toInt(), SIGTERM);
}

// What a second signal does, in a child of its own: one that ends a process
// must not end the test.
TEST(TerminationSignalsTest, ASecondTermOrIntEndsAtOnceAHangUpNever)
{
    struct Case {
        const char* name;
        std::vector<int> sent;
        int endedBy;  // 0: still running after all of them
        bool ignoredAtStart = false;
    };
    const Case cases[] = {
        {"one TERM", {SIGTERM}, 0},
        {"TERM, TERM", {SIGTERM, SIGTERM}, SIGTERM},
        {"INT, INT (Ctrl+C twice)", {SIGINT, SIGINT}, SIGINT},
        {"HUP, TERM", {SIGHUP, SIGTERM}, SIGTERM},
        {"TERM, HUP (a session stopped)", {SIGTERM, SIGHUP}, 0},
        {"HUP, HUP (terminal and shell)", {SIGHUP, SIGHUP, SIGHUP}, 0},
        {"INT ignored from the start (background job)", {SIGINT, SIGINT}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SIGINT is ignored before the object is built, and the inner block destroys the object
        // before the default action returns.
        if (c.ignoredAtStart)
            std::signal(SIGINT, SIG_IGN);
        {
            platform::TerminationSignals signals_;
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The child inherits the signal handling across fork, and raise returns only once
                // a handler has run, so the signals arrive strictly in order. _exit then keeps the
                // child from running the rest of the test program.
                for (const int s : c.sent)
                    ::raise(s);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            if (c.endedBy == 0) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endedBy) << "status " << status;
            }
        }
        if (c.ignoredAtStart)
            std::signal(SIGINT, SIG_DFL);
    }
}

// Without a display nobody could press OK: the text goes to standard error.
TEST(MessageBoxTest, WithoutADisplayTheTextGoesToStandardErrorAsIfOkWerePressed)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vexel"), QStringLiteral("Could not start print job."),
                    QMessageBox::Ok);
    platform::SetMessageBoxesToStandardError(true);
    ::testing::internal::CaptureStderr();
    const int answer = platform::ExecMessageBox(box);
    const std::string written = ::testing::internal::GetCapturedStderr();
    platform::SetMessageBoxesToStandardError(false);

    EXPECT_EQ(answer, QMessageBox::Ok);
    EXPECT_FALSE(box.isVisible());
    // The text is prefixed with the application name, not the box's title.
    EXPECT_EQ(written, QCoreApplication::applicationName().toStdString() + ": Could not start print job.\n");
}

}  // namespace
