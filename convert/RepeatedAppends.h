#pragma once
// Whether an append would bring records that the table holds already: the
// agenda's history shows the same old file (the same fingerprint) converted into
// the table since the table was last emptied, the emptying's own file included.
#include <set>
#include <string>
#include <vector>

#include "convert/History.h"
#include "convert/Job.h"
#include "convert/Tables.h"

namespace convert {

struct RepeatedAppend {
    TableId id;
    std::string table;
    std::string oldFile;
    HistoryTable earlier;  // the history's latest line that brought them
};

// The chosen tables of an appending job that hold their old file's records
// already, in the run's order. Only a line that wrote records counts, and a table
// whose file is gone holds none. The old file is read for its fingerprint only
// when a line of its size is there.
std::vector<RepeatedAppend> FindRepeatedAppends(const History& history, const Job& job,
                                                const std::set<TableId>& chosen);

// "Záznamy ze souboru USERS.DTA už byly do tabulky UZIVATEL přidány 3.1.2027
// 14:30:05 (převod zahájený 3.1.2027 14:29:58)."
std::string RepeatSentence(const RepeatedAppend& repeat);
// The sentences of all, one per line.
std::string RepeatSentences(const std::vector<RepeatedAppend>& repeats);

} // namespace convert
