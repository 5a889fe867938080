/*
 * Works out from the agenda's history which tables its last run still owes, and gives that run's
 * old-file folder and choices for resuming it.
 */
#include "convert/Resume.h"

#include "convert/ConvertTexts.h"

namespace convert {

std::optional<Remaining> RemainingTables(const History& history) {
    if (history.state != HistoryState::Usable) return std::nullopt;
    const HistoryEntry* last = nullptr;
    std::set<std::string> converted;
    for (const HistoryEntry& entry : history.entries) {
        if (entry.isRun) {
            last = &entry;
            // Each run entry starts the count afresh, so tables converted by earlier runs do not
            // count for the last one.
            converted.clear();
        } else if (last && entry.table.runStart == last->run.start && entry.table.backup == last->run.backup) {
            // Both the start and the backup folder must match the run's.
            converted.insert(entry.table.table);
        }
    }
    if (!last) return std::nullopt;
    Remaining remaining{last->run, {}};
    // With A, B and C to convert and A done, B and C remain; a name that no step has is passed
    // over.
    for (const TableStep& step : RunOrder())
        for (const std::string& table : last->run.tables)
            if (table == step.table && !converted.contains(table)) remaining.tables.insert(step.id);
    if (remaining.tables.empty()) return std::nullopt;
    return remaining;
}

std::string ResumeSource(const HistoryRun& run, const std::string& agendaFolder) {
    return run.source.empty() || run.source == run.agenda ? agendaFolder : run.source;
}

std::string ChoicesText(const HistoryRun& run) {
    const auto& texts = Texts();
    return (run.overwrite ? texts.wayOverwrite : texts.wayAppend) + ", " +
           (run.leaveOutDeleted ? texts.deletedLeftOut : texts.deletedKept);
}

} // namespace convert
