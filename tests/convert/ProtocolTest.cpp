// The transfer protocol of a run and its control totals old beside new, against
// figures made without the program: dbfread over the tables written, the Free
// Pascal reader over the old files. A value garbled on its way to the disk makes a
// total disagree; values too wide for their fields are listed and counted; the
// page is one a browser reads and prints.
#include <filesystem>
#include <fstream>
#include <set>

#include "ConvertFixture.h"
#include "RunCommand.h"
#include "convert/Run.h"
#include "legacy/layouts/Fuhrady.h"
#include "legacy/layouts/History.h"
#include "legacy/layouts/Headers.h"
#include "platform/FailureInjection.h"
#include "platform/Path.h"
#include "tests/common/DemoAgenda.h"
#include "tests/common/LogLines.h"
#include "tests/common/ProtocolCheck.h"

namespace fs = std::filesystem;

namespace {

using convert::TableId;
namespace faults = platform::faults;

std::set<TableId> EveryTable() {
    std::set<TableId> all;
    for (const auto& step : convert::RunOrder()) all.insert(step.id);
    return all;
}

// The fields each table counts: those filled from old numbers, and its dates.
const std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>> kCounted{
    {"ADRESY", {{"HODNODB", "HODNDOD", "SLEVAP", "DSPF", "TYPST"}, {"LASTO"}}},
    {"UZIVATEL", {{}, {}}},
    {"EVIDENCE", {{"CASTKA", "UHRA", "KURZ", "ZAPLA", "ZKOEF", "POCI", "TYPST"}, {"DATV", "DATS", "DATZ"}}},
    {"EVIDENCE_ARC", {{"CASTKA", "UHRA", "KURZ", "ZAPLA", "ZKOEF", "POCI", "TYPST"}, {"DATV", "DATS", "DATZ"}}},
    {"POHYBY", {{"NC", "MC", "PC", "DC", "KS", "DN"}, {"DATUM"}}},
    {"POHYBY_ARC", {{"NC", "MC", "PC", "DC", "KS", "DN"}, {"DATUM"}}},
    {"UHRADY", {{"KURZ", "PLATBA", "PLATBA_KC"}, {"DATUM"}}},
};

// The figures of the fields a table counts.
TableFigures Counted(TableFigures figures, const std::string& table) {
    const std::set<std::string>& numbers = kCounted.at(table).first;
    const std::set<std::string>& dates = kCounted.at(table).second;
    std::erase_if(figures.numbers, [&](const auto& item) { return !numbers.contains(item.first); });
    std::erase_if(figures.dates, [&](const auto& item) { return !dates.contains(item.first); });
    return figures;
}

// A table whose first `early` records hold a value too wide for its field in one
// of every `every`, and every record after that; its old side is counted in parts
// on several threads where there are processors for them.
struct FirstListed {
    TableId table;
    const char* oldFile;
    std::size_t recordSize;
    legacy::layouts::RealSlot slot;
    long double tooWide;
    int records;
    int early;
    int every;
};

class ProtocolTest : public ConvertFixture {
protected:
    // The values listed are still the first of the table, whichever part counted them.
    void ExpectFirstOfTheTableListed(const FirstListed& c);
    // Runs the tables as the window does and reads the protocol the log names.
    ProtocolShown RunAndShow(const convert::Job& job, const std::set<TableId>& tables, bool converted = true) {
        EXPECT_EQ(convert::Run(job, tables, appDir + "import.log", reporter), converted);
        page = ProtocolNamedIn(LogLines());
        EXPECT_TRUE(fs::exists(page)) << page;
        const ProtocolShown shown = ShowProtocol(page);
        for (const std::string& bad : shown.bad) ADD_FAILURE() << "page: " << bad;
        return shown;
    }
    ProtocolShown RunAndShow(const std::set<TableId>& tables, Way way, bool justData, bool converted = true) {
        return RunAndShow(MakeJob(way, justData), tables, converted);
    }
    static void ExpectAllAgree(const ProtocolShown& shown) {
        for (const auto& row : shown.totals) EXPECT_EQ(row[6], "ano") << row[0] << " " << row[1] << " " << row[2];
    }
    // Each table's side of the page as dbfread reads the table, its fields as listed.
    static void ExpectTablesAsDbfreadReadsThem(const ProtocolShown& shown, const fs::path& folder) {
        for (const auto& step : convert::RunOrder()) {
            const TableFigures page = PageFigures(shown, step.table, Side::Table);
            EXPECT_EQ(Counted(page, step.table), page) << step.table;
            EXPECT_EQ(page, Counted(DbfFigures(folder / (std::string(step.table) + ".DBF")), step.table)) << step.table;
        }
    }

    fs::path page;
};

// The old files the Pascal writer made, every table overwritten and then appended
// again: the totals agree old and new, the table's side is what dbfread finds in
// the table, the old side of the movements and addresses what the Pascal reader
// finds in their old files.
TEST_F(ProtocolTest, TotalsAgreeWithDbfreadAndWithTheOldFilesAsPascalReadsThem) {
    const ProtocolShown overwritten = RunAndShow(EveryTable(), Overwrite, false);
    ExpectAllAgree(overwritten);
    ExpectTablesAsDbfreadReadsThem(overwritten, Target(""));
    for (const auto& [kind, table, old] : {std::tuple{"HISTORY", "POHYBY", "HISTORY.DTA"},
                                           std::tuple{"HISTORY", "POHYBY_ARC", "HISTORY.arc"},
                                           std::tuple{"NADRESY", "ADRESY", "NADRESY.DTA"}})
        EXPECT_EQ(PageFigures(overwritten, table, Side::Old),
                  Counted(PascalFigures(OLD_FILES_READER, kind, Old(old), true), table))
            << table;
    EXPECT_EQ(overwritten.outcomes.size(), convert::TableCount);
    for (const auto& [table, outcome] : overwritten.outcomes) EXPECT_EQ(outcome, "převedena") << table;

    // The same old files once more, after the records already there: the totals of
    // the records the run added are the same again.
    const ProtocolShown appended = RunAndShow(EveryTable(), Append, false);
    ExpectAllAgree(appended);
    EXPECT_EQ(appended.totals, overwritten.totals);
    // Leaving deleted records out, the old side leaves them out too.
    const ProtocolShown justData = RunAndShow({TableId::Adresy}, Overwrite, true);
    ExpectAllAgree(justData);
    EXPECT_EQ(PageFigures(justData, "ADRESY", Side::Old),
              Counted(PascalFigures(OLD_FILES_READER, "NADRESY", Old("NADRESY.DTA"), false), "ADRESY"));
}

// The demo agenda and one of scale 30 that the generator makes, in both ways.
TEST_F(ProtocolTest, GeneratedAgendasAgreeOldAndNewInBothWays) {
    for (const std::vector<std::string>& scale :
         {std::vector<std::string>{}, std::vector<std::string>{"--scale", "30"}}) {
        SCOPED_TRACE(scale.empty() ? "demo" : "scale 30");
        testutil::TempFolder program;
        ASSERT_TRUE(MakeDemoAgenda(program.Host(), scale));
        convert::Job job;
        job.TargetDir = program.Win("DATA") + "\\";
        job.SourceDir = job.TargetDir;
        job.TemplateDir = program.Win("DEFAULT") + "\\";
        job.payMethods = convert::DefaultPayMethods();
        job.appendAgain = true;
        job.overwrite = true;
        const ProtocolShown overwritten = RunAndShow(job, EveryTable());
        ExpectAllAgree(overwritten);
        ExpectTablesAsDbfreadReadsThem(overwritten, program.Host("DATA"));
        job.overwrite = false;
        const ProtocolShown appended = RunAndShow(job, EveryTable());
        ExpectAllAgree(appended);
        EXPECT_EQ(appended.totals, overwritten.totals);
    }
}

// A value garbled on its way into the table (the write reported as done): the
// totals no longer agree, the table goes back, and the reason names the total.
TEST_F(ProtocolTest, GarbledStoredValueMakesATotalDisagreeAndTheTableGoBack) {
    // Three documents in the archive: written at the end in one run of records, whose
    // middle byte (the one the fault garbles) is the second of the second record's KURZ.
    const std::string documents = ReadHostFile("STARA/HEADERS.DTA");
    const std::size_t size = legacy::layouts::Headers::RecordSize;
    std::ofstream(Old("HEADERS.arc"), std::ios::binary) << documents.substr(3 * size, 3 * size);
    reporter.onProgress = [](std::int32_t done, std::int32_t total) {
        if (done == total)
            faults::Arm({.names = {"\\EVIDENCE_ARC.DBF"}, .after = 0, .fault = faults::WriteFault::ChangedByte});
    };
    const ProtocolShown shown = RunAndShow({TableId::DokladyArchiv}, Overwrite, false, false);
    EXPECT_EQ(faults::WritesFailed(), 1);
    faults::Disarm();
    reporter.onProgress = nullptr;

    EXPECT_FALSE(fs::exists(Target("EVIDENCE_ARC.DBF")));
    const std::string totals = Cp("kontrolní součty nesouhlasí: pole KURZ, hodnoty uložené celé: ve starém souboru 3 "
                                  "(součet 3.0000), v tabulce 2 (součet 2.0000); pole KURZ, hodnoty, které nejsou "
                                  "číslem: ve starém souboru 0, v tabulce 1");
    const auto lines = TableLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find(totals), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind(Cp(" - tabulka EVIDENCE_ARC byla vrácena do stavu před převodem: kontrola zapsaných dat "
                                "nesouhlasí: "), 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find(totals), std::string::npos) << lines[2];
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(totals), std::string::npos) << messages[0];
    // The protocol says so too: the table went back, its KURZ totals do not agree.
    EXPECT_EQ(shown.outcomes.at("EVIDENCE_ARC").rfind("nepřevedena, vrácena do stavu před převodem: ", 0), 0u);
    std::set<std::string> disagreeing;
    for (const auto& row : shown.totals)
        if (row[6] != "ano") disagreeing.insert(row[1] + "/" + row[2]);
    EXPECT_EQ(disagreeing, (std::set<std::string>{"KURZ/počet hodnot", "KURZ/součet", "KURZ/hodnoty, které nejsou číslem"}));
}

// Values too wide for their fields in a real run: the amount that no 6-byte real
// holds stored as '*', the amount in the home currency stored with a decimal fewer.
// Each is counted in its table's log line and listed in the protocol with its
// record, its field, the old value and what the table holds; the totals agree.
TEST_F(ProtocolTest, ValuesTooWideAreCountedInTheLogAndListedInTheProtocol) {
    // The first payment: 549 755 813 887.50 at the rate 3.25 is 1 786 706 395 134.375
    // in the home currency, 1 786 706 395 134.38 at two decimals: 16 characters.
    std::string payments = ReadHostFile("STARA/FUHRADY.DTA");
    auto* first = reinterpret_cast<std::uint8_t*>(payments.data());
    ASSERT_TRUE(legacy::layouts::Put(first, legacy::layouts::Fuhrady::PLATBA, 549755813887.5L));
    ASSERT_TRUE(legacy::layouts::Put(first, legacy::layouts::Fuhrady::KURZ, 3.25L));
    std::ofstream(Old("FUHRADY.DTA"), std::ios::binary) << payments;

    const ProtocolShown shown = RunAndShow({TableId::Doklady, TableId::Uhrady}, Overwrite, false);
    const std::string mended = Cp(" - hodnoty, které se nevešly do svých polí a uložily se jako * nebo s méně "
                                  "desetinnými místy: 1");
    const auto lines = TableLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), mended), 2);
    ExpectAllAgree(shown);
    EXPECT_EQ(shown.unfit, (std::vector<std::vector<std::string>>{
                               {"EVIDENCE", "3", "ZAPLA", "číslo mimo rozsah", "***************"},
                               {"UHRADY", "1", "PLATBA_KC", "1786706395134.38", "1786706395134.4"}}));
    // What they account for: the amount of the home currency 0.02 more in the table.
    bool explained = false;
    for (const auto& row : shown.totals)
        if (row[0] == "UHRADY" && row[1] == "PLATBA_KC" && row[2] == "součet") explained = row[5] == "0.02";
    EXPECT_TRUE(explained);
    EXPECT_EQ(PageFigures(shown, "UHRADY", Side::Table), Counted(DbfFigures(Target("UHRADY.DBF")), "UHRADY"));
}

// A field too narrow for most values: the first thousand are listed, all are counted.
TEST_F(ProtocolTest, ManyValuesTooWideListTheFirstThousandAndCountAll) {
    std::string payment = ReadHostFile("STARA/FUHRADY.DTA").substr(0, legacy::layouts::Fuhrady::RecordSize);
    auto* record = reinterpret_cast<std::uint8_t*>(payment.data());
    ASSERT_TRUE(legacy::layouts::Put(record, legacy::layouts::Fuhrady::PLATBA, 549755813887.5L));
    ASSERT_TRUE(legacy::layouts::Put(record, legacy::layouts::Fuhrady::KURZ, 3.25L));
    std::ofstream old(Old("FUHRADY.DTA"), std::ios::binary);
    for (int i = 0; i < 1500; ++i) old << payment;
    old.close();

    const ProtocolShown shown = RunAndShow({TableId::Uhrady}, Overwrite, false);
    ExpectAllAgree(shown);
    EXPECT_EQ(shown.unfit.size(), 1000u);
    EXPECT_EQ(shown.unfit.back()[1], "1000");
    std::ifstream in(page, std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("Uvedeno prvních 1000 z 1500."), std::string::npos);
    EXPECT_NE(html.find("Pole PLATBA_KC: hodnot, které se nevešly: 1500"), std::string::npos);
    EXPECT_EQ(TableLines()[3], Cp(" - hodnoty, které se nevešly do svých polí a uložily se jako * nebo s méně "
                                  "desetinnými místy: 1500"));
}

void ProtocolTest::ExpectFirstOfTheTableListed(const FirstListed& c) {
    const std::string first = ReadHostFile(std::string("STARA/") + c.oldFile).substr(0, c.recordSize);
    std::string fits = first;
    std::string wide = first;
    ASSERT_TRUE(legacy::layouts::Put(reinterpret_cast<std::uint8_t*>(fits.data()), c.slot, 12.5L));
    ASSERT_TRUE(legacy::layouts::Put(reinterpret_cast<std::uint8_t*>(wide.data()), c.slot, c.tooWide));
    std::ofstream old(Old(c.oldFile), std::ios::binary);
    int unfit = 0;
    for (int i = 0; i < c.records; ++i) {
        const bool tooWide = i >= c.early || i % c.every == 0;
        unfit += tooWide ? 1 : 0;
        old << (tooWide ? wide : fits);
    }
    old.close();

    const ProtocolShown shown = RunAndShow({c.table}, ConvertFixture::Overwrite, false);
    ExpectAllAgree(shown);
    ASSERT_EQ(shown.unfit.size(), 1000u);
    const int few = (c.early + c.every - 1) / c.every;
    EXPECT_EQ(shown.unfit[0][1], "1");
    EXPECT_EQ(shown.unfit[static_cast<std::size_t>(few - 1)][1], std::to_string((few - 1) * c.every + 1));
    EXPECT_EQ(shown.unfit[static_cast<std::size_t>(few)][1], std::to_string(c.early + 1));
    EXPECT_EQ(shown.unfit.back()[1], std::to_string(c.early + 1000 - few));
    std::ifstream in(page, std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("Uvedeno prvních 1000 z " + std::to_string(unfit) + "."), std::string::npos);
}

// Payments: the old side on threads of its own, in blocks of 4,096 records.
TEST_F(ProtocolTest, ValuesListedAreTheFirstOfTheTableWhicheverPartCountedThem) {
    ExpectFirstOfTheTableListed({TableId::Uhrady, "FUHRADY.DTA", legacy::layouts::Fuhrady::RecordSize,
                                 legacy::layouts::Fuhrady::PLATBA, 549755813887.5L, 12000, 4096, 100});
}

// Movements: the old side counted on the threads that make their images, batch by batch.
TEST_F(ProtocolTest, MovementsCountedOnTheImageThreadsListTheFirstOfTheTable) {
    ExpectFirstOfTheTableListed({TableId::Pohyby, "HISTORY.DTA", legacy::layouts::History::RecordSize,
                                 legacy::layouts::History::NC, 1.0e25L, 30000, 5000, 250});
}

// What comes from files and from the user stands on the page as text, escaped.
TEST_F(ProtocolTest, TextsFromFilesAreEscaped) {
    convert::Job job = MakeJob(Overwrite, false);
    job.agendaName = Cp("<script>alert('x')</script> & \"Tarvex\"");
    fs::create_directories(HostFile("A&B's <old>"));
    fs::copy_file(Old("USERS.DTA"), HostFile("A&B's <old>/USERS.DTA"));
    job.SourceDir = appDir + "A&B's <old>\\";
    const ProtocolShown shown = RunAndShow(job, {TableId::Uzivatele});
    EXPECT_EQ(shown.facts.at("Agenda"), "<script>alert('x')</script> & \"Tarvex\"");
    EXPECT_EQ(shown.facts.at("Složka starých souborů"), HostFile("A&B's <old>/"));
}

// A real browser opens the page and prints it on A4 (chromium, headless).
TEST_F(ProtocolTest, HeadlessChromiumPrintsThePage) {
    if (RunCommand({"chromium", "--version"}).exitCode != 0) GTEST_SKIP() << "chromium is not installed";
    RunAndShow(EveryTable(), Overwrite, false);
    const std::string pdf = HostFile("PROTOKOL.pdf");
    const CommandResult printed = RunCommand({"chromium", "--headless", "--no-sandbox", "--disable-gpu",
                                              "--no-pdf-header-footer", "--print-to-pdf=" + pdf,
                                              "file://" + page.string()});
    ASSERT_EQ(printed.exitCode, 0) << printed.output;
    const std::string bytes = ReadHostFile("PROTOKOL.pdf");
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    // A4 is 210 by 297 mm: 595 by 842 points.
    EXPECT_NE(bytes.find("/MediaBox [0 0 594.9"), std::string::npos);
}

} // namespace
