/*
 * Adds up the records left out of a conversion and words the log line that accounts for them.
 */
#include "convert/TableAccount.h"

#include <numeric>

#include "convert/ConvertTexts.h"

namespace convert {

std::int32_t TableAccount::LeftOutTotal() const { return std::accumulate(leftOut.begin(), leftOut.end(), 0); }

std::string AccountLine(const TableAccount& account) {
    const auto& texts = Texts();
    std::string line = texts.inOldFile + Decimal(account.oldRecords) + texts.records + ": ";
    if (account.LeftOutTotal() == 0) return line + texts.noneLeftOut;
    std::string parts;
    // The same index picks the count and its words, so leftOutAs must follow the order of LeftOut.
    // Counts of 0, 5, 0, 2 give two parts with one comma.
    for (std::size_t reason = 0; reason < LeftOutReasons; ++reason) {
        if (account.leftOut[reason] == 0) continue;
        if (!parts.empty()) parts += ", ";
        parts += Decimal(account.leftOut[reason]) + texts.leftOutAs[reason];
    }
    return line + parts;
}

} // namespace convert
