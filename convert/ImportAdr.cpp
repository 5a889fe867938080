// Company address book: NADRESY.DTA into ADRESY. The name is the address's first
// line, six contact texts become one list, blank notes stay unwritten, and the
// index is rebuilt.
#include "app/MainKonv.h"
#include "convert/BlankText.h"
#include "convert/ConversionStep.h"
#include "dbf/dbTable.h"
#include "legacy/layouts/Nadresy.h"
#include "support/Text.h"

namespace {

using Old = legacy::layouts::Nadresy;
using legacy::layouts::Get;

// One "X|text" line per contact that is not blank, each ended by a lone CR; the
// texts keep their blanks.
std::string ContactList(convert::OldRecord r) {
    std::string list;
    for (const auto& contact : Old::SpojContacts) {
        const std::string text = Get(r, contact.slot);
        if (!convert::IsBlank(text)) list += contact.prefix + text + '\r';
    }
    return list;
}

} // namespace

void TMainKonvDlg::ImportAdr() {
    convert::Convert(*this, {
        .table = "ADRESY",
        .oldFile = Old::FileName,
        .recordSize = Old::RecordSize,
        .useIndexList = true,
        .withMemo = true,
        .waitAfterCopy = false,
        .reindex = true,
        .skip = convert::DroppedWhenDeleted(Old::Deleted),
        .prepare = {},
        .deletionFlag = Old::Deleted,
        .copy =
            [](convert::OldRecord r, std::int32_t, dbTable& t) {
                const std::string address = Get(r, Old::FADR);
                t.SetFieldStr("FIRMA", Get(r, Old::FIRMA));
                t.SetFieldStr("ICO", Get(r, Old::ICO));
                t.SetFieldStr("DIC", Get(r, Old::DIC));
                t.SetFieldStr("NAZEV", support::ExtractLine(address, 1));
                t.SetFieldStr("FADR", address);
                t.SetFieldStr("KADR", Get(r, Old::KADR));
                t.SetFieldStr("KONT", Get(r, Old::KONT));
                t.SetFieldStr("SKUP", Get(r, Old::SKUP));
                t.SetFieldStr("SPOJ", ContactList(r));
                t.SetFieldStr("UCET", Get(r, Old::UCET));
                t.SetFieldDate("LASTO", Get(r, Old::LASTO));
                t.SetFieldFloat("HODNODB", Get(r, Old::HODNODB));
                t.SetFieldFloat("HODNDOD", Get(r, Old::HODNDOD));
                t.SetFieldInt("DSPF", Get(r, Old::DSPF));
                t.SetFieldFloat("SLEVAP", Get(r, Old::SLEVAP));
                t.SetFieldInt("TYPST", Get(r, Old::TYPST));
                const std::string note = Get(r, Old::POZN);
                if (!convert::IsBlank(note)) t.SetFieldStr("POZN", note);
            },
    });
}
