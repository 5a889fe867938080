#include "convert/Tables.h"

#include "convert/ConvertTexts.h"
#include "convert/Converters.h"

namespace convert {

const std::array<TableStep, TableCount>& RunOrder() {
    const auto& texts = Texts();
    static const std::array<TableStep, TableCount> order{{
        {TableId::Adresy, "adresy", "ADRESY", texts.underWayAdr, ImportAdr},
        {TableId::Uzivatele, "uzivatele", "UZIVATEL", texts.underWayUsr, ImportUsr},
        {TableId::Doklady, "doklady", "EVIDENCE", texts.underWayHdr, [](const Job& j, Reporter& r) { return ImportHdr(j, r, false); }},
        {TableId::DokladyArchiv, "doklady-archiv", "EVIDENCE_ARC", texts.underWayHdr,
         [](const Job& j, Reporter& r) { return ImportHdr(j, r, true); }},
        {TableId::Pohyby, "pohyby", "POHYBY", texts.underWayHst, [](const Job& j, Reporter& r) { return ImportHst(j, r, false); }},
        {TableId::PohybyArchiv, "pohyby-archiv", "POHYBY_ARC", texts.underWayHst,
         [](const Job& j, Reporter& r) { return ImportHst(j, r, true); }},
        {TableId::Uhrady, "uhrady", "UHRADY", texts.underWayUhr, ImportUhr},
    }};
    return order;
}

const TableStep* FindTable(const std::string& shortName) {
    for (const TableStep& step : RunOrder())
        if (shortName == step.shortName) return &step;
    return nullptr;
}

} // namespace convert
