#pragma once
// The window's side of a conversion, on the run's thread: report lines, boxes,
// progress, cleared ticks and the run's end go to the window's logic, which shows
// them on the window's thread; the stop question's answer is a flag the window
// sets and the run reads between records.
#include <cstdint>

#include "convert/Reporter.h"

class MainKonvLogic;

class WindowReporter : public convert::Reporter {
public:
    explicit WindowReporter(MainKonvLogic& window) : window_(window) {}

    void ShowState(const std::string& line) override;
    void ShowMessage(const std::string& text) override;
    void Beep() override;
    void Progress(std::int32_t done, std::int32_t total) override;
    bool StopRequested() override;
    void TableFinished(convert::TableId table) override;
    void RunFinished(bool complete) override;
    void RunRefused(const std::string& why) override;
    convert::AddAgain AskAddAgain(const std::string& tables) override;

private:
    MainKonvLogic& window_;
};
