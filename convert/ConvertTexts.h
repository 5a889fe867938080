#pragma once
// The conversion's own Czech texts, in Windows-1250: its messages and the lines of
// the run's report.
#include <cstdint>
#include <string>

namespace convert {

struct ConvertTexts {
    std::string initFailed;     // message box when the target table cannot be bound
    std::string missingFieldsOf;  // "Tabulka " + table file + missingFields + names + "."
    std::string missingFields;
    std::string tableUnchanged;
    std::string importHeader;   // "Import databáze " + date + " " + time
    std::string headerRule;     // 16 equals signs
    std::string underWayAdr;
    std::string underWayUsr;
    std::string underWayHdr;    // documents and their archive
    std::string underWayHst;    // movements and their archive
    std::string underWayUhr;
    std::string footerRule;     // 18 equals signs
    std::string importEnded;    // "Import ukončen " + time
    std::string doneFor;        // " - provedeno pro " + count + records
    std::string records;
    std::string noRecord;
};
const ConvertTexts& Texts();

// The line that a report of the count and text shows: count -1 the text itself,
// 0 the no-record line, any other count the done line.
std::string StateLine(std::int32_t count, const std::string& text);

} // namespace convert
