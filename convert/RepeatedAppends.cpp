/*
 * Finds the chosen tables into which an append would bring the same old file again, and words the
 * finding for the user. For each table, FindRepeatedAppends measures the old file and hands its
 * size, with a way to get its fingerprint, to Earlier, which searches the history. Size is
 * compared first because it is cheap, while a fingerprint needs the file's content.
 */
#include "convert/RepeatedAppends.h"

#include <functional>
#include <optional>

#include "convert/ConvertTexts.h"
#include "platform/Dropped.h"
#include "platform/File.h"
#include "platform/Sha256.h"

namespace convert {
namespace {

// The latest line since the table was last emptied that brought the records of a
// file with this fingerprint (asked for only when the size is that of a line).
std::optional<HistoryTable> Earlier(const History& history, const std::string& table, std::int64_t size,
                                    const std::function<std::string()>& fingerprint) {
    // These pointers lead into history.entries, so the history must not change while they are in
    // use.
    std::vector<const HistoryTable*> sinceEmptied;
    for (const HistoryEntry& entry : history.entries) {
        if (entry.isRun || entry.table.table != table) continue;
        // Clearing comes before the push, so the overwriting line itself stays: append A,
        // overwrite B, append C leaves B and C.
        if (entry.table.overwrite) sinceEmptied.clear();
        sinceEmptied.push_back(&entry.table);
    }
    std::string print;
    // Newest first, so the first match is the latest line that brought the file.
    for (auto line = sinceEmptied.rbegin(); line != sinceEmptied.rend(); ++line) {
        const HistoryTable& earlier = **line;
        if (earlier.account.written == 0 || earlier.oldSize != size || earlier.oldFingerprint.empty()) continue;
        // Once obtained, the fingerprint is kept for the older lines.
        if (print.empty()) print = fingerprint();
        // An empty fingerprint means the file could not be read, and it must not match anything.
        if (!print.empty() && print == earlier.oldFingerprint) return earlier;
    }
    return std::nullopt;
}

} // namespace

std::vector<RepeatedAppend> FindRepeatedAppends(const History& history, const Job& job,
                                                const std::set<TableId>& chosen) {
    std::vector<RepeatedAppend> repeats;
    // An overwriting job replaces the records, so it cannot double them.
    if (job.overwrite || history.state != HistoryState::Usable) return repeats;
    for (const TableStep& step : RunOrder()) {
        if (!chosen.contains(step.id)) continue;
        if (!platform::FileExists(job.TargetDir + step.table + ".DBF")) continue;
        const std::string oldPath = job.SourceDir + step.oldFile;
        platform::File old;
        if (!old.Open(oldPath, platform::Access::Read, platform::Share::DenyNone)) continue;
        const platform::Expected<std::int64_t> size = old.Size();
        // Closed here because the fingerprint is taken by path, not through this handle.
        platform::Drop(old.Close(), platform::Dropped::OnlyRead);
        if (!size) continue;
        // A file that cannot be read now is refused by the table's own opening.
        auto fingerprint = [&oldPath] { return platform::FingerprintOfFile(oldPath).ValueOr({}).hex; };
        if (auto earlier = Earlier(history, step.table, *size, fingerprint))
            repeats.push_back({step.id, step.table, step.oldFile, std::move(*earlier)});
    }
    return repeats;
}

std::string RepeatSentence(const RepeatedAppend& repeat) {
    const auto& texts = Texts();
    const HistoryTable& earlier = repeat.earlier;
    return texts.repeatRecordsOf + repeat.oldFile + texts.repeatAlreadyIn + repeat.table +
           (earlier.overwrite ? texts.repeatByOverwrite : texts.repeatByAppend) + earlier.finished +
           texts.repeatRun + earlier.runStart + ").";
}

std::string RepeatSentences(const std::vector<RepeatedAppend>& repeats) {
    std::string text;
    // The line break goes before each sentence but the first, so the text has none at its end.
    for (const RepeatedAppend& repeat : repeats) text += (text.empty() ? "" : "\n") + RepeatSentence(repeat);
    return text;
}

} // namespace convert
