/*
 * Converts the reader's messages from UTF-8 literals to Windows-1250 on the first call of Texts
 * and hands out that one constant set from then on.
 */
#include "legacy/TableTexts.h"

#include "platform/Encoding.h"

namespace legacy {

const TableTexts& Texts() {
    // Initializers must keep the member order of TableTexts. Table::Unchanged joins the size
    // pieces without adding separators, so their spaces count: 320 and 480 bytes give " (na
    // začátku měl 320 B, nyní 480 B)".
    static const TableTexts texts{
        .opening = platform::Cp1250FromUtf8("otvírání"),
        .closing = platform::Cp1250FromUtf8("zavírání"),
        .measuring = platform::Cp1250FromUtf8("měření"),
        .reading = platform::Cp1250FromUtf8("čtení"),
        .stepReadIndexList = platform::Cp1250FromUtf8("čtení seznamu záznamů"),
        .alreadyOpen = platform::Cp1250FromUtf8("soubor je už otevřen"),
        .noSuchRecord = platform::Cp1250FromUtf8("záznam s tímto číslem soubor nemá"),
        .stepCheckUnchanged = platform::Cp1250FromUtf8("kontrola starého souboru"),
        .changedMeanwhile = platform::Cp1250FromUtf8("během převodu do něj zapisoval jiný program"),
        .sizeWas = platform::Cp1250FromUtf8(" (na začátku měl "),
        .sizeNow = platform::Cp1250FromUtf8(" B, nyní "),
        .sizeEnd = platform::Cp1250FromUtf8(" B)"),
        .timeChanged = platform::Cp1250FromUtf8(" (čas jeho poslední změny je jiný než na začátku)"),
    };
    return texts;
}

}  // namespace legacy
