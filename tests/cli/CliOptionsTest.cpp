// The command line read into options: what is accepted and what each wrong usage
// says.
#include <gtest/gtest.h>

#include "cli/CliOptions.h"
#include "platform/Encoding.h"

namespace {

using convert::TableId;

// Turns the UTF-8 literals of a test into the Windows-1250 arguments that cli::ParseCommandLine
// takes, without a program name in front. The tests then look at the two parts of the result: an
// empty error means that the line was accepted, and the options hold what was read. Errors come
// back in Windows-1250 too, so those with Czech text are converted to UTF-8 before they are
// compared. Lines that are long lists of similar cases stand in local tables, and a loop parses
// each on its own, so no case depends on an earlier one.
std::vector<std::string> Args(std::initializer_list<const char*> utf8) {
    std::vector<std::string> args;
    for (const char* a : utf8) args.push_back(platform::Cp1250FromUtf8(a));
    return args;
}

TEST(CliOptionsTest, ReadsEveryOptionInBothForms) {
    // The two forms are mixed in one line: --target and --templates take the next argument as
    // their value, --source and --log have it after the equals sign. The value of --source keeps
    // its leading slash and its space.
    const auto parsed = cli::ParseCommandLine(Args({"--target", "Z:\\ucto\\", "--source=/stara data", "--templates",
                                                    "D:\\šablony", "--log=x.log", "--append", "--keep-deleted",
                                                    "uhrady", "adresy", "uhrady"}));
    ASSERT_EQ(parsed.error, "");
    const cli::CliOptions& o = parsed.options;
    EXPECT_EQ(o.target, "Z:\\ucto\\");
    EXPECT_EQ(o.source, "/stara data");
    EXPECT_EQ(o.templates, platform::Cp1250FromUtf8("D:\\šablony"));
    EXPECT_EQ(o.log, "x.log");
    EXPECT_TRUE(o.append);
    // A way of transfer that was not given stays false; it is not derived from the other one.
    EXPECT_FALSE(o.overwrite);
    EXPECT_TRUE(o.keepDeleted);
    // The agenda stays unset because --target names the place instead; giving both is an error.
    EXPECT_FALSE(o.agenda);
    // The tables are a set, so uhrady named twice counts once and the order on the command line is
    // lost.
    EXPECT_EQ(o.tables, (std::set<TableId>{TableId::Uhrady, TableId::Adresy}));
}

TEST(CliOptionsTest, TablesGoByShortAndOwnNamesInAnyLetterCase) {
    const struct {
        std::vector<const char*> names;
        TableId table;
    } cases[] = {
        {{"adresy", "ADRESY", "Adresy", "aDrEsY"}, TableId::Adresy},
        {{"uzivatele", "UZIVATELE", "UZIVATEL", "uzivatel"}, TableId::Uzivatele},
        {{"doklady", "Doklady", "EVIDENCE", "evidence"}, TableId::Doklady},
        {{"doklady-archiv", "DOKLADY-ARCHIV", "EVIDENCE_ARC", "Evidence_Arc"}, TableId::DokladyArchiv},
        {{"pohyby", "POHYBY", "Pohyby"}, TableId::Pohyby},
        {{"pohyby-archiv", "Pohyby-Archiv", "POHYBY_ARC", "pohyby_arc"}, TableId::PohybyArchiv},
        {{"uhrady", "UHRADY", "Uhrady"}, TableId::Uhrady},
    };
    for (const auto& c : cases)
        for (const char* name : c.names) {
            // The rest of the line is complete and valid, so an error here can come from nothing
            // but the name.
            const auto parsed = cli::ParseCommandLine(Args({"--agenda", "1", "--overwrite", name}));
            EXPECT_EQ(parsed.error, "") << name;
            // Compared with a set of one, so a name that also brought in a second table would
            // fail.
            EXPECT_EQ(parsed.options.tables, std::set<TableId>{c.table}) << name;
        }
    for (const char* all : {"all", "ALL", "All"})
        EXPECT_EQ(cli::ParseCommandLine(Args({"--agenda", "1", "--overwrite", all})).options.tables.size(),
                  convert::TableCount)
            << all;
}

// In these cases a suggested name is one character away from what was typed, with letter case
// ignored. Thus uzivatelé gets two: é replaced by e gives uzivatele, é left out gives UZIVATEL.
// But adresa gets adresy just once, although ADRESY is as near, because the two differ in case
// alone.
TEST(CliOptionsTest, UnknownTableNameGetsTheNearestNames) {
    const struct {
        const char* name;
        // The text carries its own leading semicolon, so an empty one drops the whole clause and
        // the message goes straight on to the possible names.
        const char* nearest;  // empty: no name is near
    } cases[] = {
        {"adresa", "; nejbližší známá jména: adresy"},
        {"POHYB", "; nejbližší známá jména: pohyby"},
        {"pohyby_archiv", "; nejbližší známá jména: pohyby-archiv"},
        {"EVIDENCE-ARC", "; nejbližší známá jména: EVIDENCE_ARC"},
        {"uzivatelé", "; nejbližší známá jména: uzivatele, UZIVATEL"},
        {"doklad", "; nejbližší známá jména: doklady"},
        {"pohyby-arc", "; nejbližší známá jména: POHYBY_ARC"},
        {"nic", ""},
        {"faktury", ""},
    };
    for (const auto& c : cases) {
        const auto parsed = cli::ParseCommandLine(Args({"--agenda", "1", "--overwrite", c.name}));
        // The name is quoted as it was typed, in its own letter case, and the full list of names
        // follows whether or not something was near.
        EXPECT_EQ(platform::Utf8FromCp1250(parsed.error), std::string("neznámá tabulka ") + c.name + c.nearest +
                                                             "; možné jsou adresy uzivatele doklady doklady-archiv "
                                                             "pohyby pohyby-archiv uhrady, vlastní jména tabulek "
                                                             "ADRESY UZIVATEL EVIDENCE EVIDENCE_ARC POHYBY POHYBY_ARC "
                                                             "UHRADY (velkými i malými písmeny) nebo all");
    }
}

TEST(CliOptionsTest, AllNamesEveryTable) {
    // Naming a table beside all is accepted and adds nothing: pohyby is already among them, so the
    // size remains TableCount.
    const auto parsed = cli::ParseCommandLine(Args({"--agenda", "2", "--overwrite", "pohyby", "all"}));
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.tables.size(), convert::TableCount);
    // The agenda is kept as the text that was given, not as a number.
    EXPECT_EQ(parsed.options.agenda, "2");
}

TEST(CliOptionsTest, HelpAndVersionNeedNothingElse) {
    // Without these options the same line would be refused for its missing agenda, way of transfer
    // and tables.
    EXPECT_TRUE(cli::ParseCommandLine(Args({"--help"})).options.help);
    EXPECT_TRUE(cli::ParseCommandLine(Args({"-h"})).options.help);
    EXPECT_TRUE(cli::ParseCommandLine(Args({"--version"})).options.version);
    EXPECT_EQ(cli::ParseCommandLine(Args({"--help"})).error, "");
}

// Adding again and resuming, each in its Czech and its English form; a resumed
// run needs neither a way nor tables.
TEST(CliOptionsTest, AgainAndResumeInBothForms) {
    for (const char* again : {"--znovu", "--again"}) {
        const auto parsed = cli::ParseCommandLine(Args({"--agenda", "1", "--append", again, "uhrady"}));
        EXPECT_EQ(parsed.error, "") << again;
        EXPECT_TRUE(parsed.options.again) << again;
        // Adding again must not switch resuming on, as the two are separate options that may also
        // be given together.
        EXPECT_FALSE(parsed.options.resume) << again;
    }
    for (const char* resume : {"--pokracovat", "--resume"}) {
        // With resuming, --znovu and --log are still allowed; the way of transfer, the tables,
        // --keep-deleted and --source are refused, as the wrong usages below show.
        const auto parsed = cli::ParseCommandLine(Args({"--agenda", "1", resume, "--znovu", "--log", "x.log"}));
        EXPECT_EQ(parsed.error, "") << resume;
        EXPECT_TRUE(parsed.options.resume) << resume;
        EXPECT_TRUE(parsed.options.again) << resume;
        // The set stays empty instead of being filled with every table, so the code that resumes
        // has to get the tables from the run it finishes.
        EXPECT_TRUE(parsed.options.tables.empty());
    }
}

// One message serves every choice that a resumed run takes over, so the cases below share it
// whether the extra argument is a way, a table, --keep-deleted or --source.
const char* const kResumeTakesChoices =
    "--pokracovat přebírá způsob převodu, vymazané záznamy, složku starých souborů i tabulky z převodu, který "
    "dokončuje; nezadávejte je";

// The cases also fix which complaint comes first when several would fit. With --overwrite=yes no
// way of transfer has been read either, yet the unknown option is what gets reported, with its
// value, since a switch takes none. A lone --pokracovat complains of the missing agenda and not of
// missing tables.
TEST(CliOptionsTest, WrongUsageSaysWhatIsWrong) {
    const struct {
        // An initializer_list does not own its elements. Here each is braced in place inside the
        // array, so its elements live as long as cases; one copied in from a temporary list would
        // be left dangling.
        std::initializer_list<const char*> args;
        const char* error;
    } cases[] = {
        {{"--agenda", "1", "--overwrite", "--bogus", "all"}, "neznámá volba --bogus"},
        {{"--agenda", "1", "--overwrite", "adresa"},
         "neznámá tabulka adresa; nejbližší známá jména: adresy; možné jsou adresy uzivatele doklady doklady-archiv pohyby pohyby-archiv uhrady, vlastní jména tabulek "
         "ADRESY UZIVATEL EVIDENCE EVIDENCE_ARC POHYBY POHYBY_ARC UHRADY (velkými i malými písmeny) nebo all"},
        {{"--agenda", "1", "--overwrite", "--append", "all"}, "--overwrite a --append se vylučují; zvolte jedno z nich"},
        {{"--agenda", "1", "all"}, "zvolte způsob převodu: --overwrite nebo --append"},
        {{"--overwrite", "all"}, "chybí agenda: zadejte --agenda N nebo --target SLOŽKA"},
        {{"--agenda", "1", "--target", "x", "--overwrite", "all"},
         "--agenda a --target se vylučují; zadejte jedno z nich"},
        {{"--agenda", "1", "--overwrite"},
         "chybí tabulky: vyjmenujte je (adresy uzivatele doklady doklady-archiv pohyby pohyby-archiv uhrady) nebo "
         "zadejte all"},
        {{"--agenda", "1", "--overwrite", "all", "--log"}, "--log potřebuje hodnotu"},
        {{"--agenda", "1", "--agenda", "2", "--overwrite", "all"}, "--agenda je zadána dvakrát; zadejte ji jen jednou"},
        {{"--agenda", "1", "--overwrite=yes", "all"}, "neznámá volba --overwrite=yes"},
        {{"--agenda", "1", "--pokracovat", "--append"}, kResumeTakesChoices},
        {{"--agenda", "1", "--resume", "uhrady"}, kResumeTakesChoices},
        {{"--agenda", "1", "--pokracovat", "--keep-deleted"}, kResumeTakesChoices},
        {{"--agenda", "1", "--pokracovat", "--source", "x"}, kResumeTakesChoices},
        {{"--pokracovat"}, "chybí agenda: zadejte --agenda N nebo --target SLOŽKA"},
        {{"--agenda", "1", "--znovu=ano", "--append", "all"}, "neznámá volba --znovu=ano"},
    };
    // The checks do not stop the loop, so one run shows each message that differs.
    for (const auto& c : cases) {
        const auto parsed = cli::ParseCommandLine(Args(c.args));
        EXPECT_EQ(platform::Utf8FromCp1250(parsed.error), c.error);
    }
}

TEST(CliOptionsTest, TablesAfterDoubleDashMayLookLikeOptions) {
    // After the double dash --append is read as a table name, so it does not clash with
    // --overwrite; it fails as an unknown table instead, and with no known name near it the
    // message has no suggestion.
    const auto parsed = cli::ParseCommandLine(Args({"--agenda", "1", "--overwrite", "--", "--append"}));
    EXPECT_EQ(platform::Utf8FromCp1250(parsed.error),
              "neznámá tabulka --append; možné jsou adresy uzivatele doklady doklady-archiv pohyby pohyby-archiv uhrady, vlastní jména tabulek "
              "ADRESY UZIVATEL EVIDENCE EVIDENCE_ARC POHYBY POHYBY_ARC UHRADY (velkými i malými písmeny) nebo all");
}

} // namespace
