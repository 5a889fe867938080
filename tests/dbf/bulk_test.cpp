// Bulk mode: appends and posts gathered in runs leave the bytes that writing record
// by record leaves (records, end byte, header, memo blocks, index entries), however
// often the runs go out; a write that fails while they go out is seen at once.
#include <algorithm>
#include <functional>

#include "TableProbe.h"
#include "TableTest.h"
#include "dbf/RecordPlacement.h"
#include "platform/FailureInjection.h"

using namespace dbftest;
namespace faults = platform::faults;

namespace {

const fs::path kTemplates = KONVERZE_DEFAULT_DIR;

// Field values of every type that differ per record and field; texts run from
// empty to longer than the field, memo texts across the block boundaries.
std::string TextOf(int recNo, int fieldNo, std::size_t length) {
    const std::size_t n = static_cast<std::size_t>(recNo * 7 + fieldNo * 3) % (length + 3);
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += i % 11 == 5 ? '\x9A' : static_cast<char>('A' + (recNo + fieldNo + static_cast<int>(i)) % 26);
    return text;
}

std::string MemoOf(int recNo, int fieldNo) {
    static const std::size_t lengths[] = {0, 1, 100, 509, 510, 511, 600, 1100, 2000};
    const std::size_t n = lengths[static_cast<std::size_t>(recNo + fieldNo) % std::size(lengths)];
    if (n == 1) return " \r\n";  // blanks only: nothing is written
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += i % 60 == 59 ? '\n' : static_cast<char>('a' + (recNo + i) % 26);
    return text;
}

void FillRecord(dbTable& t, int recNo) {
    t.SetDeleted(recNo % 7 == 3);
    for (int f = 1; f <= t.FieldCount(); ++f) {
        const std::string name = t.FieldName(f);
        switch (t.FieldType(f)) {
            case ftCharacter: t.SetFieldStr(name, TextOf(recNo, f, t.Fields()[f - 1].length)); break;
            case ftNumeric: t.SetFieldFloat(name, (recNo * 1234.5678L - f * 17) / (1 + f % 3)); break;
            case ftDate: t.SetFieldDate(name, 40000.0 + recNo * 3 + f); break;
            case ftLogical: t.SetFieldBool(name, (recNo + f) % 2 == 0); break;
            case ftMemo:
                if (const std::string memo = MemoOf(recNo, f); !memo.empty()) t.SetFieldStr(name, memo);
                break;
            default: break;
        }
    }
}

// A conversion's record loop; with breaks, also the calls that interrupt a run.
void RecordLoop(dbTable& t, int first, int records, bool breaks) {
    for (int i = first; i < first + records; ++i) {
        EXPECT_TRUE(t.AppendBlank());
        FillRecord(t, i);
        EXPECT_TRUE(t.Post());
        if (!breaks) continue;
        if (i == first + records / 3) {
            EXPECT_TRUE(t.Post());         // the same record twice
            EXPECT_TRUE(t.AppendBlank());  // a blank record stays
        }
        if (i == first + records / 2) {
            // Back to an old record: its memo texts go in place or anew.
            ASSERT_TRUE(t.GoTo(2));
            FillRecord(t, 1000 + i);
            EXPECT_TRUE(t.Post());
            t.RecordCount();
        }
    }
}

struct Scenario {
    const char* what;
    const char* table;    // a template of DEFAULT
    const char* keyExpr;  // nullptr: no index file
    int oldRecords;       // in the table before the loop
    bool zap;
    bool partialTail;  // the data file ends with part of a record
    bool scramble;
    bool breaks;
};

class BulkTest : public TableTest {
protected:
    // Every table of a scrambled scenario uses the same key.
    static std::string KeyOf(const Scenario& s) { return s.scramble ? "KLIC" : ""; }

    void TearDown() override {
        faults::Disarm();
        TableTest::TearDown();
    }

    std::string Win(const std::string& dir, const std::string& table, const char* ext = ".DBF") const {
        return folder.Win(dir + "/" + table + ext);
    }
    std::string Read(const std::string& dir, const std::string& table, const char* ext) const {
        return ReadBytes(folder.Host(dir + "/" + table + ext));
    }

    // The table as the loop finds it, in the folder.
    void Prepare(const Scenario& s, const std::string& dir) {
        fs::create_directories(folder.Host(dir));
        for (const char* ext : {".DBF", ".DBT"}) {
            const fs::path from = kTemplates / (std::string(s.table) + ext);
            if (fs::exists(from)) fs::copy_file(from, folder.Host(dir + "/" + s.table + ext));
        }
        if (s.keyExpr) {
            // Old entries beyond the records, as a table emptied by Zap keeps them.
            std::vector<std::string> old(7, std::string(40, '#'));
            WriteBytes(folder.Host(dir + "/" + s.table + ".idx"), IndexImage(s.keyExpr, old));
        }
        dbTable t;
        t.Settings().ScrambleKey = KeyOf(s);
        ASSERT_TRUE(t.Init(Win(dir, s.table), false));
        ASSERT_TRUE(t.Open());
        RecordLoop(t, 1, s.oldRecords, false);
        ASSERT_TRUE(t.Close());
        if (s.partialTail) {
            std::ofstream out(folder.Host(dir + "/" + s.table + ".DBF"), std::ios::binary | std::ios::app);
            out << "partial";
        }
    }

    // Runs the loop record by record in A and in bulk mode in B.
    void RunBoth(const Scenario& s, std::size_t bufferSize, bool endWithClose, int records) {
        for (const char* dir : {"A", "B"}) {
            Prepare(s, dir);
            dbTable t;
            t.Settings().ScrambleKey = KeyOf(s);
            ASSERT_TRUE(t.Init(Win(dir, s.table), false));
            if (s.zap) {
                ASSERT_TRUE(t.Zap());
            }
            ASSERT_TRUE(t.Open());
            const bool bulk = dir[0] == 'B';
            if (bulk) t.BeginBulk(bufferSize);
            RecordLoop(t, 100, records, s.breaks);
            if (bulk && !endWithClose) {
                EXPECT_TRUE(t.EndBulk());
            }
            EXPECT_TRUE(t.Close());
            // Ended by Close: the mode stays on until EndBulk, with nothing left to send.
            EXPECT_TRUE(t.EndBulk());
        }
    }

    void ExpectSameFiles(const std::string& table, const std::string& what) {
        std::string a = Read("A", table, ".DBF"), b = Read("B", table, ".DBF");
        ASSERT_GT(a.size(), 32u) << what;
        EXPECT_TRUE(CountAndSizeAgree(b)) << what;
        // The date of the last header write may differ across midnight.
        for (std::size_t i = 1; i <= 3 && i < b.size(); ++i) b[i] = a[i];
        EXPECT_EQ(a, b) << what << ": data file";
        EXPECT_EQ(Read("A", table, ".DBT"), Read("B", table, ".DBT")) << what << ": memo file";
        EXPECT_EQ(Read("A", table, ".idx"), Read("B", table, ".idx")) << what << ": index file";
    }

    void Reindex(const Scenario& s) {
        for (const char* dir : {"A", "B"}) {
            dbTable t;
            t.Settings().ScrambleKey = KeyOf(s);
            ASSERT_TRUE(t.Init(Win(dir, s.table), false));
            EXPECT_TRUE(t.Reindex());
        }
    }

    void Clean() {
        for (const char* dir : {"A", "B"}) fs::remove_all(folder.Host(dir));
    }
};

const Scenario kScenarios[] = {
    {"address book after Zap", "ADRESY", "FIRMA", 4, true, false, false, false},
    {"address book appended to, with breaks", "ADRESY", "FIRMA", 5, false, false, false, true},
    {"documents, partial record at the end", "EVIDENCE", "CDOKL", 3, false, true, false, true},
    {"documents scrambled", "EVIDENCE", "CDOKL,DATV", 2, true, false, true, true},
    {"movements with an index", "POHYBY", "POLOZKA,DATUM", 0, false, false, false, false},
    {"payments, no index", "UHRADY", nullptr, 3, false, false, false, true},
};

TEST_F(BulkTest, FilesAreTheBytesOfRecordByRecordWriting) {
    // One record per run, a few records per run, many, and all of them in one.
    const std::size_t bufferSizes[] = {1, 700, 4096, dbTable::DefaultBulkBufferSize};
    for (const Scenario& s : kScenarios) {
        for (std::size_t size : bufferSizes) {
            for (bool endWithClose : {false, true}) {
                const std::string what =
                    std::string(s.what) + ", runs of " + std::to_string(size) + (endWithClose ? ", ended by Close" : "");
                RunBoth(s, size, endWithClose, 40);
                ExpectSameFiles(s.table, what);
                if (s.keyExpr) {
                    Reindex(s);
                    ExpectSameFiles(s.table, what + ", reindexed");
                }
                Clean();
            }
        }
    }
}

// The format's limit met by an append that would continue the data run: the same
// failure and the same files as record by record, the records before it kept.
TEST_F(BulkTest, TheFormatLimitStopsAnAppendAsRecordByRecord) {
    const Scenario& s = kScenarios[5];
    std::string reasons[2];
    for (const char* dir : {"A", "B"}) {
        Prepare(s, dir);
        dbTable t;
        ASSERT_TRUE(t.Init(Win(dir, s.table), false));
        ASSERT_TRUE(t.Open());
        const bool bulk = dir[0] == 'B';
        if (bulk) t.BeginBulk();
        // Room for two more records and the end byte.
        t.SetLargestOffset(dbf::RecordOffset(t.Header(), t.Header().RecordCount() + 3) + t.Header().RecordLength());
        for (int i = 1; i <= 2; ++i) {
            ASSERT_TRUE(t.AppendBlank()) << dir;
            FillRecord(t, i);
            ASSERT_TRUE(t.Post()) << dir;
        }
        const platform::Result failed = t.AppendBlank();
        EXPECT_FALSE(failed) << dir;
        EXPECT_EQ(t.RecNo(), 0) << dir;
        reasons[bulk] = failed.Reason();
        if (bulk) {
            EXPECT_TRUE(t.EndBulk());
        }
        EXPECT_TRUE(t.Close());
    }
    EXPECT_FALSE(reasons[0].empty());
    EXPECT_EQ(reasons[0], reasons[1]);
    ExpectSameFiles(s.table, "format limit");
}

TEST_F(BulkTest, RunsStayWithinTheirSize) {
    const Scenario& s = kScenarios[0];
    Prepare(s, "B");
    dbTable t;
    ASSERT_TRUE(t.Init(Win("B", s.table), false));
    ASSERT_TRUE(t.Open());
    t.BeginBulk(4096);
    std::size_t largest = 0;
    for (int i = 1; i <= 200; ++i) {
        EXPECT_TRUE(t.AppendBlank());
        FillRecord(t, i);
        ASSERT_TRUE(t.Post());
        largest = std::max(largest, dbTableProbe::LargestRun(t));
    }
    // A run goes out once it reaches its size: it never holds more than that and
    // the last record or memo text.
    EXPECT_LT(largest, 4096u + 2100u);
    EXPECT_TRUE(t.EndBulk());
}

// Each write of a run going out fails in turn (once, and from then on as a full
// disk), and the data file stops short of its size: the Post that sent the runs
// gives false, the table takes no more records, EndBulk gives false, and the data
// file keeps the records posted before, counted by its header.
TEST_F(BulkTest, AFailedWriteWhileRunsGoOutFailsThePostThatSentThem) {
    const Scenario s = {"address book", "ADRESY", "FIRMA", 0, false, false, false, false};
    // Record by record, for the records that reached the disk before the failure.
    Prepare(s, "A");
    {
        dbTable t;
        ASSERT_TRUE(t.Init(Win("A", s.table), false));
        ASSERT_TRUE(t.Open());
        RecordLoop(t, 1, 2, false);
    }
    const std::string expected = Read("A", s.table, ".DBF");

    std::vector<faults::WriteFailure> failures;
    // The runs of one Post go out in five writes: memo blocks, the memo header,
    // index entries, records, header.
    for (std::int64_t k = 0; k < 5; ++k) failures.push_back({{}, k, true, -1});
    failures.push_back({{}, 0, false, -1});
    for (std::int64_t past = 0; past < 400; past += 57)
        failures.push_back({{".DBF"}, 0, false, static_cast<std::int64_t>(expected.size()) + past});
    for (const auto& failure : failures) {
        const std::string what = "failure after " + std::to_string(failure.after) + (failure.once ? " once" : "") +
                                 ", limit " + std::to_string(failure.sizeLimit);
        fs::remove_all(folder.Host("B"));
        Prepare(s, "B");
        dbTable t;
        ASSERT_TRUE(t.Init(Win("B", s.table), false));
        ASSERT_TRUE(t.Open());
        t.BeginBulk(1);  // every Post sends its runs
        RecordLoop(t, 1, 2, false);
        EXPECT_TRUE(t.AppendBlank());
        FillRecord(t, 3);
        faults::Arm(failure);
        EXPECT_FALSE(t.Post()) << what;
        EXPECT_GE(faults::WritesFailed(), 1) << what;
        faults::Disarm();
        EXPECT_FALSE(t.AppendBlank()) << what;
        EXPECT_EQ(t.RecNo(), 0) << what;
        EXPECT_FALSE(t.Post()) << what;
        EXPECT_FALSE(t.EndBulk()) << what;
        EXPECT_TRUE(t.Close()) << what;

        std::string b = Read("B", s.table, ".DBF");
        EXPECT_TRUE(CountAndSizeAgree(b)) << what;
        const DbfLayout layout = LayoutOf(b);
        const std::size_t twoRecords = layout.headerLength + 2 * layout.recordLength;
        ASSERT_GE(b.size(), twoRecords) << what;
        EXPECT_EQ(b.substr(4, twoRecords - 4), expected.substr(4, twoRecords - 4)) << what;
    }
}

TEST_F(BulkTest, AFailureAtTheEndIsEndBulksOrClosesResult) {
    const Scenario s = {"address book", "ADRESY", "FIRMA", 2, false, false, false, false};
    for (bool atClose : {false, true}) {
        fs::remove_all(folder.Host("B"));
        Prepare(s, "B");
        const std::string before = Read("B", s.table, ".DBF");
        dbTable t;
        ASSERT_TRUE(t.Init(Win("B", s.table), false));
        ASSERT_TRUE(t.Open());
        t.BeginBulk();
        RecordLoop(t, 3, 20, false);
        // Nothing has gone out yet: the runs are far from full.
        EXPECT_EQ(Read("B", s.table, ".DBF"), before);
        faults::Arm({{".DBF"}, 0, false, -1});
        if (atClose) {
            EXPECT_FALSE(t.Close());
        } else {
            EXPECT_FALSE(t.EndBulk());
            EXPECT_TRUE(t.Close());
        }
        faults::Disarm();
        EXPECT_EQ(static_cast<bool>(t.EndBulk()), !atClose) << atClose;
        std::string after = Read("B", s.table, ".DBF");
        EXPECT_TRUE(CountAndSizeAgree(after)) << atClose;
        EXPECT_EQ(after.size(), before.size()) << atClose;
    }
}

}  // namespace
