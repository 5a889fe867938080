#include "app/WindowCalls.h"

#include <memory>
#include <utility>

#include "app/MainKonvView.h"

WindowCalls::WindowCalls(MainKonvView& view) : view_(view), windowThread_(std::this_thread::get_id()) {}

void WindowCalls::Post(std::function<void()> call) {
    if (OnWindowThread()) {
        call();
        return;
    }
    // Held while the view queues the call, so that Close waits for a call being
    // queued and nothing reaches a view that is going.
    std::lock_guard<std::mutex> lock(mutex_);
    if (!closed_) view_.RunOnWindowThread(std::move(call));
}

void WindowCalls::Call(const std::function<void()>& call) {
    if (OnWindowThread()) {
        call();
        return;
    }
    struct Answer {
        bool given = false;
    };
    const auto answer = std::make_shared<Answer>();
    std::unique_lock<std::mutex> lock(mutex_);
    if (closed_) return;
    view_.RunOnWindowThread([this, call, answer] {
        call();
        std::lock_guard<std::mutex> given(mutex_);
        answer->given = true;
        answered_.notify_all();
    });
    answered_.wait(lock, [&] { return answer->given || closed_; });
}

void WindowCalls::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    answered_.notify_all();
}
