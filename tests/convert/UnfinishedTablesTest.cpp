// What a run that died leaves, as the next run finds it: the agenda's files as
// they were on the disk at the moment the run died (taken while a run goes, at
// one of its writes). The table goes back before anything else; a table that
// cannot go back whole stops every run into the agenda, touching nothing.
#include <filesystem>
#include <fstream>

#include "ConvertFixture.h"
#include "convert/AgendaLock.h"
#include "convert/Run.h"
#include "convert/RunJournal.h"
#include "platform/TestPoints.h"

namespace fs = std::filesystem;

namespace {

using convert::TableId;

class UnfinishedTablesTest : public ConvertFixture {
protected:
    // Runs the documents' conversion and leaves the agenda as it was on the disk
    // just before the first write into the table's data file after its backup.
    void LeaveADeadRun(Way way) {
        bool taken = false;
        platform::testpoints::SetHook([&](platform::testpoints::Point point, const std::string& path) {
            if (taken || point != platform::testpoints::Point::Write || path != TargetWin("EVIDENCE.DBF")) return;
            fs::copy(HostFile("DATA"), HostFile("DEAD"), fs::copy_options::recursive);
            taken = true;
        });
        const bool converted = Run(TableId::Doklady, way, false);
        platform::testpoints::ClearHook();
        ASSERT_TRUE(converted);
        ASSERT_TRUE(taken);
        fs::remove_all(HostFile("DATA"));
        fs::rename(HostFile("DEAD"), HostFile("DATA"));
        messages.clear();
    }

    // The backup folder of the dead run: the one with its journal.
    fs::path DeadBackup() const {
        for (const auto& entry : fs::directory_iterator(Target("ZALOHA")))
            if (fs::exists(entry.path() / "EVIDENCE.jnl")) return entry.path();
        return {};
    }

    // Every file of the agenda, backups included; the lock file, which a run
    // makes and removes, aside.
    std::map<std::string, std::string> AllFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(HostFile("DATA"))) {
            if (!entry.is_regular_file() || entry.path().filename() == "PREVOD.LCK") continue;
            files[entry.path().string()] = ReadHostFile(fs::relative(entry.path(), HostFile("")).string());
        }
        return files;
    }
};

TEST_F(UnfinishedTablesTest, JournalNamesTheTableAndItsCopiesAndIsWholeOrRejected) {
    PutIndex("EVIDENCE", "CDOKL");
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    LeaveADeadRun(Append);
    const fs::path backup = DeadBackup();
    const std::string journalPath = TargetWin("ZALOHA\\" + backup.filename().string() + "\\EVIDENCE.jnl");
    convert::Journal journal;
    ASSERT_TRUE(convert::ReadJournal(journalPath, journal));
    EXPECT_EQ(journal.agenda, appDir + "DATA\\");
    EXPECT_EQ(journal.table, "EVIDENCE");
    EXPECT_FALSE(journal.puttingBack);
    EXPECT_EQ(journal.files, (std::vector<convert::JournalFile>{{"EVIDENCE.DBF", true, "EVIDENCE.DBF"},
                                                                {"EVIDENCE.DBT", true, "EVIDENCE.DBT"},
                                                                {"EVIDENCE.idx", true, "EVIDENCE.idx"}}));

    // Cut short (no end mark), or naming a file outside its folders: not a journal.
    const std::string text = ReadHostFile(fs::relative(backup / "EVIDENCE.jnl", HostFile("")).string());
    const std::string cases[] = {text.substr(0, text.find("konec")),
                                 std::string(text).replace(text.find("\tEVIDENCE.DBF\r"), 14, "\t..\\X.DBF\r")};
    for (const std::string& damaged : cases) {
        std::ofstream(backup / "X.jnl", std::ios::binary) << damaged;
        EXPECT_FALSE(convert::ReadJournal(TargetWin("ZALOHA\\" + backup.filename().string() + "\\X.jnl"), journal));
    }
}

TEST_F(UnfinishedTablesTest, TableThatCannotGoBackStopsEveryRunUntilDealtWith) {
    PutIndex("EVIDENCE", "CDOKL");
    ASSERT_TRUE(Run(TableId::Doklady, Overwrite, false));
    const auto converted = TableFiles("EVIDENCE");
    LeaveADeadRun(Overwrite);
    const fs::path backup = DeadBackup();
    const fs::path saved = HostFile("SAVED.DBT");
    fs::rename(backup / "EVIDENCE.DBT", saved);
    const auto before = AllFiles();

    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(Run(TableId::Uzivatele, Overwrite, false));
        EXPECT_EQ(AllFiles(), before);
        const auto lines = LogLines();
        ASSERT_EQ(lines.size(), 5u);
        const std::string reason = Cp("chybí uložený soubor ") + TargetWin("ZALOHA\\" + backup.filename().string() +
                                                                         "\\EVIDENCE.DBT");
        EXPECT_EQ(lines[2], Cp(" - tabulku EVIDENCE se nepodařilo vrátit do stavu před převodem: ") + reason);
        EXPECT_EQ(lines[4].rfind(Cp("Import přerušen ")), 0u);
        EXPECT_NE(lines[4].find(" - EVIDENCE: " + reason), std::string::npos);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(Cp("Do této agendy nelze převádět")), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(TargetWin("ZALOHA\\" + backup.filename().string() + "\\EVIDENCE.jnl")),
                  std::string::npos);
        messages.clear();
    }

    // The saved file back where the journal expects it: the table goes back whole.
    fs::rename(saved, backup / "EVIDENCE.DBT");
    EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
    EXPECT_EQ(TableFiles("EVIDENCE"), converted);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(Cp("Předchozí převod do této agendy nebyl dokončen.\nTabulka EVIDENCE byla vrácena "
                                   "do stavu před převodem.")),
              0u);
    EXPECT_FALSE(fs::exists(backup / "EVIDENCE.jnl"));
}

TEST_F(UnfinishedTablesTest, RunIntoAnAgendaThatAnotherRunHoldsTouchesNothing) {
    ASSERT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
    std::ofstream(HostFile("import.log"), std::ios::binary) << "the other run's log\r\n";
    const auto before = AllFiles();
    convert::AgendaLock other;
    ASSERT_TRUE(other.Enter(appDir + "DATA\\"));

    EXPECT_FALSE(Run(TableId::Uzivatele, Overwrite, false));
    EXPECT_EQ(AllFiles(), before);
    EXPECT_EQ(ReadHostFile("import.log"), "the other run's log\r\n");
    EXPECT_EQ(messages, std::vector<std::string>{Cp("Do agendy ") + appDir + Cp("DATA\\ již probíhá převod (z tohoto "
                                                 "nebo jiného počítače).\nTento převod nic nezměnil. Spusťte jej znovu, "
                                                 "až probíhající převod skončí.")});
    other.Leave();
    EXPECT_TRUE(LeftInBackupFolder().empty());
    EXPECT_TRUE(Run(TableId::Uzivatele, Overwrite, false));
}

} // namespace
