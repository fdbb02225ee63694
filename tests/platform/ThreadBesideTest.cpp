#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include <sched.h>

#include "platform/ThreadBeside.h"

using platform::ThreadBeside;

namespace {

// The work runs once and is done when Join returns, free of the processor
// it was sent to: on every processor this thread may use, and with this
// thread held to one, where there is nowhere to send it. Still running when
// Join comes, it is called back and finishes.
TEST(ThreadBeside, WorkIsDoneWhenJoinReturnsAndRunsWhereItsMakerMay)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    for (const cpu_set_t* cpus : {&all, &one}) {
        ASSERT_EQ(sched_setaffinity(0, sizeof *cpus, cpus), 0);
        for (const auto delay : {std::chrono::milliseconds(0), std::chrono::milliseconds(30)}) {
            std::atomic<int> runs{0};
            cpu_set_t seen;
            CPU_ZERO(&seen);
            ThreadBeside thread([&] {
                std::this_thread::sleep_for(delay);
                sched_getaffinity(0, sizeof seen, &seen);
                ++runs;
            });
            thread.Join();
            EXPECT_EQ(runs, 1) << CPU_COUNT(cpus) << " processors";
            EXPECT_TRUE(CPU_EQUAL(&seen, cpus)) << CPU_COUNT(cpus) << " processors";
            EXPECT_FALSE(thread.Joinable());
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);

    std::atomic<int> runs{0};
    {
        ThreadBeside thread([&] { ++runs; });
    }
    EXPECT_EQ(runs, 1) << "joined when destroyed";
}

}  // namespace
