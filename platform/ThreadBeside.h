#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace platform {

// Work on a thread of its own, beside this one. A new thread starts on the
// processor of the thread that made it and waits there, behind its maker,
// until the scheduler moves it: on a run of a few milliseconds often not
// before the maker waits for it. This one is sent to the other processors at
// once, and once running may go anywhere again. Should it not have started
// there when its maker waits for it (the others busy), it is called back to
// the maker's processor, which the wait frees. Joined when destroyed.
class ThreadBeside {
public:
    explicit ThreadBeside(std::function<void()> work);
    ~ThreadBeside();
    ThreadBeside(const ThreadBeside&) = delete;
    ThreadBeside& operator=(const ThreadBeside&) = delete;

    bool Joinable() const { return m_thread.joinable(); }
    // Returns once the work is done.
    void Join();

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

}  // namespace platform
