// Issued documents: HEADERS.DTA into EVIDENCE, or the archive HEADERS.arc into
// EVIDENCE_ARC, with payment methods as numbers, amounts read from texts and the
// index rebuilt.
#include <limits>

#include "convert/ConversionStep.h"
#include "convert/Converters.h"
#include "legacy/layouts/Headers.h"
#include "support/StrToFloatDot.h"

namespace convert {
namespace {

using Old = legacy::layouts::Headers;
using legacy::layouts::Get;

// An amount kept as text. A damaged text too large for a 6-byte real must not end
// the whole run, nor pass for another number: as infinity it fills the numeric
// field with '*', the dBase sign of an overflow.
long double AmountOfText(const std::string& text) {
    return support::StrToFloatDot(text).value_or(std::numeric_limits<long double>::infinity());
}

FieldCopy Amount(const char* field, legacy::layouts::TextSlot slot) {
    return FieldCopy::Number(field, [slot](OldRecord r, std::int32_t) -> FieldValue { return AmountOfText(Get(r, slot)); });
}

} // namespace

Conversion HdrConversion(const Job& job, bool archive) {
    return {
        .table = archive ? "EVIDENCE_ARC" : "EVIDENCE",
        .oldFile = archive ? Old::ArchiveFileName : Old::FileName,
        .recordSize = Old::RecordSize,
        .useIndexList = true,
        .withMemo = true,
        .waitAfterCopy = true,
        .reindex = true,
        // No deletion flag: a document without its number is what is left out.
        .skip = [](OldRecord r, bool leaveOutDeleted) { return leaveOutDeleted && legacy::layouts::IsEmpty(r, Old::CDOKL); },
        .skipReason = LeftOut::WithoutNumber,
        .prepare = {},
        .deletionFlag = std::nullopt,
        .fields = {
            Copy("FIRMA", Old::FIRMA),
            Copy("CDOKL", Old::CDOKL),
            Copy("ZPDOP", Old::ZPDOP),
            Copy("AUTOR", Old::AUTOR),
            Copy("ADRDO", Old::ADRDO),
            Copy("OBJED", Old::OBJED),
            {"ZPUHR", [methods = job.payMethods](OldRecord r, std::int32_t) -> FieldValue {
                 return static_cast<std::int32_t>(PayMethodIndex(methods, Get(r, Old::ZPUHR)));
             }},
            Copy("KONST", Old::KONST),
            Copy("POZN", Old::POZN),
            Copy("MENA", Old::MENA),
            Copy("TYPD", Old::TYPD),
            Copy("ARCP", Old::ARCP),
            Copy("TEXT", Old::TEXT),
            Copy("DATV", Old::DATV),
            Copy("DATS", Old::DATS),
            Copy("DATZ", Old::DATZ),
            Copy("CASTKA", Old::CASTKA),
            Amount("UHRA", Old::UHRA),
            Copy("KURZ", Old::KURZ),
            Amount("ZAPLA", Old::ZAPLA),
            // A byte, but the field takes it as a real.
            FieldCopy::Number("ZKOEF", [](OldRecord r, std::int32_t) -> FieldValue {
                return static_cast<long double>(Get(r, Old::ZKOEF));
            }),
            Copy("POCI", Old::POCI),
            Copy("TYPST", Old::TYPST),
            Copy("ZDD", Old::ZDD),
            Copy("PROF", Old::PROF),
        },
    };
}

TableResult ImportHdr(const Job& job, Reporter& reporter, bool archive) {
    return ConvertOnItsOwn(job, reporter, HdrConversion(job, archive));
}

} // namespace convert
