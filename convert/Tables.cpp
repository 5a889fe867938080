/*
 * Builds the fixed list of conversion steps once and looks steps up in it by short name. Each step
 * carries a function that makes its converter's Conversion for a given job, so nothing is
 * converted when the list is built or searched.
 */
#include "convert/Tables.h"

#include "convert/ConvertTexts.h"
#include "convert/Converters.h"
#include "legacy/layouts/Fuhrady.h"
#include "legacy/layouts/Headers.h"
#include "legacy/layouts/History.h"
#include "legacy/layouts/Nadresy.h"
#include "legacy/layouts/Users.h"

namespace convert {

const std::array<TableStep, TableCount>& RunOrder() {
    const auto& texts = Texts();
    namespace old = legacy::layouts;
    // Built on the first call and kept until the program ends. underWay is a reference into the
    // texts, so those strings have to live as long. The archive steps reuse the converter and
    // under-way line of their live table, with true in place of false.
    static const std::array<TableStep, TableCount> order{{
        {TableId::Adresy, "adresy", "ADRESY", old::Nadresy::FileName, texts.underWayAdr, [](const Job&) { return AdrConversion(); }},
        {TableId::Uzivatele, "uzivatele", "UZIVATEL", old::Users::FileName, texts.underWayUsr, [](const Job&) { return UsrConversion(); }},
        {TableId::Doklady, "doklady", "EVIDENCE", old::Headers::FileName, texts.underWayHdr,
         [](const Job& j) { return HdrConversion(j, false); }},
        {TableId::DokladyArchiv, "doklady-archiv", "EVIDENCE_ARC", old::Headers::ArchiveFileName, texts.underWayHdr,
         [](const Job& j) { return HdrConversion(j, true); }},
        {TableId::Pohyby, "pohyby", "POHYBY", old::History::FileName, texts.underWayHst,
         [](const Job&) { return HstConversion(false); }},
        {TableId::PohybyArchiv, "pohyby-archiv", "POHYBY_ARC", old::History::ArchiveFileName, texts.underWayHst,
         [](const Job&) { return HstConversion(true); }},
        {TableId::Uhrady, "uhrady", "UHRADY", old::Fuhrady::FileName, texts.underWayUhr, [](const Job&) { return UhrConversion(); }},
    }};
    return order;
}

// The comparison is exact, letter case included: "doklady" finds its step, "Doklady" gives
// nullptr. The pointer leads into the static list, so it stays good and is not the caller's to
// free.
const TableStep* FindTable(const std::string& shortName) {
    for (const TableStep& step : RunOrder())
        if (shortName == step.shortName) return &step;
    return nullptr;
}

} // namespace convert
