#include "dbf/Texts.h"

#include "platform/Encoding.h"

namespace dbf {

const TableTexts& Texts() {
    static const TableTexts texts{
        platform::Cp1250FromUtf8("otvírání"),
        platform::Cp1250FromUtf8("zavírání"),
        platform::Cp1250FromUtf8("čtení záhlaví"),
        platform::Cp1250FromUtf8("čtení"),
        platform::Cp1250FromUtf8("zápisu"),
        platform::Cp1250FromUtf8("přidání"),
        platform::Cp1250FromUtf8("čtení memo pole"),
        platform::Cp1250FromUtf8("Neplatný název datového pole!"),
        "???",
        platform::Cp1250FromUtf8("Číslo záznamu je mimo rozsah!"),
        platform::Cp1250FromUtf8("Data pouze pro čtení!"),
        platform::Cp1250FromUtf8("Tato transakce vyžaduje výhradní přístup!"),
        platform::Cp1250FromUtf8("Nelze zapsat záhlaví tabulky: "),
        platform::Cp1250FromUtf8("Nelze zkrátit soubor: "),
        platform::Cp1250FromUtf8("Nelze zapsat záhlaví memo souboru: "),
        platform::Cp1250FromUtf8("Nelze zapsat memo do souboru: "),
    };
    return texts;
}

}  // namespace dbf
