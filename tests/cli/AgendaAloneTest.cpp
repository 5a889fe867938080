// The agenda is the run's alone while it runs: a real run in a process of its own
// (konverze_run_child), stopped in the middle of the address book, and another
// program (platform_tests in its second-process roles) that tries to open the
// table's files and to write the old file meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "platform/Encoding.h"
#include "tests/common/DemoAgenda.h"
#include "tests/platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class AgendaAloneTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(MakeDemoAgenda(folder.Host())); }

    // What another program that opens the file shared, for reading or writing, gets.
    std::string OtherOpens(const std::string& role, const std::string& name) const {
        ChildProcess other({KONVERZE_SECOND_PROCESS, role, platform::Utf8FromCp1250(folder.Win("DATA\\" + name))});
        std::string answer;
        if (!other.ReadLine(answer)) return "no answer";
        other.Wait();
        return answer;
    }

    // The address book's conversion, stopped at its first write into the table.
    std::vector<std::string> StoppedRun() const {
        return {KONVERZE_RUN_CHILD, folder.Host("DATA").string(), folder.Host("DEFAULT").string(),
                folder.Host("child.log").string(), "overwrite", "--stop", "write", "DATA\\\\ADRESY\\.DBF$", "1",
                "adresy"};
    }

    testutil::TempFolder folder;
};

bool ReachedItsStop(ChildProcess& child) {
    for (std::string line; child.ReadLine(line);)
        if (line.rfind("stopped ", 0) == 0) return true;
    return false;
}

TEST_F(AgendaAloneTest, NoOtherProgramOpensTheTablesFilesWhileTheRunWorksOnThem) {
    ChildProcess child(StoppedRun());
    ASSERT_TRUE(ReachedItsStop(child));
    for (const char* name : {"ADRESY.DBF", "ADRESY.DBT", "ADRESY.idx"}) {
        EXPECT_EQ(OtherOpens("--try-read", name), "refused") << name;
        EXPECT_EQ(OtherOpens("--try-write", name), "refused") << name;
    }
    // Another table of the agenda is free.
    EXPECT_EQ(OtherOpens("--try-write", "NADRESY.DTA"), "opened");
    child.CloseInput();
    EXPECT_EQ(child.Wait(), 0) << child.ReadAll();
    EXPECT_EQ(OtherOpens("--try-write", "ADRESY.DBF"), "opened");
}

// An old file that another program writes while the run reads it: on Windows the
// writer is kept out and the table converts; elsewhere nothing keeps it out, and
// the table, which would miss the new record, goes back with that reason.
TEST_F(AgendaAloneTest, OldFileWrittenMeanwhileNeverEndsInAConvertedTable) {
    const std::string before = folder.Read("DATA/NADRESY.DTA");
    ChildProcess child(StoppedRun());
    ASSERT_TRUE(ReachedItsStop(child));
#ifdef _WIN32
    EXPECT_EQ(OtherOpens("--try-write", "NADRESY.DTA"), "refused");
    EXPECT_EQ(OtherOpens("--try-read", "NADRESY.DTA"), "opened");
    child.CloseInput();
    const std::string said = child.ReadAll();
    EXPECT_EQ(child.Wait(), 0) << said;
#else
    std::ofstream(folder.Host("DATA/NADRESY.DTA"), std::ios::binary | std::ios::app) << before.substr(0, 100);
    child.CloseInput();
    const std::string said = platform::Utf8FromCp1250(child.ReadAll());
    EXPECT_EQ(child.Wait(), 1);
    EXPECT_NE(said.find("box Tabulku ADRESY se nepodařilo převést: kontrola starého souboru NADRESY.DTA: během "
                        "převodu do něj zapisoval jiný program (na začátku měl " +
                        std::to_string(before.size()) + " B, nyní " + std::to_string(before.size() + 100) + " B)"),
              std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(folder.Host("DATA/ADRESY.DBF")));
#endif
}

} // namespace
