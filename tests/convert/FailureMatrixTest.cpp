// A full disk or an I/O error at each place where a conversion writes, in both
// ways of transfer: the table is put back byte for byte, the table converted
// before it stays converted, the log and the box say what happened, no file stays
// open, and the next run completes.
#include <filesystem>
#include <fstream>

#include "ConvertFixture.h"
#include "convert/Run.h"
#include "platform/FailureInjection.h"
#include "platform/File.h"

namespace fs = std::filesystem;

namespace {

using convert::TableId;

enum class Where { TemplateCopy, Zap, ZapMemoHeader, FirstRecord, MiddleRecord, LastRecord, MemoWrite, IndexRebuild };

struct FailureCase {
    const char* name;
    Where where;
    ConvertFixture::Way way;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// Documents: memo file, index file and a rebuild after the loop; users before them.
class FailureMatrixTest : public ConvertFixture, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Arms the failure of the case at the right moment of the run.
    void ArmAt(Where where) {
        namespace faults = platform::faults;
        // The old HEADERS.DTA has 10 records; the run asks before the documents'
        // table (question 2, the users' came first) and then before each record.
        const int usersQuestions = 1 + 4;
        const int firstRecord = usersQuestions + 2;
        switch (where) {
            case Where::TemplateCopy: faults::FailWritesTo("\\DATA\\EVIDENCE.DBT.part"); break;
            case Where::Zap: faults::FailWritesTo("\\DATA\\EVIDENCE.DBF"); break;
            case Where::ZapMemoHeader: faults::FailWritesTo("\\DATA\\EVIDENCE.DBT"); break;
            case Where::FirstRecord: AtQuestion(firstRecord, "\\DATA\\EVIDENCE.DBF"); break;
            case Where::MiddleRecord: AtQuestion(firstRecord + 5, "\\DATA\\EVIDENCE.DBF"); break;
            case Where::LastRecord: AtQuestion(firstRecord + 9, "\\DATA\\EVIDENCE.DBF"); break;
            case Where::MemoWrite: AtQuestion(firstRecord, "\\DATA\\EVIDENCE.DBT"); break;
            case Where::IndexRebuild:
                // After the loop: the last progress report comes when every record is done.
                reporter.onProgress = [](std::int32_t done, std::int32_t total) {
                    if (total == 10 && done == total) platform::faults::FailWritesTo("\\DATA\\EVIDENCE.idx");
                };
                break;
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
    reporter.onStopQuestion = nullptr;
    reporter.onProgress = nullptr;

    EXPECT_FALSE(all);
    EXPECT_EQ(TableFiles("EVIDENCE"), before);
    EXPECT_EQ(ReadTable("UZIVATEL").size(), 4u);  // converted before the failure
    EXPECT_FALSE(fs::exists(Target("UHRADY.DBF")));  // the run ended
    EXPECT_EQ(reporter.finished, std::set<TableId>{TableId::Uzivatele});
    ASSERT_EQ(messages.size(), 1u);
    // The reason: the system's words for a full disk, or the table's own for the
    // header that its emptying could not write.
    const std::string reason = c.where == Where::Zap ? Cp("Nelze zapsat záhlaví tabulky: ") + TargetWin("EVIDENCE.DBF")
                               : c.where == Where::ZapMemoHeader
                                   ? Cp("Nelze zapsat záhlaví memo souboru: ") + TargetWin("EVIDENCE.dbt")
                                   : std::string("No space left on device");
    EXPECT_EQ(messages[0].rfind(Cp("Tabulku EVIDENCE se nepodařilo převést: ") + reason + "\n", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(Cp("Tabulka EVIDENCE je ve stavu před převodem, převod skončil.")), std::string::npos);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[6], Cp("Probíhá import vystavených dokladů ..."));
    EXPECT_EQ(lines[7], Cp(" - tabulka EVIDENCE byla vrácena do stavu před převodem: ") + reason);
    EXPECT_EQ(lines[9].rfind(Cp("Import přerušen "), 0), 0u);
    EXPECT_NE(lines[9].find(" - EVIDENCE: " + reason), std::string::npos);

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

const FailureCase kCases[] = {
    {"TemplateCopyOverwrite", Where::TemplateCopy, ConvertFixture::Overwrite},
    {"TemplateCopyAppend", Where::TemplateCopy, ConvertFixture::Append},
    {"Zap", Where::Zap, ConvertFixture::Overwrite},
    {"ZapMemoHeader", Where::ZapMemoHeader, ConvertFixture::Overwrite},
    {"FirstRecordOverwrite", Where::FirstRecord, ConvertFixture::Overwrite},
    {"FirstRecordAppend", Where::FirstRecord, ConvertFixture::Append},
    {"MiddleRecordOverwrite", Where::MiddleRecord, ConvertFixture::Overwrite},
    {"MiddleRecordAppend", Where::MiddleRecord, ConvertFixture::Append},
    {"LastRecordOverwrite", Where::LastRecord, ConvertFixture::Overwrite},
    {"LastRecordAppend", Where::LastRecord, ConvertFixture::Append},
    {"MemoWriteOverwrite", Where::MemoWrite, ConvertFixture::Overwrite},
    {"MemoWriteAppend", Where::MemoWrite, ConvertFixture::Append},
    {"IndexRebuildOverwrite", Where::IndexRebuild, ConvertFixture::Overwrite},
    {"IndexRebuildAppend", Where::IndexRebuild, ConvertFixture::Append},
};

INSTANTIATE_TEST_SUITE_P(Writes, FailureMatrixTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FailureCase>& c) { return std::string(c.param.name); });

} // namespace
