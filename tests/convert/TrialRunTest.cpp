// The trial run: it changes no byte anywhere, reports each table as the run that
// follows then converts it (the records written, the account of the old file), the
// refusals a run would meet, and the numbers that would not fit their fields.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "ConvertFixture.h"
#include "convert/AgendaLock.h"
#include "convert/ConvertTexts.h"
#include "convert/Run.h"
#include "convert/TrialRun.h"
#include "platform/FailureInjection.h"
#include "platform/Path.h"

namespace fs = std::filesystem;

namespace {

using convert::TableId;

// The lines of a trial, kept in memory: a trial writes no log.
class LinesReporter : public convert::Reporter {
public:
    void ShowState(const std::string& line) override { lines.push_back(line); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void Beep() override {}
    std::vector<std::string> lines;
    std::vector<std::string> messages;
};

const std::set<TableId> kAll{TableId::Adresy,        TableId::Uzivatele, TableId::Doklady, TableId::DokladyArchiv,
                             TableId::Pohyby,        TableId::PohybyArchiv, TableId::Uhrady};

// What a report says of one table: its under-way line, the records written (or to
// be written) and the account line.
struct TableFacts {
    std::string underWay;
    int written = -1;
    std::string account;
    bool operator==(const TableFacts&) const = default;
};
void PrintTo(const TableFacts& f, std::ostream* out) { *out << f.underWay << " " << f.written << " " << f.account; }

std::vector<TableFacts> Facts(const std::vector<std::string>& lines) {
    const std::regex written(Cp("^ - (?:provedeno pro|zapsalo by se) (\\d+) záznamů$"));
    std::vector<TableFacts> facts;
    for (const std::string& line : lines) {
        std::smatch m;
        if (line.rfind(Cp("Probíhá import "), 0) == 0) {
            facts.push_back({line, -1, ""});
        } else if (facts.empty()) {
            continue;
        } else if (std::regex_match(line, m, written)) {
            facts.back().written = std::stoi(m[1]);
        } else if (line == Cp(" - nebyl nalezen žádný záznam pro akci")) {
            facts.back().written = 0;
        } else if (line.rfind(Cp(" - ve starém souboru "), 0) == 0) {
            facts.back().account = line;
        }
    }
    return facts;
}

class TrialRunTest : public ConvertFixture {
protected:
    // Every file under the agenda's folder, by its path, with its bytes.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(HostFile(""))) {
            const std::string path = fs::relative(entry.path(), HostFile("")).generic_string();
            files[path] = entry.is_regular_file() ? ReadHostFile(path) : "folder";
        }
        return files;
    }

    // A trial of the tables, checked to change nothing; its lines.
    std::vector<std::string> Trial(const std::set<TableId>& tables, Way way, bool justData, bool expected) {
        const auto before = Snapshot();
        LinesReporter trial;
        EXPECT_EQ(convert::TrialRun(MakeJob(way, justData), tables, trial), expected);
        EXPECT_EQ(Snapshot(), before);
        return trial.lines;
    }

    std::vector<std::string> RealRun(const std::set<TableId>& tables, Way way, bool justData) {
        convert::Run(MakeJob(way, justData), tables, appDir + "import.log", reporter);
        return LogLines();
    }
};

TEST_F(TrialRunTest, ChangesNothingAndReportsWhatTheRunThenDoes) {
    struct Step {
        Way way;
        bool justData;
        const char* tableLine;  // what becomes of every table before its records
    };
    const Step steps[] = {
        {Overwrite, false, " - tabulka by se vytvořila ze vzoru"},
        {Append, true, " - záznamy by se přidaly za "},
        {Overwrite, true, " - tabulka by se vyprázdnila"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tableLine);
        const auto trial = Trial(kAll, step.way, step.justData, true);
        EXPECT_EQ(trial.front(), Cp("Zkouška převodu - nic se nemění"));
        EXPECT_EQ(trial.back(), Cp("Zkouška ukončena - převedly by se všechny vybrané tabulky"));
        EXPECT_EQ(std::count_if(trial.begin(), trial.end(),
                                [&](const std::string& line) { return line.rfind(Cp(step.tableLine), 0) == 0; }),
                  7);
        const auto facts = Facts(trial);
        ASSERT_EQ(facts.size(), 7u);
        EXPECT_EQ(facts, Facts(RealRun(kAll, step.way, step.justData)));
    }
    // The append line counts the records the table holds.
    const auto trial = Trial({TableId::Uzivatele}, Append, false, true);
    EXPECT_NE(std::find(trial.begin(), trial.end(), Cp(" - záznamy by se přidaly za 2 záznamů tabulky")), trial.end());
}

TEST_F(TrialRunTest, ReportsTheRefusalsARunWouldMeet) {
    struct Refusal {
        const char* name;
        TableId table;
        std::function<void()> prepare;
        std::string line;  // Windows-1250
        bool runSaysSo;  // the run logs the same line (otherwise it fails on the table)
        const char* reason = nullptr;  // the reason line after it, when there is one
    };
    const Refusal refusals[] = {
        {"missing old file", TableId::Uzivatele, [this] { fs::remove(Old("USERS.DTA")); },
         Cp(" - soubor USERS.DTA nebyl nalezen, tabulka zůstala beze změny"), true},
        {"damaged header", TableId::Uzivatele,
         [this] { std::ofstream(Target("UZIVATEL.DBF"), std::ios::binary) << "not a table"; },
         Cp(" - tabulku UZIVATEL.DBF nelze otevřít, zůstala beze změny"), true,
         " - důvod: čtení záhlaví tabulky UZIVATEL.DBF: soubor končí dříve, než by měl"},
        {"missing fields", TableId::Uzivatele,
         [this] { fs::copy_file(HostFile("DEFAULT/UHRADY.DBF"), Target("UZIVATEL.DBF")); },
         Cp(" - tabulka UZIVATEL.DBF nemá pole USERID, ADR1, ADR2, ADR3, PASSWD, TEL, FAX, CU, RIGHTS"), true},
        {"memo file missing", TableId::Adresy,
         [this] { fs::copy_file(HostFile("DEFAULT/ADRESY.DBF"), Target("ADRESY.DBF")); },
         Cp(" - tabulku ADRESY.DBF by nešlo zapsat, chybí její soubor ADRESY.DBT"), false},
        // Refused until the row ends; the run's backup meets it first.
        {"memo file that cannot be read", TableId::Adresy,
         [this] {
             for (const char* file : {"ADRESY.DBF", "ADRESY.DBT"}) fs::copy_file(HostFile("DEFAULT/") + file, Target(file));
             platform::faults::RefuseAccessTo("\\DATA\\ADRESY.DBT", true);
         },
         Cp(" - tabulku ADRESY.DBF by nešlo zapsat: otevření souboru ADRESY.dbt: ") + platform::faults::AccessFaultText(),
         false},
        // Read, but not written: the run would open the table for reading only.
        {"memo file that may only be read", TableId::Adresy,
         [this] {
             for (const char* file : {"ADRESY.DBF", "ADRESY.DBT"}) fs::copy_file(HostFile("DEFAULT/") + file, Target(file));
             platform::faults::RefuseAccessTo("\\DATA\\ADRESY.DBT");
         },
         Cp(" - tabulku ADRESY.DBF by nešlo zapsat: otevření pro zápis ADRESY.DBT: ") +
             platform::faults::AccessFaultText(),
         false},
    };
    const std::string users = ReadHostFile("STARA/USERS.DTA");
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        for (const char* file : {"UZIVATEL.DBF", "ADRESY.DBF", "ADRESY.DBT"}) fs::remove(Target(file));
        std::ofstream(Old("USERS.DTA"), std::ios::binary) << users;
        r.prepare();
        const auto trial = Trial({r.table}, Append, false, false);
        ASSERT_EQ(trial.size(), r.reason ? 7u : 6u);
        EXPECT_EQ(trial[3], r.line);
        if (r.reason) {
            EXPECT_EQ(trial[4], Cp(r.reason));
        }
        EXPECT_EQ(trial.back(), Cp("Zkouška ukončena - nepřevedené tabulky: 1"));
        messages.clear();
        const auto run = RealRun({r.table}, Append, false);
        platform::faults::RefuseAccessTo({});
        const auto said = std::find(run.begin(), run.end(), r.line);
        EXPECT_EQ(said != run.end(), r.runSaysSo);
        if (r.reason && said != run.end()) {
            EXPECT_EQ(*(said + 1), Cp(r.reason));
        }
        EXPECT_EQ(run.back().rfind(Cp(r.runSaysSo ? "Import neúplný " : "Import přerušen "), 0), 0u) << run.back();
    }
}

// What would keep the real run from its first table is said before the tables,
// and no table counts as one that would convert.
TEST_F(TrialRunTest, FindsWhatWouldKeepTheRunFromItsFirstTable) {
    const std::string ends = Cp("; převod by nezačal");
    const struct {
        const char* name;
        bool otherRun;  // another run holds the agenda's lock
        std::function<void(convert::Job&)> prepare;
        std::string line;
    } cases[] = {
        {"another run", true, [](convert::Job&) {},
         Cp(" - do agendy ") + appDir + "DATA\\" +
             Cp(" právě probíhá jiný převod (z tohoto nebo jiného počítače); převod by nezačal")},
        {"agenda folder that cannot be written", false, [](convert::Job&) { platform::faults::RefuseAccessTo("\\DATA"); },
         Cp(" - do složky ") + appDir + "DATA" + Cp(" nelze zapisovat: ") + platform::faults::AccessFaultText() + ends},
        {"templates' folder", false, [this](convert::Job& job) { job.TargetDir = appDir + "default\\"; },
         Cp(" - převod by nezačal: Složka agendy ") + platform::ShownPath(appDir + "default\\") +
             Cp(" je složkou šablon: převod by do šablon zapsal data agendy a každá další agenda by z nich začínala. "
                "Zvolte jinou složku agendy nebo jinou složku šablon. Převod nezačal, žádná tabulka se nezměnila.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        convert::AgendaLock other;
        if (c.otherRun) {
            ASSERT_TRUE(other.Enter(appDir + "DATA\\"));
        }
        convert::Job job = MakeJob(Overwrite, false);
        c.prepare(job);
        const auto before = Snapshot();
        LinesReporter trial;
        EXPECT_FALSE(convert::TrialRun(job, {TableId::Uzivatele}, trial));
        platform::faults::RefuseAccessTo({});
        EXPECT_EQ(Snapshot(), before);
        ASSERT_GE(trial.lines.size(), 3u);
        EXPECT_EQ(trial.lines[2], c.line);
        EXPECT_EQ(trial.lines.back(), Cp("Zkouška ukončena - nepřevedené tabulky: 1"));
    }
}

// Resuming, the tables are those the interrupted run left: a run that would not
// start converts none of them either.
TEST_F(TrialRunTest, ResumeThatWouldNotStartConvertsNoneOfTheTablesLeft) {
    platform::faults::FailWritesTo("\\DATA\\UZIVATEL.DBF");
    RealRun({TableId::Adresy, TableId::Uzivatele}, Overwrite, false);
    platform::faults::Disarm();
    convert::AgendaLock other;
    ASSERT_TRUE(other.Enter(appDir + "DATA\\"));
    convert::Job job = MakeJob(Append, false);
    job.resume = true;
    const auto before = Snapshot();
    LinesReporter trial;
    EXPECT_FALSE(convert::TrialRun(job, {}, trial));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(trial.lines.back(), Cp("Zkouška ukončena - nepřevedené tabulky: 1")) << ::testing::PrintToString(trial.lines);
}

// A field's bytes in every record of a data file, read straight from its layout:
// the header's count and lengths, the descriptors' lengths in order.
std::vector<std::string> FieldValues(const std::string& image, const std::string& field) {
    auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(static_cast<unsigned char>(image[at]) |
                                                                      static_cast<unsigned char>(image[at + 1]) << 8); };
    const std::size_t count = u16(4) | u16(6) << 16;
    const std::size_t headerLength = u16(8);
    const std::size_t recordLength = u16(10);
    std::size_t position = 1;
    std::size_t length = 0;
    for (std::size_t d = 32; d + 32 <= headerLength && image[d] != '\r'; d += 32) {
        length = static_cast<unsigned char>(image[d + 16]);
        if (image.compare(d, field.size() + 1, std::string(field.c_str(), field.size() + 1)) == 0) break;
        position += length;
    }
    std::vector<std::string> values;
    for (std::size_t r = 0; r < count; ++r) values.push_back(image.substr(headerLength + r * recordLength + position, length));
    return values;
}

TEST_F(TrialRunTest, CountsTheNumbersThatWouldBeStoredMended) {
    // PLATBA (N 15 2) narrowed to 4 bytes in the template: larger amounts keep fewer
    // decimals, or become '*'.
    std::string image = ReadHostFile("DEFAULT/UHRADY.DBF");
    const std::size_t at = image.find(std::string("PLATBA\0", 7));
    ASSERT_NE(at, std::string::npos);
    image[at + 16] = 4;
    std::ofstream(HostFile("DEFAULT/UHRADY.DBF"), std::ios::binary) << image;
    const auto trial = Trial({TableId::Uhrady}, Overwrite, false, true);
    RealRun({TableId::Uhrady}, Overwrite, false);
    int mended = 0;
    for (const std::string& value : FieldValues(ReadHostFile("DATA/UHRADY.DBF"), "PLATBA")) {
        const std::size_t point = value.find('.');
        if (point == std::string::npos || value.size() - point - 1 < 2) ++mended;
    }
    ASSERT_GT(mended, 0);
    EXPECT_NE(std::find(trial.begin(), trial.end(),
                        Cp(" - ") + std::to_string(mended) +
                            Cp(" hodnot by se nevešlo do svých polí a uložilo by se jako * nebo s méně desetinnými místy")),
              trial.end())
        << ::testing::PrintToString(trial);
}

} // namespace
