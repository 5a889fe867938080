#pragma once
// The window's side of a conversion: report lines go to ShowState, progress to the
// bar in the status panel, a converted table loses its tick, and between records
// the window handles its input (Konec asks whether to stop) some fifty times a
// second.
#include <cstdint>

#include "convert/Reporter.h"

class MainKonvLogic;

class WindowReporter : public convert::Reporter {
public:
    explicit WindowReporter(MainKonvLogic& window);

    void ShowState(std::int32_t count, const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void Beep() override;
    void Progress(std::int32_t done, std::int32_t total) override;
    bool StopRequested() override;
    void TableFinished(convert::TableId table) override;
    void RunFinished(bool complete) override;

    // Pending input and painting are handled at most this long apart.
    static constexpr std::int32_t PollMs = 20;

private:
    MainKonvLogic& window_;
    std::uint32_t lastPoll_;
};
