/*
 * Converts the reader's UTF-8 message literals to Windows-1250 once and shares the resulting
 * constant set with every caller.
 */
#include "legacy/TableTexts.h"

#include "platform/Encoding.h"

namespace legacy {

const TableTexts& Texts() {
    // Initialized on the first call, even with several threads; the designators must follow the
    // declaration order in TableTexts or this won't compile.
    static const TableTexts texts{
        .opening = platform::Cp1250FromUtf8("otvírání"),
        .closing = platform::Cp1250FromUtf8("zavírání"),
        .measuring = platform::Cp1250FromUtf8("měření"),
        .reading = platform::Cp1250FromUtf8("čtení"),
        .stepReadIndexList = platform::Cp1250FromUtf8("čtení seznamu záznamů"),
        .alreadyOpen = platform::Cp1250FromUtf8("soubor je už otevřen"),
        .noSuchRecord = platform::Cp1250FromUtf8("záznam s tímto číslem soubor nemá"),
    };
    return texts;
}

}  // namespace legacy
