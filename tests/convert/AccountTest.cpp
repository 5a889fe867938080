// The accounting line: every reason that left records out, in one line, in a fixed
// order, with the plain digits of the count lines.
#include <gtest/gtest.h>

#include "convert/TableAccount.h"
#include "tests/common/UiRecorder.h"

namespace {

using convert::LeftOut;

TEST(AccountTest, LineNamesEachReasonThatLeftRecordsOut) {
    struct Case {
        std::int32_t oldRecords;
        // Reasons in the order they are reported, which need not be the order of the line: the
        // fourth case reports Unreadable before Deleted, yet its line names the 4 deleted records
        // before the 1 unreadable.
        std::vector<std::pair<LeftOut, std::int32_t>> leftOut;
        const char* line;
    };
    const Case cases[] = {
        {1500000, {{LeftOut::WithoutItem, 250000}}, " - ve starém souboru 1500000 záznamů: 250000 bez položky vynecháno"},
        {0, {}, " - ve starém souboru 0 záznamů: žádný nevynechán"},
        {12, {}, " - ve starém souboru 12 záznamů: žádný nevynechán"},
        {30,
         {{LeftOut::Unreadable, 1}, {LeftOut::Deleted, 4}},
         " - ve starém souboru 30 záznamů: 4 vymazaných vynecháno, 1 nečitelných vynecháno"},
        {30,
         {{LeftOut::WithoutNumber, 2}, {LeftOut::Unreadable, 3}},
         " - ve starém souboru 30 záznamů: 2 bez čísla dokladu vynecháno, 3 nečitelných vynecháno"},
    };
    for (const Case& c : cases) {
        convert::TableAccount account{.oldRecords = c.oldRecords};
        for (const auto& [reason, n] : c.leftOut)
            for (std::int32_t i = 0; i < n; ++i) account.Leave(reason);
        // Taken after the loop, once every Leave is counted, so that the account adds up: 30 old
        // records less 1 unreadable and 4 deleted give 25 written.
        account.written = c.oldRecords - account.LeftOutTotal();
        EXPECT_EQ(convert::AccountLine(account), Cp(c.line));
    }
}

} // namespace
