// Issued documents: HEADERS.DTA into EVIDENCE, or the archive HEADERS.arc into
// EVIDENCE_ARC, with payment methods as numbers, amounts read from texts and the
// index rebuilt.
#include <limits>

#include "app/MainKonv.h"
#include "convert/ConversionStep.h"
#include "dbf/dbTable.h"
#include "legacy/layouts/Headers.h"
#include "support/StrToFloatDot.h"

namespace {

using Old = legacy::layouts::Headers;
using legacy::layouts::Get;

// An amount kept as text. A damaged text too large for a 6-byte real must not end
// the whole run, nor pass for another number: as infinity it fills the numeric
// field with '*', the dBase sign of an overflow.
long double AmountOfText(const std::string& text) {
    try {
        return support::StrToFloatDot(text);
    } catch (const support::FloatOverflow&) {
        return std::numeric_limits<long double>::infinity();
    }
}

} // namespace

void TMainKonvDlg::ImportHdr(bool archive) {
    convert::Convert(*this, {
        .table = archive ? "EVIDENCE_ARC" : "EVIDENCE",
        .oldFile = archive ? Old::ArchiveFileName : Old::FileName,
        .recordSize = Old::RecordSize,
        .useIndexList = true,
        .withMemo = true,
        .waitAfterCopy = true,
        .reindex = true,
        // No deletion flag: a document without its number is what is left out.
        .skip = [](convert::OldRecord r, bool justData) { return justData && legacy::layouts::IsEmpty(r, Old::CDOKL); },
        .prepare = {},
        .deletionFlag = std::nullopt,
        .copy =
            [this](convert::OldRecord r, std::int32_t, dbTable& t) {
                t.SetFieldStr("FIRMA", Get(r, Old::FIRMA));
                t.SetFieldStr("CDOKL", Get(r, Old::CDOKL));
                t.SetFieldStr("ZPDOP", Get(r, Old::ZPDOP));
                t.SetFieldStr("AUTOR", Get(r, Old::AUTOR));
                t.SetFieldStr("ADRDO", Get(r, Old::ADRDO));
                t.SetFieldStr("OBJED", Get(r, Old::OBJED));
                t.SetFieldInt("ZPUHR", PayMethodIndex(Get(r, Old::ZPUHR)));
                t.SetFieldStr("KONST", Get(r, Old::KONST));
                t.SetFieldStr("POZN", Get(r, Old::POZN));
                t.SetFieldStr("MENA", Get(r, Old::MENA));
                t.SetFieldStr("TYPD", Get(r, Old::TYPD));
                t.SetFieldStr("ARCP", Get(r, Old::ARCP));
                t.SetFieldStr("TEXT", Get(r, Old::TEXT));
                t.SetFieldDate("DATV", Get(r, Old::DATV));
                t.SetFieldDate("DATS", Get(r, Old::DATS));
                t.SetFieldDate("DATZ", Get(r, Old::DATZ));
                t.SetFieldFloat("CASTKA", Get(r, Old::CASTKA));
                t.SetFieldFloat("UHRA", AmountOfText(Get(r, Old::UHRA)));
                t.SetFieldFloat("KURZ", Get(r, Old::KURZ));
                t.SetFieldFloat("ZAPLA", AmountOfText(Get(r, Old::ZAPLA)));
                t.SetFieldFloat("ZKOEF", Get(r, Old::ZKOEF));
                t.SetFieldInt("POCI", Get(r, Old::POCI));
                t.SetFieldInt("TYPST", Get(r, Old::TYPST));
                t.SetFieldBool("ZDD", Get(r, Old::ZDD));
                t.SetFieldBool("PROF", Get(r, Old::PROF));
            },
    });
}
