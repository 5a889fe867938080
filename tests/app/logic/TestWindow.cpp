/*
 * Stands in for the real window: what the logic shows is kept in plain fields, and calls handed
 * over from the run's thread queue under a mutex. A press starts the logic, then handles that
 * queue on the test's thread until the run is over.
 */
#include "TestWindow.h"

#include <chrono>
#include <utility>

TestWindow::TestWindow() : logic(static_cast<MainKonvView&>(*this)) {
    for (const auto& step : convert::RunOrder()) ticks[step.id] = true;
    logic.FormCreate();
}

TestWindow::~TestWindow() { logic.EndWork(); }

void TestWindow::UntickAll() {
    for (auto& [table, ticked] : ticks) ticked = false;
}

void TestWindow::Shown() {
    logic.Shown();
    HandleEventsWhileWorking();
}

void TestWindow::AgendaChosen() {
    logic.AgendaChosen();
    HandleEventsWhileWorking();
}

void TestWindow::BtnAkceClick() {
    logic.BtnAkceClick();
    HandleEventsWhileWorking();
}

// The queue is swapped out under the lock and run outside it, so a call may queue another without
// deadlock; that one waits for the next handling.
void TestWindow::HandleCalls() {
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.swap(calls_);
    }
    for (auto& call : calls) call();
}

void TestWindow::ShowSourceFolder(const std::string& shownFolder, const std::string& tooltip) {
    folder = shownFolder;
    folderTooltip = tooltip;
}

void TestWindow::ShowAgendas(const std::vector<std::string>& items) {
    agendas = items;
    chosenAgenda = -1;
}

void TestWindow::ShowProgressBar(std::int32_t done, std::int32_t total) {
    progressShown = true;
    progressDone = done;
    progressTotal = total;
}

void TestWindow::CloseWindow() {
    if (logic.MayClose()) closed = true;
}

void TestWindow::RunOnWindowThread(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
    arrived_.notify_one();
}

void TestWindow::HandleEventsWhileWorking() {
    // A press made from within a call or onInput returns here at once; the outer loop goes on
    // handling.
    if (handling_) return;
    handling_ = true;
    for (;;) {
        std::function<void()> call;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Waits 2 ms at most, so onInput gets its turn even when no call arrives.
            arrived_.wait_for(lock, std::chrono::milliseconds(2), [this] { return !calls_.empty(); });
            if (!calls_.empty()) {
                call = std::move(calls_.front());
                calls_.pop_front();
            } else if (!logic.RunUnderWay()) {
                // Reached only with the queue empty.
                break;
            }
        }
        if (call) call();
        if (onInput) onInput();
    }
    handling_ = false;
}
