#pragma once
// The log of a run (import.log): the core writes it, the front-ends only show its
// lines. Each line is appended on its own (CR LF) and the file closed again, so
// that the log holds every line said so far, whatever becomes of the run.
#include <string>

#include "convert/Reporter.h"

namespace convert {

// Every line goes into the log at logPath, then where the reporter shows it. A
// line that cannot be written is lost from the log; it is still shown.
class LoggedReporter : public PassingReporter {
public:
    LoggedReporter(Reporter& next, std::string logPath) : PassingReporter(next), logPath_(std::move(logPath)) {}
    void ShowState(const std::string& line) override;

private:
    std::string logPath_;
};

} // namespace convert
