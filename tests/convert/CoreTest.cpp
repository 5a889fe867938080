// The core as its callers meet it: a target that lacks fields, progress, the stop
// question, and the payment methods that come with the job.
#include <filesystem>
#include <fstream>

#include "ConvertFixture.h"
#include "platform/Path.h"
#include "RunCommand.h"
#include "convert/Converters.h"
#include "convert/History.h"
#include "convert/Run.h"

namespace fs = std::filesystem;

namespace {

using convert::TableId;
using CoreTest = ConvertFixture;

// The lines of the agenda's history that name the table.
std::size_t HistoryLinesOf(const std::string& agenda, const std::string& table) {
    std::size_t lines = 0;
    for (const auto& entry : convert::ReadHistory(agenda).entries) lines += !entry.isRun && entry.table.table == table;
    return lines;
}

std::string Bytes(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(CoreTest, TargetLackingFieldsIsNamedOnceAndLeftUntouched) {
    // A users table with USERID alone, holding one record of an earlier run.
    const std::string definitions = HostFile("users.def");
    std::ofstream(definitions) << "TABLE UZIVATEL 0x03\nUSERID C 15\n";
    const CommandResult made = RunCommand({KONVERZE_TEMPLATES_TOOL, definitions, HostFile("DATA")});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string before = Bytes(Target("UZIVATEL.DBF"));

    EXPECT_FALSE(Run(TableId::Uzivatele, Overwrite, false));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], Cp("Tabulka ") + TargetShown("UZIVATEL.DBF") +
                               Cp(" nemá pole, která převod zapisuje: ADR1, ADR2, ADR3, POZN, PASSWD, TEL, FAX, "
                                  "Banka, CU, RIGHTS. Tabulka zůstala beze změny."));
    EXPECT_EQ(Bytes(Target("UZIVATEL.DBF")), before);
    EXPECT_EQ(TableLines(),
              (std::vector<std::string>{Cp("Probíhá import uživatelů ..."),
                                        Cp(" - tabulka UZIVATEL.DBF nemá pole ADR1, ADR2, ADR3, POZN, PASSWD, TEL, "
                                           "FAX, Banka, CU, RIGHTS")}));
    EXPECT_EQ(reporter.stopQuestions, 1);  // the run's, before the table: no record was looked at
}

TEST_F(CoreTest, ProgressRunsFromNoneToAllOfTheOldRecords) {
    EXPECT_TRUE(Run(TableId::Uhrady, Overwrite, true));
    ASSERT_GE(reporter.progress.size(), 2u);
    // Ten old records, two of them left out: progress counts old records.
    EXPECT_EQ(reporter.progress.front(), std::make_pair(0, 10));
    EXPECT_EQ(reporter.progress.back(), std::make_pair(10, 10));
    // Paced: a small table goes by within one report interval.
    EXPECT_LE(reporter.progress.size(), 3u);
    // Once before the table, before each record, at the four steps after the
    // records (their end, the closing's flushes, the check's one group of records,
    // its end), and once after the run's last table.
    EXPECT_EQ(reporter.stopQuestions, 1 + 10 + 4 + 1);
}

TEST_F(CoreTest, StopEndsTheTableAndTheRun) {
    // A table of an earlier run, which the stop must leave as it was.
    ASSERT_TRUE(Run(TableId::Adresy, Overwrite, true));
    const auto before = TableFiles("ADRESY");
    reporter.stopQuestions = 0;
    reporter.finished.clear();
    reporter.stopAt = 4;
    const bool all = convert::Run(MakeJob(Append, false), {TableId::Uhrady, TableId::Adresy, TableId::Uzivatele},
                                  appDir + "import.log", reporter);
    EXPECT_FALSE(all);
    // Addresses come first in a run; it stops there, before its third record.
    EXPECT_EQ(reporter.stopQuestions, 4);
    EXPECT_EQ(TableFiles("ADRESY"), before);
    EXPECT_EQ(TableLines(), (std::vector<std::string>{Cp("Probíhá import adres ..."),
                                                      Cp(" - tabulka ADRESY byla vrácena do stavu před převodem: "
                                                         "převod přerušil uživatel") + MovedAside()}));
    EXPECT_EQ(LogLines().back().find(Cp("Import přerušen ")), 0u);
    EXPECT_NE(LogLines().back().find(Cp(" - ADRESY: převod přerušil uživatel")), std::string::npos);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(Cp("Převod byl přerušen.\nTabulka ADRESY je ve stavu před převodem"), 0), 0u);
    EXPECT_TRUE(reporter.finished.empty());
    EXPECT_FALSE(fs::exists(Target("UZIVATEL.DBF")));
    EXPECT_FALSE(fs::exists(Target("UHRADY.DBF")));
}

// A stop answered after the last record, at any step before the table is
// committed (the flushes, the rebuilt index, the check), still puts it back; one
// answered after its commit leaves it converted, and the log says so.
TEST_F(CoreTest, StopAfterTheRecordsPutsTheTableBackUntilItsCommit) {
    PutIndex("EVIDENCE", "CDOKL");
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    const auto before = TableFiles("EVIDENCE");
    // How many questions a whole run asks: the last ones come after the records.
    reporter.stopQuestions = 0;
    ASSERT_TRUE(Run(TableId::Doklady, Append, false));
    const int asked = reporter.stopQuestions;
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    ASSERT_EQ(TableFiles("EVIDENCE"), before);

    // After the records: their end, the closing, the rebuild's block, the rebuild's
    // end, the check's group, the check's end; then the run's, after the table.
    for (int k = asked - 6; k <= asked; ++k) {
        SCOPED_TRACE(k);
        reporter.stopQuestions = 0;
        reporter.stopAt = k;
        messages.clear();
        bool afterRecords = false;
        reporter.onStopQuestion = [&](int question) {
            if (question == k) afterRecords = !reporter.progress.empty() && reporter.progress.back() == std::make_pair(10, 10);
        };
        reporter.progress.clear();
        const std::size_t historyLines = HistoryLinesOf(appDir + "DATA\\", "EVIDENCE");
        const bool all = Run(TableId::Doklady, Append, false);
        reporter.onStopQuestion = nullptr;
        reporter.stopAt = 0;
        EXPECT_TRUE(afterRecords);
        // The history has the table's line when the table stays converted, and only then.
        EXPECT_EQ(HistoryLinesOf(appDir + "DATA\\", "EVIDENCE"), historyLines + (k < asked ? 0 : 1));
        if (k < asked) {
            EXPECT_FALSE(all);
            EXPECT_EQ(TableFiles("EVIDENCE"), before);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind(Cp("Převod byl přerušen.\nTabulka EVIDENCE je ve stavu před převodem"), 0), 0u);
            EXPECT_EQ(LogLines().back().find(Cp("Import přerušen ")), 0u);
        } else {
            EXPECT_TRUE(all);
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(ReadTable("EVIDENCE").size(), 20u);
            const auto lines = TableLines();
            EXPECT_EQ(lines.back(), Cp(" - tabulka EVIDENCE byla převedena celá ještě před přerušením"));
            EXPECT_EQ(LogLines().back().find(Cp("Import ukončen ")), 0u);
        }
    }
}

// A stop is asked between the blocks of a large copy too: while the table's files
// are saved (nothing of it has changed then) and while its template is copied in
// (the part made goes again). Either way the table is as it was, absent included.
TEST_F(CoreTest, StopDuringALargeCopyLeavesTheTableAsItWas) {
    struct Case {
        const char* what;
        const char* padded;  // the memo file made longer than one copy block
        const char* line;
    };
    const Case cases[] = {
        {"the backup", "DATA/ADRESY.DBT", " - tabulka ADRESY zůstala beze změny: převod přerušil uživatel"},
        {"the template", "DEFAULT/ADRESY.DBT",
         " - tabulka ADRESY byla vrácena do stavu před převodem: převod přerušil uživatel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(HostFile("DATA"));
        fs::create_directories(HostFile("DATA"));
        if (std::string(c.padded).rfind("DATA/", 0) == 0) {
            ASSERT_TRUE(Run(TableId::Adresy, Overwrite, true));
        }
        fs::resize_file(HostFile(c.padded), fs::file_size(HostFile(c.padded)) + (2 << 20));
        const auto before = TableFiles("ADRESY");
        messages.clear();
        reporter.stopQuestions = 0;
        // The run's question before the table, then the first one inside the copy.
        reporter.stopAt = 2;
        EXPECT_FALSE(Run(TableId::Adresy, Overwrite, true));
        reporter.stopAt = 0;
        EXPECT_EQ(reporter.stopQuestions, 2);
        EXPECT_EQ(TableFiles("ADRESY"), before);
        EXPECT_EQ(TableLines(), (std::vector<std::string>{Cp("Probíhá import adres ..."), Cp(c.line)}));
        EXPECT_EQ(LogLines().back().find(Cp("Import přerušen ")), 0u);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(Cp("Převod byl přerušen.\nTabulka ADRESY je ve stavu před převodem"), 0), 0u);
        for (const auto& entry : fs::recursive_directory_iterator(HostFile("DATA")))
            EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
        fs::resize_file(HostFile(c.padded), fs::file_size(HostFile(c.padded)) - (2 << 20));
    }
}

TEST_F(CoreTest, PaymentMethodsComeWithTheJob) {
    convert::Job job = MakeJob(Overwrite, false);
    job.payMethods = {Cp("kartou"), Cp("převodem"), Cp("v hotovosti")};
    convert::ImportHdr(job, reporter, false);
    std::map<std::string, std::string> methodOf;
    for (const DbfRecord& record : ReadTable("EVIDENCE")) methodOf[record.fields.at("CDOKL")] = record.fields.at("ZPUHR");
    EXPECT_EQ(methodOf["D2"], "2");  // "hotově": the third method of this job's list
    EXPECT_EQ(methodOf["D3"], "1");  // "dobírkou": none of them, so the default
    EXPECT_EQ(methodOf["D4"], "0");  // "kartou VISA"
}

} // namespace
