// Payments of documents: FUHRADY.DTA into UHRADY, with the rate check, the amount
// in the home currency and the key IC.
#include <cstdint>

#include "convert/ConversionStep.h"
#include "convert/Converters.h"
#include "legacy/layouts/Fuhrady.h"
#include "platform/Locale.h"
#include "support/Text.h"

namespace convert {
namespace {

using Old = legacy::layouts::Fuhrady;
using legacy::layouts::Get;

// Our choice of the rates taken as stored: above 0 and below 100000. Anything else
// (0, a negative rate, one of 100000 or more, NaN) is what damaged or unfilled
// records hold, and becomes 1.0 in the record itself, so that KURZ and PLATBA_KC
// both use the rate that results.
constexpr long double MaxRate = 100000.0L;

void CheckRate(std::uint8_t* record) {
    const long double rate = Get(record, Old::KURZ);
    if (rate > 0.0L && rate < MaxRate) return;
    legacy::layouts::Put(record, Old::KURZ, 1.0L);  // 81 00 00 00 00 00
}

// The payment's date-time and its place in the old file: unique, since no two
// records share a place.
std::string PaymentKey(double dateTime, std::int32_t recNo) {
    return platform::FormatDateTime("yymmddhhnnss", dateTime) + support::ZeroPad(3, recNo);
}

} // namespace

Conversion UhrConversion() {
    return {
        .table = "UHRADY",
        .oldFile = Old::FileName,
        .recordSize = Old::RecordSize,
        .useIndexList = true,
        .withMemo = false,
        .waitAfterCopy = false,
        .reindex = false,
        .skip = DroppedWhenDeleted(Old::Deleted),
        .skipReason = LeftOut::Deleted,
        .prepare = CheckRate,
        .deletionFlag = Old::Deleted,
        .fields = {
            Copy("FIRMA", Old::FIRMA),
            Copy("CDOKL", Old::CDOKL),
            Copy("CBANKV", Old::CBANKV),
            Copy("AUTOR", Old::AUTOR),
            Copy("MENA", Old::MENA),
            Copy("POZN", Old::POZN),
            Copy("TYPD", Old::TYPD),
            Copy("ZPUHR", Old::ZPUHR),
            Copy("BANKA", Old::BANKA),
            Copy("DATUM", Old::DATUM),
            Copy("PLATBA", Old::PLATBA),
            Copy("KURZ", Old::KURZ),
            FieldCopy::Number("PLATBA_KC",
                              [](OldRecord r, std::int32_t) -> FieldValue { return Get(r, Old::PLATBA) * Get(r, Old::KURZ); }),
            {"IC", [](OldRecord r, std::int32_t recNo) -> FieldValue { return PaymentKey(Get(r, Old::DATUM), recNo); }},
        },
    };
}

TableResult ImportUhr(const Job& job, Reporter& reporter) { return ConvertOnItsOwn(job, reporter, UhrConversion()); }

} // namespace convert
