// Company address book: NADRESY.DTA into ADRESY. The name is the address's first
// line, six contact texts become one list, blank notes stay unwritten, and the
// index is rebuilt.
#include "convert/BlankText.h"
#include "convert/ConversionStep.h"
#include "convert/Converters.h"
#include "legacy/layouts/Nadresy.h"
#include "support/Text.h"

namespace convert {
namespace {

using Old = legacy::layouts::Nadresy;
using legacy::layouts::Get;
using legacy::layouts::View;

// One "X|text" line per contact that is not blank, each ended by a lone CR; the
// texts keep their blanks.
std::string ContactList(OldRecord r) {
    std::string list;
    for (const auto& contact : Old::SpojContacts) {
        const std::string_view text = View(r, contact.slot);
        if (IsBlank(text)) continue;
        list += contact.prefix;
        list += text;
        list += '\r';
    }
    return list;
}

} // namespace

Conversion AdrConversion() {
    return {
        .table = "ADRESY",
        .oldFile = Old::FileName,
        .recordSize = Old::RecordSize,
        .useIndexList = true,
        .withMemo = true,
        .waitAfterCopy = false,
        .reindex = true,
        .skip = DroppedWhenDeleted(Old::Deleted),
        .skipReason = LeftOut::Deleted,
        .prepare = {},
        .deletionFlag = Old::Deleted,
        .fields = {
            Copy("FIRMA", Old::FIRMA),
            Copy("ICO", Old::ICO),
            Copy("DIC", Old::DIC),
            {"NAZEV", [](OldRecord r, std::int32_t) -> FieldValue { return support::ExtractLine(Get(r, Old::FADR), 1); }},
            Copy("FADR", Old::FADR),
            Copy("KADR", Old::KADR),
            Copy("KONT", Old::KONT),
            Copy("SKUP", Old::SKUP),
            {"SPOJ", [](OldRecord r, std::int32_t) -> FieldValue { return ContactList(r); }},
            Copy("UCET", Old::UCET),
            Copy("LASTO", Old::LASTO),
            Copy("HODNODB", Old::HODNODB),
            Copy("HODNDOD", Old::HODNDOD),
            Copy("DSPF", Old::DSPF),
            Copy("SLEVAP", Old::SLEVAP),
            Copy("TYPST", Old::TYPST),
            {"POZN", [](OldRecord r, std::int32_t) -> FieldValue {
                 // A blank note is not written.
                 std::string note = Get(r, Old::POZN);
                 if (IsBlank(note)) return {};
                 return note;
             }},
        },
    };
}

TableResult ImportAdr(const Job& job, Reporter& reporter) { return ConvertOnItsOwn(job, reporter, AdrConversion()); }

} // namespace convert
