#include "dbf/Texts.h"

#include "platform/Encoding.h"

namespace dbf {

const TableTexts& Texts() {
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
        .headerWriteFailed = platform::Cp1250FromUtf8("Nelze zapsat záhlaví tabulky: "),
        .cutFailed = platform::Cp1250FromUtf8("Nelze zkrátit soubor: "),
        .memoHeaderWriteFailed = platform::Cp1250FromUtf8("Nelze zapsat záhlaví memo souboru: "),
        .memoWriteFailed = platform::Cp1250FromUtf8("Nelze zapsat memo do souboru: "),
        .indexUnreadable = platform::Cp1250FromUtf8("soubor nelze přečíst"),
        .indexEmpty = platform::Cp1250FromUtf8("soubor je prázdný"),
        .indexCutHeader = platform::Cp1250FromUtf8("soubor nemá celou hlavičku indexu"),
        .indexKeyEmpty = platform::Cp1250FromUtf8("klíč indexu je prázdný"),
        .indexKeyNames = platform::Cp1250FromUtf8("klíč indexu "),
        .indexKeyLacks = platform::Cp1250FromUtf8(" uvádí pole "),
        .indexKeyLacksEnd = platform::Cp1250FromUtf8(", které tabulka nemá"),
    };
    return texts;
}

}  // namespace dbf
