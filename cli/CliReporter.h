#pragma once
// The command line's side of a conversion: each log line is printed on standard
// output as it comes (the run writes its log); progress goes to standard error,
// one line per table rewritten in place, only when that is a terminal.
#include <cstdio>
#include <string>

#include "convert/Reporter.h"

namespace cli {

class CliReporter : public convert::Reporter {
public:
    CliReporter(std::FILE* out, std::FILE* progressOut, bool showProgress);
    ~CliReporter() override;

    void ShowState(const std::string& line) override;
    // One line on standard error, as the program's every message box.
    void ShowMessage(const std::string& text) override;
    // The message boxes shown so far: a run that showed one did not go as asked.
    int MessagesShown() const { return messagesShown_; }
    void Beep() override;
    void Progress(std::int32_t done, std::int32_t total) override;
    bool StopRequested() override;
    // Nobody to ask: the tables are left as they are, and one line on standard
    // error says which, since when, and how to add them again.
    convert::AddAgain AskAddAgain(const std::string& tables) override;

private:
    void EndProgressLine();

    std::FILE* out_;
    std::FILE* progressOut_;
    bool showProgress_;
    bool progressShown_ = false;
    int messagesShown_ = 0;
};

// "   1200 / 5000 (24 %)": records done, all records and percent.
std::string ProgressLine(std::int32_t done, std::int32_t total);

// Set by Ctrl+C (or a termination request): the run stops between records. A
// closed output pipe is ignored.
void CatchStopSignals();
bool StopSignalled();

} // namespace cli
