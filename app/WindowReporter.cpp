#include "app/WindowReporter.h"

#include "app/MainKonvLogic.h"
#include "platform/Clock.h"
#include "platform/Ui.h"
#include "support/Timing.h"

WindowReporter::WindowReporter(MainKonvLogic& window) : window_(window), lastPoll_(platform::TickCount()) {}

void WindowReporter::ShowState(std::int32_t count, const std::string& text) {
    window_.ShowState(count, text);
    lastPoll_ = platform::TickCount();
}

void WindowReporter::Progress(std::int32_t done, std::int32_t total) { window_.ShowProgress(done, total); }

bool WindowReporter::StopRequested() {
    const std::uint32_t now = platform::TickCount();
    if (support::TickDifference(now, lastPoll_) >= PollMs) {
        lastPoll_ = now;
        platform::Ui().processMessages();
    }
    return window_.StopAsked();
}

void WindowReporter::TableFinished(convert::TableId table) { window_.TableFinished(table); }

void WindowReporter::RunFinished(bool complete) { window_.ShowRunEnd(complete); }
