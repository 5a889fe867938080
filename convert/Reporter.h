#pragma once
// How a conversion talks to whoever asked for it. The window shows the lines in its
// status panel and answers "stop?" from its close button; the command line prints.
// Everything the core says to the user goes through here, message boxes included.
#include <cstdint>
#include <string>

namespace convert {

enum class TableId;

// How the conversion of one table ended.
enum class Outcome {
    Converted,     // to its end, with its count line
    NotConverted,  // left as it was (no old file, a table that cannot be used); the run goes on
    Failed,        // could not finish and was put back as it was; the run ends
    Stopped,       // the user asked to stop; put back as it was, the run ends
};

// What the user answers when records of an old file are in its table already.
enum class AddAgain {
    Yes,         // added again
    OthersOnly,  // those tables are left as they are; the others are converted
    Cancel,      // the run converts nothing
};

struct TableResult {
    Outcome outcome = Outcome::Converted;
    std::string why;  // for Failed and Stopped: the table and the reason, for the run's last line
};

class Reporter {
public:
    virtual ~Reporter() = default;
    // A line of the run's report (a converter's count line is CountLine's).
    virtual void ShowState(const std::string& line) = 0;
    // A message box with an OK button; the conversion goes on once the user has
    // closed it.
    virtual void ShowMessage(const std::string& text) = 0;
    // A short sound and nothing more: the run could not delete the old log.
    virtual void Beep() = 0;
    // Records of the old file gone through, of all its records; at most about ten
    // times a second, and once with done == total at the end of the loop.
    virtual void Progress(std::int32_t /*done*/, std::int32_t /*total*/) {}
    // Asked between records: true ends the conversion of the current table.
    virtual bool StopRequested() { return false; }
    // The run converted this table (the window clears its tick).
    virtual void TableFinished(TableId /*table*/) {}
    // The run wrote its last line; complete when every chosen table was converted.
    virtual void RunFinished(bool /*complete*/) {}
    // The run refused to start, before it wrote any line, for the reason that its
    // box gave (the window shows it in its status line).
    virtual void RunRefused(const std::string& /*why*/) {}
    // Asked once before the first table when records of some chosen tables' old
    // files are in those tables already; `tables` says which and since when, a
    // sentence each, one per line. Nobody to ask: those tables are left as they are.
    virtual AddAgain AskAddAgain(const std::string& /*tables*/) { return AddAgain::OthersOnly; }
};

// Passes everything on to another reporter: a reporter that adds to some of it
// overrides only that.
class PassingReporter : public Reporter {
public:
    explicit PassingReporter(Reporter& next) : next_(next) {}
    void ShowState(const std::string& line) override { next_.ShowState(line); }
    void ShowMessage(const std::string& text) override { next_.ShowMessage(text); }
    void Beep() override { next_.Beep(); }
    void Progress(std::int32_t done, std::int32_t total) override { next_.Progress(done, total); }
    bool StopRequested() override { return next_.StopRequested(); }
    void TableFinished(TableId table) override { next_.TableFinished(table); }
    void RunFinished(bool complete) override { next_.RunFinished(complete); }
    void RunRefused(const std::string& why) override { next_.RunRefused(why); }
    AddAgain AskAddAgain(const std::string& tables) override { return next_.AskAddAgain(tables); }

protected:
    Reporter& next_;
};

} // namespace convert
