/*
 * Holds the conversion's Czech wording in one table and turns counts into text for it. The wording
 * is written here as UTF-8 and passes through Cp into Windows-1250 while Texts fills its table on
 * the first call; later calls get that same read-only object, so the conversion work is done once.
 * Many entries are pieces of a sentence that callers join with names, paths, reasons and counts,
 * so the spaces, brackets and line breaks at their edges belong to the wording. CountLine shows
 * the pattern: it takes its pieces from Texts and its digits from Decimal, and digits have the
 * same bytes in both encodings.
 */
#include "convert/ConvertTexts.h"

#include <array>
#include <charconv>

#include "platform/Encoding.h"
#include "support/Texts.h"

namespace convert {
namespace {

// The argument has to be UTF-8, so this source must be saved and compiled with its literals in
// that encoding; otherwise the accented letters would be converted from the wrong bytes. The
// length changes on the way: "Převod" is 7 bytes in UTF-8, where ř takes two, and 6 in
// Windows-1250, where each letter takes one. A result must not go through Cp a second time,
// because its bytes are no longer UTF-8.
std::string Cp(const char* utf8) { return platform::Cp1250FromUtf8(utf8); }

} // namespace

// Formats through std::to_chars, which ignores the locale, so a count reads the same on each
// computer: 1234567 gives "1234567" with no grouping, 0 gives "0" and -5 gives "-5". The 64-bit
// parameter also takes the 32-bit counts that CountLine passes, widened without loss.
std::string Decimal(std::int64_t number) {
    // The longest value is the smallest 64-bit number, -9223372036854775808: 19 digits and a minus
    // sign, 20 characters. With 24 there is room for every input, and that is why the error code
    // of to_chars need not be looked at below. An array of fewer than 20 would make the call fail
    // for the longest numbers, and its contents could then not be used.
    std::array<char, 24> digits{};
    // Only the end pointer is kept from the result. It points just past the last character
    // written: for 1234 that is digits.data() + 4. The call writes no terminating zero, so this
    // pointer is what tells how long the number is.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    // Built from the two pointers, so the string holds exactly the characters written and none of
    // the unused zero bytes after them. Passing the whole array instead would give a string of 24
    // characters with zeros inside the log line. The string owns its copy, so nothing refers to
    // the local array after the return.
    return std::string(digits.data(), end);
}

// The table is made on the first call rather than at program start, so code that runs during
// static initialization can ask for it as well. Callers get a reference to the one shared object
// and may keep it while the program runs, but they cannot change a text through it. To build a
// message they join copies of the pieces.
const ConvertTexts& Texts() {
    // The language makes this initialization happen once even when several threads call at the
    // same time; if a conversion throws, the next call starts it again. The designated
    // initializers must stand in the order in which ConvertTexts declares its fields, so a new
    // text goes to the same place in both lists. Neighbouring literals inside one Cp call are
    // joined before it runs, so each part needs its own space at the break. The stepFlush text
    // comes from support::texts as it is, without passing through Cp, and the four leftOutAs
    // entries are picked by position, so their order matters.
    static const ConvertTexts texts{
        .initFailed = Cp("Chyba inicializace TB"),
        .missingFieldsOf = Cp("Tabulka "),
        .missingFields = Cp(" nemá pole, která převod zapisuje: "),
        .tableUnchanged = Cp("Tabulka zůstala beze změny."),
        .fileWord = Cp("Soubor "),
        .openElsewhere = Cp(" má otevřený jiný program ("),
        .openElsewhereEnd = Cp(" zůstala beze změny. Zavřete ji v tom programu a spusťte převod znovu."),
        .openElsewhereLine = Cp(" má otevřený jiný program, tabulka zůstala beze změny"),
        .importHeader = Cp("Import databáze "),
        .headerRule = Cp("================"),
        .underWayAdr = Cp("Probíhá import adres ..."),
        .underWayUsr = Cp("Probíhá import uživatelů ..."),
        .underWayHdr = Cp("Probíhá import vystavených dokladů ..."),
        .underWayHst = Cp("Probíhá import historie pohybu ..."),
        .underWayUhr = Cp("Probíhá import úhrad dokladů ..."),
        .footerRule = Cp("=================="),
        .importEnded = Cp("Import ukončen "),
        .doneFor = Cp(" - provedeno pro "),
        .records = Cp(" záznamů"),
        .noRecord = Cp(" - nebyl nalezen žádný záznam pro akci"),
        .oldFileLine = Cp(" - soubor "),
        .notFound = Cp(" nebyl nalezen, tabulka zůstala beze změny"),
        .cannotRead = Cp(" nelze přečíst, tabulka zůstala beze změny"),
        .cannotOpenLine = Cp(" - tabulku "),
        .cannotOpen = Cp(" nelze otevřít, zůstala beze změny"),
        .reasonLine = Cp(" - důvod: "),
        .missingFieldsLine = Cp(" - tabulka "),
        .lacksFields = Cp(" nemá pole "),
        .indexFileWord = Cp("Indexový soubor "),
        .indexUnreadable = Cp(" nelze přečíst: "),
        .indexLine = Cp(" - index "),
        .indexUnreadableLine = Cp(" nelze přečíst, tabulka zůstala beze změny: "),
        .keyless = Cp(": klíč indexu neuvádí žádné pole, podle kterého lze řadit; "),
        .keylessRemoved = Cp("soubor indexu byl odstraněn"),
        .keylessMarksOnly = Cp("položky indexu nesou jen značku výmazu"),
        .keylessWouldRemove = Cp("soubor indexu by se odstranil"),
        .keylessWouldMarkOnly = Cp("položky indexu by nesly jen značku výmazu"),
        .unreadRecords = Cp(" - "),
        .unreadOne = Cp(" záznam nebylo možné přečíst"),
        .unreadFew = Cp(" záznamy nebylo možné přečíst"),
        .unreadMany = Cp(" záznamů nebylo možné přečíst"),
        .restoredLine = Cp(" - tabulka "),
        .restoredAs = Cp(" byla vrácena do stavu před převodem"),
        .stoppedByUser = Cp("převod přerušil uživatel"),
        .untouchedLine = Cp(" - tabulka "),
        .untouched = Cp(" zůstala beze změny: "),
        .writeFailed = Cp("zápis se nezdařil"),
        .stepTemplateCopy = Cp("kopírování šablony do"),
        .stepBackup = Cp("záloha do"),
        .stepFlush = support::texts::StepFlush(),
        .stepRestore = Cp("vrácení zálohy"),
        .stepJournal = Cp("zápis deníku převodu"),
        .stepRemoveJournal = Cp("odstranění deníku převodu"),
        .stepCommit = Cp("zápis značky dokončení tabulky"),
        .unknownError = Cp("Neznámá chyba"),
        .programFolder = Cp("Složka programu "),
        .programFolderNotHeld = Cp(" má v názvu znaky, které program nemůže zapsat v kódování Windows-1250 (zde "
                                   "místo nich stojí ?), a proto v ní nenajde seznam agend zavody.ini, šablony "
                                   "DEFAULT ani protokol import.log. Přesuňte program do složky, v jejímž názvu "
                                   "takové znaky nejsou."),
        .conversionOf = Cp("Tabulku "),
        .failedBecause = Cp(" se nepodařilo převést: "),
        .stoppedBox = Cp("Převod byl přerušen."),
        .tableWord = Cp("Tabulka "),
        .asBefore = Cp(" je ve stavu před převodem, převod skončil."),
        .runEnded = Cp("Převod skončil."),
        .backupIn = Cp("Záloha tabulek z tohoto převodu: "),
        .notRestoredLine = Cp(" - tabulku "),
        .notRestored = Cp(" se nepodařilo vrátit do stavu před převodem: "),
        .originalsIn = Cp("Její původní soubory jsou v záloze "),
        .backupFailedLine = Cp(" - zálohu tabulky "),
        .backupFailedBox = Cp("Zálohu tabulky "),
        .backupFailed = Cp(" nelze vytvořit, tabulka zůstala beze změny: "),
        .logWord = Cp("Protokol převodu "),
        .logNotStarted = Cp(" nelze založit znovu: "),
        .runNotStarted = Cp("Převod nezačal, žádná tabulka se nezměnila."),
        .logWouldOverwrite = Cp(" by přepsal "),
        .logOverOldFile = Cp("starý soubor "),
        .logOverTableFile = Cp("soubor tabulky "),
        .logOverTemplate = Cp("šablonu "),
        .logUnreadable = Cp(" nelze přečíst, a proto nelze poznat, zda je to protokol tohoto programu: "),
        .logNotALog = Cp(" není protokolem tohoto programu (jeho první řádek nezačíná „Import databáze“), a proto jej "
                         "převod nepřepíše. Zadejte jiný soubor."),
        .agendaFolder = Cp("Složka agendy "),
        .isTemplatesFolder = Cp(" je složkou šablon: převod by do šablon zapsal data agendy a každá další agenda by z "
                                "nich začínala. Zvolte jinou složku agendy nebo jinou složku šablon."),
        .importIncomplete = Cp("Import neúplný "),
        .notConverted = Cp(" - nepřevedené tabulky: "),
        .importStopped = Cp("Import přerušen "),
        .finishedBeforeStop = Cp(" - tabulka "),
        .finishedBeforeStopEnd = Cp(" byla převedena celá ještě před přerušením"),
        .agendaBusy = Cp("Do agendy "),
        .agendaBusyEnd = Cp(" již probíhá převod (z tohoto nebo jiného počítače).\nTento převod nic nezměnil. "
                            "Spusťte jej znovu, až probíhající převod skončí."),
        .lockFailed = Cp("Převod do agendy "),
        .lockFileWord = Cp(" nelze spustit: zámek převodu "),
        .lockFolderWord = Cp(" nelze spustit: složku "),
        .cannotCreate = Cp(" nelze vytvořit: "),
        .unfinishedRun = Cp("předchozí převod nebyl dokončen"),
        .unfinishedBox = Cp("Předchozí převod do této agendy nebyl dokončen.\n"),
        .unfinishedBackupIn = Cp("Záloha tabulek z nedokončeného převodu: "),
        .unfinishedFailedBox = Cp("Předchozí převod do této agendy nebyl dokončen a tabulku "),
        .partlyConverted = Cp(" může být převedena jen zčásti. Její původní soubory jsou v záloze "),
        .journalIn = Cp(", záznam o převodu v souboru "),
        .agendaRefused = Cp("Do této agendy nelze převádět, dokud tabulku neobnovíte ze zálohy a záznam o převodu "
                            "nesmažete."),
        .savedFileMissing = Cp("chybí uložený soubor "),
        .savedFileLine = Cp("uložený soubor "),
        .savedFileUnreadable = Cp(" nelze přečíst: "),
        .savedFileDiffers = Cp(" neodpovídá záznamu o převodu: "),
        .savedFileHas = Cp("má "),
        .journalSays = Cp(", záznam uvádí "),
        .fingerprintDiffers = Cp("jeho otisk SHA-256 je jiný, než záznam uvádí"),
        .bytes = Cp(" bajtů"),
        .journalWord = Cp("záznam o převodu "),
        .journalUnusable = Cp(" nelze použít: "),
        .journalDamaged = Cp("není celý nebo je poškozený"),
        .journalOfTable = Cp("uvádí tabulku "),
        .journalNamed = Cp(", ale jmenuje se "),
        .journalNamesFile = Cp("uvádí soubor "),
        .journalNotOfTable = Cp(", který k tabulce "),
        .journalNotOfTableEnd = Cp(" nepatří; podle takového záznamu program nic nevrací ani nemaže"),
        .journalLeftLine = Cp(" - záznam o převodu "),
        .journalLeft = Cp(" se nepodařilo odstranit ("),
        .journalLeftEnd = Cp("); odstraní se při příštím převodu do agendy"),
        .movedAsideLine = Cp("; soubory, které vrácení nahradilo, jsou v "),
        .movedAsideBox = Cp("Soubory, které vrácení nahradilo, jsou ve složce "),
        .changedNotRestored = Cp(" nebyla vrácena do stavu před převodem: její soubory se od nedokončeného převodu "
                                 "změnily: "),
        .changedBox = Cp("Předchozí převod do této agendy nebyl dokončen, ale soubory tabulky "),
        .changedSince = Cp(" se od té doby změnily: "),
        .changedKept = Cp("Tabulka proto nebyla vrácena do stavu před převodem a zůstala, jak je. Její soubory z "
                          "doby před převodem jsou v záloze "),
        .changedWhatToDo = Cp(" se nepřevádí, dokud záznam o převodu nesmažete. Chcete-li ponechat tabulku, jak je, "
                              "záznam jen smažte. Chcete-li ji vrátit do stavu před převodem, zkopírujte nejprve "
                              "její soubory ze zálohy do agendy a pak záznam smažte."),
        .changedAt = Cp(", změněn "),
        .journalStandsLine = Cp(" - tabulka "),
        .journalStands = Cp(" zůstala beze změny: platí pro ni záznam o nedokončeném převodu "),
        .tableFileIsLink = Cp("soubor je odkaz na jiný soubor nebo další jméno téhož souboru; vrácení zálohy by "
                              "jej nevrátilo, a proto se tabulka nepřevádí"),
        .otherFileSystem = Cp("složka záloh je na jiném souborovém systému než tabulka; zálohu by nešlo vrátit "
                              "přejmenováním, a proto se tabulka nepřevádí"),
        .inOldFile = Cp(" - ve starém souboru "),
        .noneLeftOut = Cp("žádný nevynechán"),
        .leftOutAs = {Cp(" vymazaných vynecháno"), Cp(" bez položky vynecháno"), Cp(" bez čísla dokladu vynecháno"),
                      Cp(" nečitelných vynecháno")},
        .stepHistory = Cp("zápis historie převodů"),
        .historyUnusable = Cp(" - historii převodů "),
        .historyUnusableBecause = Cp(" nelze použít: "),
        .historyGuardsNothing = Cp("; opakované přidání týchž záznamů ani zbývající tabulky přerušeného převodu "
                                   "nelze poznat a převod do ní nic nezapíše (novou historii založí převod po "
                                   "jejím smazání)"),
        .historyMissing = Cp(" - historie převodů "),
        .historyMissingEnd = Cp(" chybí"),
        .historyEmptyEnd = Cp(" je prázdná"),
        .historyStartsAnew = Cp(": dřívější převody nejsou známy a opakované přidání jejich záznamů nelze poznat; "
                                "historie začíná znovu"),
        .historyForeign = Cp("není to historie převodů tohoto programu"),
        .historyNewer = Cp("zapsal ji novější program, "),
        .historyLine = Cp("řádek "),
        .historyLineDamaged = Cp(" není celým zápisem tohoto programu"),
        .historyNotWritten = Cp(" - do historie převodů nelze zapsat "),
        .historyRunStart = Cp("začátek převodu"),
        .historyTableOf = Cp("převod tabulky "),
        .historyNotWithdrawn = Cp(" - z historie převodů nelze odebrat převod tabulky "),
        .repeatRecordsOf = Cp("Záznamy ze souboru "),
        .repeatAlreadyIn = Cp(" už byly do tabulky "),
        .repeatByAppend = Cp(" přidány "),
        .repeatByOverwrite = Cp(" převedeny (přepsáním) "),
        .repeatRun = Cp(" (převod zahájený "),
        .repeatLeft = Cp(" Tabulka zůstala beze změny."),
        .repeatWouldLeave = Cp(" Tabulka by zůstala beze změny."),
        .repeatCancelled = Cp("převod zrušen: záznamy některých tabulek v nich už jsou"),
        .resumeOf = Cp(" - pokračuje se v převodu zahájeném "),
        .resumeRemain = Cp(", zbývají tabulky "),
        .wayOverwrite = Cp("přepsat"),
        .wayAppend = Cp("přidat"),
        .deletedLeftOut = Cp("vymazané vynechat"),
        .deletedKept = Cp("vymazané ponechat"),
        .nothingToResume = Cp(" - není v čem pokračovat: poslední převod agendy převedl všechny své tabulky"),
        .resumeWithoutHistory = Cp("není v čem pokračovat: historie převodů agendy chybí nebo ji nelze použít"),
        .checkLine = Cp(" - kontrola: "),
        .checkAgrees = Cp(" záznamů přečteno zpět a shoduje se"),
        .checkFailedLine = Cp(" - kontrola nesouhlasí: "),
        .checkFailed = Cp("kontrola zapsaných dat nesouhlasí: "),
        .checkHeader = Cp("hlavička "),
        .checkHeaderSays = Cp(" uvádí "),
        .checkExpected = Cp(", zapsáno bylo "),
        .checkFileHolds = Cp(", soubor jich drží "),
        .checkRecords = Cp("záznamy "),
        .checkMemo = Cp("poznámky záznamů "),
        .checkTo = Cp(" až "),
        .checkIn = Cp(" v "),
        .checkIndex = Cp("klíč záznamu "),
        .checkUnreadable = Cp(" nelze přečíst"),
        .trialHeader = Cp("Zkouška převodu - nic se nemění"),
        .wouldCopyTemplate = Cp(" - tabulka by se vytvořila ze vzoru"),
        .wouldEmpty = Cp(" - tabulka by se vyprázdnila"),
        .wouldAppend = Cp(" - záznamy by se přidaly za "),
        .wouldAppendTo = Cp(" záznamů tabulky"),
        .wouldWrite = Cp(" - zapsalo by se "),
        .wouldMend = Cp(" - "),
        .wouldMendAs = Cp(" hodnot by se nevešlo do svých polí a uložilo by se jako * nebo s méně desetinnými místy"),
        .memoMissingLine = Cp(" - tabulku "),
        .memoMissing = Cp(" by nešlo zapsat, chybí její soubor "),
        .memoUnopened = Cp(" by nešlo zapsat: "),
        .trialEnded = Cp("Zkouška ukončena - převedly by se všechny vybrané tabulky"),
        .trialIncomplete = Cp("Zkouška ukončena"),
        .trialNotStarting = Cp(" - převod by nezačal: "),
        .trialAgendaBusy = Cp(" - do agendy "),
        .trialAgendaBusyEnd = Cp(" právě probíhá jiný převod (z tohoto nebo jiného počítače); převod by nezačal"),
        .trialFolderLine = Cp(" - do složky "),
        .trialNotWritable = Cp(" nelze zapisovat: "),
        .trialNotStartingEnd = Cp("; převod by nezačal"),
        .trialPutBack = Cp(" - převod by nejdřív vrátil do stavu před převodem tabulku "),
        .trialPutBackFrom = Cp(", kterou nedokončil předchozí převod (ZALOHA\\"),
        .trialCannotPutBack = Cp(" - tabulku "),
        .trialCannotPutBackWhy = Cp(", kterou nedokončil předchozí převod, by nešlo vrátit do stavu před převodem: "),
    };
    // Returns the static object itself, not a copy, so repeated calls cost little more than the
    // check that it has been built. It is not a local that ends with the call, which is what makes
    // handing out a reference valid.
    return texts;
}

// Gives a whole piece of a report line, beginning with " - " and without a line break, so the
// caller supplies what stands before it and ends the line. For 5 the result is " - provedeno pro 5
// záznamů"; for 0 it is a sentence with no number in it. One form of the word for records serves
// every count other than 0, unlike the unread-record texts, which have separate entries for one,
// few and many.
std::string CountLine(std::int32_t count) {
    // The reference in the type matters: plain auto would copy the whole table, with all its
    // strings, for each line written.
    const auto& texts = Texts();
    // Zero is settled before any joining, because noRecord is already complete and takes no count.
    // The return copies the text, so the caller may add to its string without touching the shared
    // one.
    if (count == 0) return texts.noRecord;
    // The first + makes a new string from doneFor and the rest is added to that, so the shared
    // pieces stay as they are. The spaces around the number come from the pieces themselves, at
    // the end of doneFor and the start of records; trimming either in the table would run the
    // digits into a word. The result is Windows-1250 like its parts, so it must not be converted
    // again.
    return texts.doneFor + Decimal(count) + texts.records;
}

} // namespace convert
