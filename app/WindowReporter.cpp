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

void WindowReporter::ShowMessage(const std::string& text) { platform::Ui().messageBox(text); }

void WindowReporter::Beep() { platform::Ui().beep(); }

void WindowReporter::Progress(std::int32_t done, std::int32_t total) { window_.ShowProgress(done, total); }

bool WindowReporter::StopRequested() {
    if (support::TickDifference(platform::TickCount(), lastPoll_) >= PollMs) {
        platform::Ui().processMessages();
        // Counted from the end of the handling: a slow repaint never leaves the
        // table handling input after every record.
        lastPoll_ = platform::TickCount();
    }
    return window_.StopAsked();
}

void WindowReporter::TableFinished(convert::TableId table) { window_.TableFinished(table); }

void WindowReporter::RunFinished(bool complete) { window_.ShowRunEnd(complete); }
