/*
 * Builds the module's messages once and hands the same set to every caller. The literals are
 * written in UTF-8 and converted as the set is built, so callers join the results with other
 * Windows-1250 text without converting again. Some entries are whole messages, others only pieces
 * that a caller puts around a number or a name.
 */
#include "dbf/Texts.h"

#include "platform/Encoding.h"

namespace dbf {

// The set is built on the first call, and the language makes that safe when several threads call
// at once. Later calls convert nothing.
const TableTexts& Texts() {
    // The entries must stand in the order in which TableTexts declares its members, or the
    // initializer does not compile. A member left out here compiles and stays an empty string, so
    // a new text needs its line in both places. Spaces and brackets at the ends of pieces matter:
    // formatLimit, 2147483647 and formatLimitEnd join to end in "(2147483647 bajtů)".
    static const TableTexts texts{
        .opening = platform::Cp1250FromUtf8("otvírání"),
        .closing = platform::Cp1250FromUtf8("zavírání"),
        .readingHeader = platform::Cp1250FromUtf8("čtení záhlaví"),
        .reading = platform::Cp1250FromUtf8("čtení"),
        .writing = platform::Cp1250FromUtf8("zápisu"),
        .appending = platform::Cp1250FromUtf8("přidání"),
        .readingMemo = platform::Cp1250FromUtf8("čtení memo pole"),
        .invalidField = platform::Cp1250FromUtf8("Neplatný název datového pole!"),
        .unknownName = "???",
        .recordOutOfRange = platform::Cp1250FromUtf8("Číslo záznamu je mimo rozsah!"),
        .readOnlyData = platform::Cp1250FromUtf8("Data pouze pro čtení!"),
        .exclusiveNeeded = platform::Cp1250FromUtf8("Tato transakce vyžaduje výhradní přístup!"),
        .indexKeyEmpty = platform::Cp1250FromUtf8("klíč indexu neuvádí žádné pole, podle kterého lze řadit"),
        .stepReadHeader = platform::Cp1250FromUtf8("čtení záhlaví tabulky"),
        .stepOpenForWriting = platform::Cp1250FromUtf8("otevření pro zápis"),
        .stepAppend = platform::Cp1250FromUtf8("přidání záznamu do"),
        .stepWrite = platform::Cp1250FromUtf8("zápis záznamu do"),
        .stepWriteHeader = platform::Cp1250FromUtf8("zápis záhlaví"),
        .stepCut = platform::Cp1250FromUtf8("zkrácení souboru"),
        .stepZap = platform::Cp1250FromUtf8("vyprázdnění tabulky"),
        .stepMemo = platform::Cp1250FromUtf8("zápis memo textu do"),
        .stepIndexWrite = platform::Cp1250FromUtf8("zápis indexu"),
        .stepIndexRebuild = platform::Cp1250FromUtf8("obnova indexu"),
        .stepIndexRead = platform::Cp1250FromUtf8("čtení indexu"),
        .stepGoTo = platform::Cp1250FromUtf8("přechod na záznam v"),
        .formatLimit = platform::Cp1250FromUtf8("soubor by přesáhl největší velikost, kterou jeho formát dovoluje ("),
        .formatLimitEnd = platform::Cp1250FromUtf8(" bajtů)"),
        .fileEndsEarly = platform::Cp1250FromUtf8("soubor končí dříve, než by měl"),
        .noMemoFile = platform::Cp1250FromUtf8("memo soubor není otevřen"),
        .memoPlaceTooLong = platform::Cp1250FromUtf8("číslo bloku se do memo pole nevejde"),
        .headerUnusable = platform::Cp1250FromUtf8("záhlaví popisuje strukturu, kterou tabulka nemůže mít"),
        .alreadyOpen = platform::Cp1250FromUtf8("tabulka je už otevřena"),
        .noCurrentRecord = platform::Cp1250FromUtf8("žádný záznam není aktuální"),
        .noFileName = platform::Cp1250FromUtf8("tabulka nemá jméno souboru"),
        .pathTooLong = platform::Cp1250FromUtf8("cesta k souboru je delší, než tabulka dovoluje ("),
        .pathTooLongEnd = platform::Cp1250FromUtf8(" znaků, nejvýš "),
        .noIndex = platform::Cp1250FromUtf8("tabulka nemá index"),
        .stopped = platform::Cp1250FromUtf8("přerušeno"),
    };
    // The reference stays good until the program destroys its static objects, so callers may keep
    // it instead of copying the strings.
    return texts;
}

}  // namespace dbf
