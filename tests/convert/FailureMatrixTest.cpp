// A full disk or an I/O error at each place where a conversion writes, in both
// ways of transfer: the table is put back byte for byte, the table converted
// before it stays converted, the log and the box say what happened, no file stays
// open, and the next run completes.
#include <filesystem>
#include <fstream>

#include "ConvertFixture.h"
#include "tests/common/LogLines.h"
#include "convert/Run.h"
#include "platform/FailureInjection.h"
#include "platform/File.h"
#include "platform/TestPoints.h"

namespace fs = std::filesystem;

namespace {

using convert::TableId;

enum class Where {
    TemplateCopy, Zap, ZapMemoHeader, FirstRecord, MiddleRecord, LastRecord, MemoWrite, IndexEntries, IndexRebuild,
    CommitMark, CommitMarkText
};

struct FailureCase {
    const char* name;
    Where where;
    ConvertFixture::Way way;
    // The step and the file that the reason names, before the system's words.
    const char* failedStep;
};

// The system's own words for a full disk, as a refused write gives them.
std::string DiskFullText(const std::string& folderWin) {
    const std::string path = folderWin + "FULL.TMP";
    EXPECT_TRUE(platform::CreateEmptyFileAt(path));
    platform::File file;
    EXPECT_TRUE(file.Open(path, platform::Access::Write, platform::Share::DenyNone));
    platform::faults::FailWritesTo("FULL.TMP");
    const platform::Result refused = file.WriteAt(0, "x", 1);
    platform::faults::Disarm();
    EXPECT_TRUE(file.Close());
    EXPECT_TRUE(platform::DeleteFile(path));
    EXPECT_FALSE(refused.What().empty());
    return refused.What();
}

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// Documents: memo file, index file and a rebuild after the loop; users before them.
class FailureMatrixTest : public ConvertFixture, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Arms the failure of the case at the right moment of the run.
    void ArmAt(Where where) {
        namespace faults = platform::faults;
        // The old HEADERS.DTA has 10 records; the run asks before the documents'
        // table and then before each record. The users came first: the question
        // before their table, one per record, and four at the steps after the
        // records (their end, the closing, the check's one group, the check's end).
        const int usersQuestions = 1 + 4 + 4;
        const int firstRecord = usersQuestions + 2;
        switch (where) {
            case Where::TemplateCopy: faults::FailWritesTo("\\DATA\\EVIDENCE.DBT.part"); break;
            case Where::Zap: faults::FailWritesTo("\\DATA\\EVIDENCE.DBF"); break;
            case Where::ZapMemoHeader: faults::FailWritesTo("\\DATA\\EVIDENCE.DBT"); break;
            case Where::FirstRecord: AtQuestion(firstRecord, "\\DATA\\EVIDENCE.DBF"); break;
            case Where::MiddleRecord: AtQuestion(firstRecord + 5, "\\DATA\\EVIDENCE.DBF"); break;
            case Where::LastRecord: AtQuestion(firstRecord + 9, "\\DATA\\EVIDENCE.DBF"); break;
            case Where::MemoWrite: AtQuestion(firstRecord, "\\DATA\\EVIDENCE.DBT"); break;
            case Where::IndexEntries:
                // After the loop: the last progress report comes when every record is done.
                reporter.onProgress = [](std::int32_t done, std::int32_t total) {
                    if (total == 10 && done == total) platform::faults::FailWritesTo("\\DATA\\EVIDENCE.idx");
                };
                break;
            case Where::IndexRebuild:
                // The rebuild deletes the index file first, then makes it anew.
                platform::testpoints::SetHook([](platform::testpoints::Point point, const std::string& path) {
                    if (point == platform::testpoints::Point::Delete && path.ends_with("\\EVIDENCE.idx"))
                        platform::faults::FailWritesTo("\\DATA\\EVIDENCE.idx");
                });
                break;
            // The table is written and checked, but not committed without its mark:
            // one that cannot be made, and one whose text cannot be written, which goes again.
            case Where::CommitMark: faults::FailWritesTo("\\EVIDENCE.hotovo"); break;
            case Where::CommitMarkText: faults::FailWritesTo("\\EVIDENCE.hotovo", 1); break;
        }
    }

    void AtQuestion(int question, const std::string& file) {
        reporter.onStopQuestion = [question, file](int asked) {
            if (asked == question) platform::faults::FailWritesTo(file);
        };
    }
};

TEST_P(FailureMatrixTest, TableIsPutBackAndTheNextRunCompletes) {
    const FailureCase& c = GetParam();
    const std::string diskFull = DiskFullText(TargetWin(""));
    if (c.where != Where::TemplateCopy) {
        // An earlier run, and an index as the agenda keeps it.
        PutIndex("EVIDENCE", "CDOKL");
        ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    }
    const auto before = TableFiles("EVIDENCE");
    reporter.stopQuestions = 0;
    reporter.finished.clear();
    messages.clear();

    ArmAt(c.where);
    const bool all = convert::Run(MakeJob(c.way, false), {TableId::Uzivatele, TableId::Doklady, TableId::Uhrady},
                                  appDir + "import.log", reporter);
    platform::faults::Disarm();
    platform::testpoints::ClearHook();
    reporter.onStopQuestion = nullptr;
    reporter.onProgress = nullptr;

    EXPECT_FALSE(all);
    EXPECT_EQ(TableFiles("EVIDENCE"), before);
    EXPECT_EQ(ReadTable("UZIVATEL").size(), 4u);  // converted before the failure
    EXPECT_FALSE(fs::exists(Target("UHRADY.DBF")));  // the run ended
    EXPECT_EQ(reporter.finished, std::set<TableId>{TableId::Uzivatele});
    ASSERT_EQ(messages.size(), 1u);
    // The reason names the step and the file whose write failed, then gives the
    // system's words for it, in the box, the log line and the run's last line.
    const std::string reason = Cp(c.failedStep) + ": " + diskFull;
    EXPECT_EQ(messages[0].rfind(Cp("Tabulku EVIDENCE se nepodařilo převést: ") + reason + "\n", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(Cp("Tabulka EVIDENCE je ve stavu před převodem, převod skončil.")), std::string::npos);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[6], Cp("Probíhá import vystavených dokladů ..."));
    // The files that the put-back replaced are kept in the backup: those the run
    // had written to or made, in every case once the records go in.
    EXPECT_EQ(lines[7], Cp(" - tabulka EVIDENCE byla vrácena do stavu před převodem: ") + reason + MovedAside());
    if (c.where >= Where::FirstRecord) {
        EXPECT_NE(MovedAside(), "");
        EXPECT_NE(messages[0].find(Cp("\nSoubory, které vrácení nahradilo, jsou ve složce ") + TargetShown("ZALOHA\\")),
                  std::string::npos);
    }
    EXPECT_TRUE(IsProtocolLine(lines[8])) << lines[8];
    EXPECT_EQ(lines[10].rfind(Cp("Import přerušen "), 0), 0u);
    EXPECT_NE(lines[10].find(" - EVIDENCE: " + reason), std::string::npos);

    // No file of the table is held open.
    for (const char* extension : {".DBF", ".DBT", ".idx"}) {
        if (!fs::exists(Target(std::string("EVIDENCE") + extension))) continue;
        platform::File file;
        EXPECT_TRUE(file.Open(TargetWin(std::string("EVIDENCE") + extension), platform::Access::ReadWrite,
                              platform::Share::Exclusive))
            << extension;
    }
    EXPECT_TRUE(Run(TableId::Doklady, c.way, false));
}

// Named as the file the copy becomes, not by its temporary name.
constexpr const char* kTemplateCopy = "kopírování šablony do EVIDENCE.DBT";
constexpr const char* kRecords = "zápis záznamu do EVIDENCE.DBF";
constexpr const char* kMemo = "zápis memo textu do EVIDENCE.dbt";
// The index entries gathered during the loop go out after it.
constexpr const char* kIndexEntries = "zápis indexu EVIDENCE.idx";
// The commit mark beside the journal.
constexpr const char* kCommitMark = "zápis značky dokončení tabulky EVIDENCE.hotovo";
// The index file made anew for the rebuild.
constexpr const char* kIndexRebuild = "obnova indexu EVIDENCE.idx";

const FailureCase kCases[] = {
    {"TemplateCopyOverwrite", Where::TemplateCopy, ConvertFixture::Overwrite, kTemplateCopy},
    {"TemplateCopyAppend", Where::TemplateCopy, ConvertFixture::Append, kTemplateCopy},
    {"Zap", Where::Zap, ConvertFixture::Overwrite, "zápis záhlaví EVIDENCE.DBF"},
    {"ZapMemoHeader", Where::ZapMemoHeader, ConvertFixture::Overwrite, "zápis záhlaví EVIDENCE.dbt"},
    {"FirstRecordOverwrite", Where::FirstRecord, ConvertFixture::Overwrite, kRecords},
    {"FirstRecordAppend", Where::FirstRecord, ConvertFixture::Append, kRecords},
    {"MiddleRecordOverwrite", Where::MiddleRecord, ConvertFixture::Overwrite, kRecords},
    {"MiddleRecordAppend", Where::MiddleRecord, ConvertFixture::Append, kRecords},
    {"LastRecordOverwrite", Where::LastRecord, ConvertFixture::Overwrite, kRecords},
    {"LastRecordAppend", Where::LastRecord, ConvertFixture::Append, kRecords},
    {"MemoWriteOverwrite", Where::MemoWrite, ConvertFixture::Overwrite, kMemo},
    {"MemoWriteAppend", Where::MemoWrite, ConvertFixture::Append, kMemo},
    {"IndexEntriesOverwrite", Where::IndexEntries, ConvertFixture::Overwrite, kIndexEntries},
    {"IndexEntriesAppend", Where::IndexEntries, ConvertFixture::Append, kIndexEntries},
    {"IndexRebuildOverwrite", Where::IndexRebuild, ConvertFixture::Overwrite, kIndexRebuild},
    {"IndexRebuildAppend", Where::IndexRebuild, ConvertFixture::Append, kIndexRebuild},
    {"CommitMarkOverwrite", Where::CommitMark, ConvertFixture::Overwrite, kCommitMark},
    {"CommitMarkTextAppend", Where::CommitMarkText, ConvertFixture::Append, kCommitMark},
};

INSTANTIATE_TEST_SUITE_P(Writes, FailureMatrixTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& c) { return std::string(c.param.name); });

} // namespace
