// Writes that fail (a full disk, an I/O error) at every write of emptying, appending
// and posting: afterwards the header's record count and the file's size tell the
// same table, and the records that were there before are unharmed.
#include <functional>

#include "TableTest.h"
#include "platform/FailureInjection.h"

using namespace dbftest;
namespace faults = platform::faults;

namespace {

const std::vector<FieldSpec> kMemoFields = {{"NAZEV", 'C', 8}, {"CENA", 'N', 6, 2}, {"POZN", 'M', 10}};
const std::vector<FieldSpec> kPlainFields = {{"NAZEV", 'C', 8}, {"CENA", 'N', 6, 2}};

class WriteFailureTest : public TableTest {
protected:
    void TearDown() override {
        faults::Disarm();
        TableTest::TearDown();
    }

    // Two records; with memo: a .DBT holding their texts and an index on NAZEV.
    void MakeFixture(bool withMemo) {
        if (withMemo) {
            MakeTable("T.DBF", 0x83, kMemoFields,
                      {Record(kMemoFields, {"prvni", "1.00", "2"}), Record(kMemoFields, {"druhy", "2.00", "3"})});
            std::string memo = MemoHeaderBlock(4);
            memo += std::string(510, '\0') + "\x1A\x1A";
            memo += "text jedna\x1A\x1A" + std::string(500, '\0');
            memo += "text dva\x1A\x1A";
            WriteBytes(folder.Host("T.DBT"), memo);
            WriteBytes(folder.Host("T.idx"), IndexImage("NAZEV", {" prvni   ", " druhy   "}));
        } else {
            MakeTable("T.DBF", 0x03, kPlainFields,
                      {Record(kPlainFields, {"prvni", "1.00"}), Record(kPlainFields, {"druhy", "2.00"})});
        }
    }

    // The header's count agrees with the file's size, and the old records that the
    // count still covers are intact.
    void ExpectCountAndSizeAgree(const std::string& before, const std::string& what) {
        const std::string after = Bytes("T.DBF");
        ASSERT_TRUE(CountAndSizeAgree(after)) << what;
        const DbfLayout layout = LayoutOf(after);
        const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(GetLe32(after, 4)), 2) * layout.recordLength;
        EXPECT_EQ(after.substr(layout.headerLength, kept), before.substr(layout.headerLength, kept)) << what;
    }

    // Runs the operation on a fresh fixture with each write failing in turn, once
    // (an I/O error) and for good (a full disk), and past every size it passes.
    void FailEachWrite(const std::string& name, bool withMemo, const std::function<void(dbTable&)>& operation) {
        auto run = [&](const faults::WriteFailure* failure, const std::string& what) {
            MakeFixture(withMemo);
            const std::string before = Bytes("T.DBF");
            dbTable table;
            ASSERT_TRUE(table.Init(folder.Win("T.DBF"), false)) << what;
            if (failure) faults::Arm(*failure);
            operation(table);
            (void)table.Close();
            faults::Disarm();
            ExpectCountAndSizeAgree(before, what);
        };
        faults::WriteFailure counting{{}, INT64_MAX, false, -1};
        run(&counting, name + ", counting");
        const std::int64_t writes = faults::WritesSeen();
        ASSERT_GT(writes, 0) << name;
        for (std::int64_t k = 0; k < writes; ++k) {
            for (bool once : {true, false}) {
                const faults::WriteFailure failure{{}, k, once, -1};
                run(&failure, name + (once ? ", write " : ", disk full from write ") + std::to_string(k + 1));
                EXPECT_GE(faults::WritesFailed(), 1) << name << " " << k;
            }
        }
        MakeFixture(withMemo);
        const auto dataSize = static_cast<std::int64_t>(Bytes("T.DBF").size());
        const auto recordLength = static_cast<std::int64_t>(LayoutOf(Bytes("T.DBF")).recordLength);
        for (std::int64_t limit = dataSize - 1; limit <= dataSize + recordLength; ++limit) {
            const faults::WriteFailure failure{{".DBF"}, 0, false, limit};
            run(&failure, name + ", data file limited to " + std::to_string(limit));
        }
    }
};

TEST_F(WriteFailureTest, ZapLeavesTheOldTableOrAnEmptyOne) {
    for (bool withMemo : {true, false}) {
        FailEachWrite(withMemo ? "Zap, memo table" : "Zap", withMemo, [](dbTable& t) { (void)t.Zap(); });
    }
}

TEST_F(WriteFailureTest, AppendBlankLeavesWholeRecordsThatTheHeaderCounts) {
    for (bool withMemo : {true, false}) {
        FailEachWrite(withMemo ? "AppendBlank, memo table" : "AppendBlank", withMemo, [](dbTable& t) {
            ASSERT_TRUE(t.Open());
            (void)t.AppendBlank();
            // A failed append leaves no current record.
            if (t.RecNo() == 0) {
                EXPECT_FALSE(t.Post());
            }
        });
    }
}

TEST_F(WriteFailureTest, AppendAndPostWithMemoAndIndex) {
    FailEachWrite("AppendBlank and Post", true, [](dbTable& t) {
        ASSERT_TRUE(t.Open());
        (void)t.AppendBlank();
        t.SetFieldStr("NAZEV", "treti");
        t.SetFieldStr("POZN", std::string(600, 'p'));
        (void)t.Post();
        (void)t.AppendBlank();
        t.SetFieldStr("NAZEV", "ctvrty");
        (void)t.Post();
    });
}

TEST_F(WriteFailureTest, FailedAppendPutsTheFileBackByteForByteWhenTheDiskAllows) {
    MakeFixture(false);
    const std::string before = Bytes("T.DBF");
    dbTable table;
    ASSERT_TRUE(table.Init(folder.Win("T.DBF"), false));
    ASSERT_TRUE(table.Open());
    // The record and its end byte go in; the header write after them fails once.
    faults::Arm({{}, 1, true, -1});
    (void)table.AppendBlank();
    faults::Disarm();
    EXPECT_EQ(table.RecNo(), 0);
    (void)table.Close();
    std::string after = Bytes("T.DBF");
    ASSERT_EQ(after.size(), before.size());
    // The header is written anew: only its date may differ.
    for (std::size_t i = 1; i <= 3; ++i) after[i] = before[i];
    EXPECT_EQ(after, before);
}

}  // namespace
