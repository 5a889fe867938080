#pragma once
// How a conversion talks to whoever asked for it. The window shows the lines in its
// status panel and answers "stop?" from its close button; the command line prints.
// Message boxes go through the platform's UI hooks, as everywhere else.
#include <cstdint>
#include <string>

namespace convert {

enum class TableId;

// How the conversion of one table ended.
enum class Outcome {
    Converted,     // to its end, with its count line
    NotConverted,  // the table could not be used; the run goes on
    Stopped,       // the user asked to stop; the run ends
};

class Reporter {
public:
    virtual ~Reporter() = default;
    // A line of the run's report: count -1 shows the text, any other count the
    // count line of a converter (see StateLine).
    virtual void ShowState(std::int32_t count, const std::string& text) = 0;
    // Records of the old file gone through, of all its records; at most about ten
    // times a second, and once with done == total at the end of the loop.
    virtual void Progress(std::int32_t done, std::int32_t total) { (void)done, (void)total; }
    // Asked between records: true ends the conversion of the current table.
    virtual bool StopRequested() { return false; }
    // The run finished this table (the window clears its tick).
    virtual void TableFinished(TableId table) { (void)table; }
};

} // namespace convert
