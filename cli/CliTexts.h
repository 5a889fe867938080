/*
 * Keeps the console's Czech wording in one place: the usage text, whole messages, and pieces of
 * messages that take a name or number. A piece carries its own joining blank, colon or semicolon
 * at the end where the value goes, so pieces are put together without separators. Being inline
 * constants, they can be included from several sources and still be one object each.
 */
#pragma once
// The command line's own texts, UTF-8 as the console shows them.
namespace cli::texts {

// One string joined from adjacent literals, so each line needs its own \n and each backslash in a
// path is doubled. The columns are aligned by characters shown: an accented letter takes two bytes
// in UTF-8 but one place on the screen. The table names are typed by hand here and in KnownTables
// and NoTables, while TableNames.cpp takes them from convert::RunOrder(); a table added or moved
// there has to be changed here too.
inline constexpr const char* Usage =
    "Použití: konverze-cli (--agenda N | --target SLOŽKA) (--overwrite | --append) [volby] TABULKY...\n"
    "         konverze-cli (--agenda N | --target SLOŽKA) --pokracovat [--znovu] [--zkouska] [--log SOUBOR]\n"
    "                      [--protokol SOUBOR]\n"
    "\n"
    "Převede data ze staré verze programu do tabulek nové verze, stejně jako okno programu.\n"
    "\n"
    "Agenda:\n"
    "  --agenda N          agenda s číslem N ze souboru zavody.ini vedle programu\n"
    "  --target SLOŽKA     složka nových tabulek (místo --agenda)\n"
    "  --source SLOŽKA     složka starých souborů (výchozí: složka agendy)\n"
    "  --templates SLOŽKA  složka prázdných šablon (výchozí: DEFAULT vedle programu)\n"
    "Způsob převodu (právě jedno):\n"
    "  --overwrite         přepsat existující záznamy\n"
    "  --append            přidat ke stávajícím záznamům\n"
    "Další volby:\n"
    "  --keep-deleted      importovat i vymazané záznamy (výchozí: vynechat)\n"
    "  --log SOUBOR        protokol běhu (výchozí: import.log vedle programu)\n"
    "  --protokol, --protocol SOUBOR  kopie předávacího protokolu; ten se zapíše vždy\n"
    "                      do ZALOHA\\<datum-čas>\\PROTOKOL.html v agendě\n"
    "  --zkouska, --dry-run  jen vypsat, co by převod udělal; nic se nezapíše ani nezmění\n"
    "  --znovu, --again    přidat i záznamy, které podle historie agendy (ZALOHA\\PREVODY.txt)\n"
    "                      už v tabulce jsou; bez ní zůstane taková tabulka beze změny\n"
    "  --pokracovat, --resume  dokončit poslední převod agendy, který nepřevedl všechny své\n"
    "                      tabulky: převede zbývající se stejným způsobem převodu, volbou\n"
    "                      vymazaných záznamů a složkou starých souborů (bez dalších voleb\n"
    "                      převodu a bez tabulek)\n"
    "  --help, --version\n"
    "Tabulky (převádějí se vždy v tomto pořadí), krátkým nebo vlastním jménem, velkými\n"
    "i malými písmeny:\n"
    "  adresy          ADRESY        adresář firem\n"
    "  uzivatele       UZIVATEL      uživatelé\n"
    "  doklady         EVIDENCE      vystavené doklady\n"
    "  doklady-archiv  EVIDENCE_ARC  archiv dokladů\n"
    "  pohyby          POHYBY        historie pohybů\n"
    "  pohyby-archiv   POHYBY_ARC    archiv pohybů\n"
    "  uhrady          UHRADY        úhrady dokladů\n"
    "  all             všechny\n"
    "Složky lze psát ve tvaru systému (/srv/ucto/data) i Windows (Z:\\srv\\ucto\\data).\n"
    "\n"
    "Příklady:\n"
    "  konverze-cli --agenda 1 --overwrite all\n"
    "  konverze-cli --agenda 1 --pokracovat\n"
    "\n"
    "Návratový kód: 0 vše převedeno, 1 některá tabulka nepřevedena nebo hlášení, 2 chybné zadání.\n";

inline constexpr const char* Program = "konverze-cli: ";
inline constexpr const char* SeeHelp = " (nápověda: konverze-cli --help)";
inline constexpr const char* UnknownOption = "neznámá volba ";
inline constexpr const char* NeedsValue = " potřebuje hodnotu";
inline constexpr const char* UnknownTable = "neznámá tabulka ";
// Continues UnknownTable after the mistyped name, as KnownTables also can: both begin with a
// semicolon. NearestTableNames() may return nothing, and then this piece would have no names to
// introduce.
inline constexpr const char* NearestTables = "; nejbližší známá jména: ";
inline constexpr const char* KnownTables =
    "; možné jsou adresy uzivatele doklady doklady-archiv pohyby pohyby-archiv uhrady, vlastní jména tabulek "
    "ADRESY UZIVATEL EVIDENCE EVIDENCE_ARC POHYBY POHYBY_ARC UHRADY (velkými i malými písmeny) nebo all";
inline constexpr const char* NoTables =
    "chybí tabulky: vyjmenujte je (adresy uzivatele doklady doklady-archiv pohyby pohyby-archiv uhrady) nebo "
    "zadejte all";
inline constexpr const char* NoWay = "zvolte způsob převodu: --overwrite nebo --append";
inline constexpr const char* BothWays = "--overwrite a --append se vylučují; zvolte jedno z nich";
inline constexpr const char* NoAgenda = "chybí agenda: zadejte --agenda N nebo --target SLOŽKA";
inline constexpr const char* BothAgendas = "--agenda a --target se vylučují; zadejte jedno z nich";
// Follows the option's name, hence the blank in front.
inline constexpr const char* Twice = " je zadána dvakrát; zadejte ji jen jednou";
inline constexpr const char* NoFolder = "složka neexistuje: ";
// The name put after it must be the converted one, with its question marks, because the text
// explains what they stand for.
inline constexpr const char* NotRepresentable =
    "název obsahuje znaky, které program nemůže zapsat v kódování Windows-1250 (zde místo nich stojí ?): ";
inline constexpr const char* NoAgendaList = "seznam agend neexistuje: ";
inline constexpr const char* UnreadableAgendaList = "seznam agend nelze přečíst: ";
// With NotInList and Listed it makes one sentence: the number comes after this piece, the list's
// name after the second and the agendas found after the third.
inline constexpr const char* AgendaNotListed = "agenda ";
inline constexpr const char* NotInList = " není v seznamu ";
inline constexpr const char* Listed = "; jsou v něm: ";
inline constexpr const char* Stopped = "převod přerušen";
// Names the same choices as the --pokracovat paragraph of Usage; the two have to say the same.
inline constexpr const char* ResumeTakesChoices =
    "--pokracovat přebírá způsob převodu, vymazané záznamy, složku starých souborů i tabulky z převodu, který "
    "dokončuje; nezadávejte je";
// A further sentence, set after one that has already ended, hence the blank in front.
inline constexpr const char* LeftAsTheyAre = " Tabulky zůstaly beze změny; znovu je přidá volba --znovu (--again).";

} // namespace cli::texts
