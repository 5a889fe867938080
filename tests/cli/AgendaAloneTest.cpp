// The agenda is the run's alone while it runs: a real run in a process of its own
// (konverze_run_child), stopped in the middle of a table, and another program
// (platform_tests in its second-process roles) that tries to open the table's files
// and to write the old file meanwhile. And what the trial run (konverze-cli
// --zkouska) finds of that: another run under way, a run that died, a table that
// another program has open.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CliProgram.h"
#include "RunCommand.h"
#include "platform/Encoding.h"
#include "platform/File.h"
#include "tests/common/DemoAgenda.h"
#include "tests/platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class AgendaAloneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeDemoAgenda(folder.Host()));
        PlaceCli(folder.Host());
    }

    CommandResult Cli(std::vector<std::string> args) const { return RunPlacedCli(folder.Host(), std::move(args)); }

    // Every file of the agenda with its bytes; the trial must change none.
    std::map<std::string, std::string> AgendaBytes() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder.Host("DATA")))
            files[entry.path().string()] =
                entry.is_regular_file() ? folder.Read(fs::relative(entry.path(), folder.Host()).string()) : "folder";
        return files;
    }

    // A trial of the documents and the users, checked to change nothing: its output
    // and exit code.
    CommandResult Trial() const {
        const auto before = AgendaBytes();
        CommandResult trial = Cli({"--agenda", "1", "--append", "--znovu", "--zkouska", "doklady", "uzivatele"});
        EXPECT_EQ(AgendaBytes(), before);
        return trial;
    }

    // What another program that opens the file shared, for reading or writing, gets.
    std::string OtherOpens(const std::string& role, const std::string& name) const {
        ChildProcess other({KONVERZE_SECOND_PROCESS, role, platform::Utf8FromCp1250(folder.Win("DATA\\" + name))});
        std::string answer;
        if (!other.ReadLine(answer)) return "no answer";
        other.Wait();
        return answer;
    }

    // A table's conversion, stopped at its first write into the table.
    std::vector<std::string> StoppedRun(const std::string& table = "ADRESY", const std::string& name = "adresy") const {
        return {KONVERZE_RUN_CHILD, folder.Host("DATA").string(), folder.Host("DEFAULT").string(),
                folder.Host("child.log").string(), "overwrite", "--stop", "write", "DATA\\\\" + table + "\\.DBF$", "1",
                name};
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
    // Another table's files are free.
    EXPECT_EQ(OtherOpens("--try-write", "USERS.DTA"), "opened");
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

// A run that died in the middle of the documents: the trial says that the run
// would put them back first, and still converts every table. With a saved copy
// gone, the put-back could not be done, and the run would not start.
TEST_F(AgendaAloneTest, TrialFindsTheTableADeadRunLeft) {
    ASSERT_EQ(Cli({"--agenda", "1", "--overwrite", "all"}).exitCode, 0);
    {
        ChildProcess child(StoppedRun("EVIDENCE", "doklady"));
        ASSERT_TRUE(ReachedItsStop(child));
        child.Kill();
        child.Wait();
    }
    fs::path backup;
    for (const auto& entry : fs::directory_iterator(folder.Host("DATA/ZALOHA")))
        if (fs::exists(entry.path() / "EVIDENCE.jnl")) backup = entry.path();
    ASSERT_FALSE(backup.empty());
    const std::string name = testutil::Utf8(backup.filename());

    CommandResult trial = Trial();
    EXPECT_EQ(trial.exitCode, 0) << trial.errors;
    EXPECT_NE(trial.output.find("\n - převod by nejdřív vrátil do stavu před převodem tabulku EVIDENCE, kterou "
                                "nedokončil předchozí převod (ZALOHA\\" + name + "\\)"),
              std::string::npos)
        << trial.output;
    EXPECT_NE(trial.output.find("Zkouška ukončena - převedly by se všechny vybrané tabulky"), std::string::npos);

    fs::rename(backup / "EVIDENCE.DBT", folder.Host("EVIDENCE.DBT"));
    trial = Trial();
    EXPECT_EQ(trial.exitCode, 1);
    EXPECT_NE(trial.output.find(" - tabulku EVIDENCE, kterou nedokončil předchozí převod, by nešlo vrátit do stavu před "
                                "převodem: chybí uložený soubor " +
                                platform::Utf8FromCp1250(folder.Win("DATA\\ZALOHA\\" + name + "\\EVIDENCE.DBT")) +
                                "; převod by nezačal"),
              std::string::npos)
        << trial.output;
    EXPECT_NE(trial.output.find("Zkouška ukončena - nepřevedené tabulky: 2"), std::string::npos) << trial.output;
    // As the run then finds it.
    EXPECT_EQ(Cli({"--agenda", "1", "--append", "doklady", "uzivatele"}).exitCode, 1);
    EXPECT_FALSE(fs::exists(backup / "EVIDENCE.DBT"));
}

// Another run under way, seen by its lock (which the trial neither takes nor
// makes); and a table that another program has open.
TEST_F(AgendaAloneTest, TrialFindsAnotherRunAndATableHeldElsewhere) {
    fs::create_directories(folder.Host("DATA/ZALOHA"));
    {
        ChildProcess holder({KONVERZE_SECOND_PROCESS, "--hold-lock",
                             platform::Utf8FromCp1250(folder.Win("DATA\\ZALOHA\\PREVOD.LCK"))});
        std::string answer;
        ASSERT_TRUE(holder.ReadLine(answer));
        ASSERT_EQ(answer, "held");
        const CommandResult trial = Trial();
        EXPECT_EQ(trial.exitCode, 1);
        EXPECT_NE(trial.output.find(" - do agendy " + platform::Utf8FromCp1250(folder.Win("DATA\\")) +
                                    " právě probíhá jiný převod (z tohoto nebo jiného počítače); převod by nezačal"),
                  std::string::npos)
            << trial.output;
        EXPECT_NE(trial.output.find("Zkouška ukončena - nepřevedené tabulky: 2"), std::string::npos) << trial.output;
    }
    ASSERT_EQ(Cli({"--agenda", "1", "--overwrite", "uzivatele"}).exitCode, 0);
    platform::File other;
    ASSERT_TRUE(other.Open(folder.Win("DATA\\UZIVATEL.DBF"), platform::Access::ReadWrite, platform::Share::DenyNone));
    const CommandResult trial = Trial();
    EXPECT_EQ(trial.exitCode, 1);
    EXPECT_NE(trial.output.find(" - soubor UZIVATEL.DBF má otevřený jiný program, tabulka zůstala beze změny"),
              std::string::npos)
        << trial.output;
    EXPECT_NE(trial.output.find("Zkouška ukončena - nepřevedené tabulky: 1"), std::string::npos) << trial.output;
}

} // namespace
