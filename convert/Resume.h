#pragma once
// What remains of an interrupted agenda: the tables that the agenda's last run
// was to convert and did not (it ended incomplete or stopped, or died and its
// table was put back at the next start).
#include <optional>
#include <set>

#include "convert/History.h"
#include "convert/Tables.h"

namespace convert {

struct Remaining {
    HistoryRun run;             // the run that was interrupted, with its choices
    std::set<TableId> tables;   // never empty
};

// Nothing when the history is not usable, holds no run, or its last run
// converted every table it was to.
std::optional<Remaining> RemainingTables(const History& history);

// The folder of the old files for resuming the run: where it found them, or
// `agendaFolder` when it took them from its own agenda folder (which may have
// another name now).
std::string ResumeSource(const HistoryRun& run, const std::string& agendaFolder);
// The run's choices in words: "přidat, vymazané vynechat".
std::string ChoicesText(const HistoryRun& run);

} // namespace convert
