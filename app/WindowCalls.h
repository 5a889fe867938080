#pragma once
// Calls from the conversion's thread to the window's thread. The view carries a
// call over (a queued event of its toolkit); the window thread runs it after the
// events already waiting, in the order the calls were made. Made on the window
// thread itself, a call runs at once.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class MainKonvView;

class WindowCalls {
public:
    // Created on the window's thread.
    explicit WindowCalls(MainKonvView& view);
    WindowCalls(const WindowCalls&) = delete;
    WindowCalls& operator=(const WindowCalls&) = delete;

    // Runs the call on the window thread, later; the caller goes on.
    void Post(std::function<void()> call);
    // Runs the call on the window thread and returns once it has run (a box the
    // run waits for). After Close it returns without running it.
    void Call(const std::function<void()>& call);
    // The window is going: no call is carried over any more, and a caller that
    // waits for one is let go.
    void Close();

    bool OnWindowThread() const { return std::this_thread::get_id() == windowThread_; }

private:
    MainKonvView& view_;
    const std::thread::id windowThread_;
    std::mutex mutex_;
    std::condition_variable answered_;
    bool closed_ = false;
};
