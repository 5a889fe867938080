// Payments of documents: FUHRADY.DTA into UHRADY, with the rate check, the amount
// in the home currency and the key IC.
#include <cstdint>

#include "app/MainKonv.h"
#include "convert/ConversionStep.h"
#include "dbf/dbTable.h"
#include "legacy/layouts/Fuhrady.h"
#include "platform/Locale.h"
#include "support/Text.h"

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

void TMainKonvDlg::ImportUhr() {
    convert::Convert(*this, {
        .table = "UHRADY",
        .oldFile = Old::FileName,
        .recordSize = Old::RecordSize,
        .useIndexList = true,
        .withMemo = false,
        .waitAfterCopy = false,
        .reindex = false,
        .skip = convert::DroppedWhenDeleted(Old::Deleted),
        .prepare = CheckRate,
        .deletionFlag = Old::Deleted,
        .copy =
            [](convert::OldRecord r, std::int32_t recNo, dbTable& t) {
                t.SetFieldStr("FIRMA", Get(r, Old::FIRMA));
                t.SetFieldStr("CDOKL", Get(r, Old::CDOKL));
                t.SetFieldStr("CBANKV", Get(r, Old::CBANKV));
                t.SetFieldStr("AUTOR", Get(r, Old::AUTOR));
                t.SetFieldStr("MENA", Get(r, Old::MENA));
                t.SetFieldStr("POZN", Get(r, Old::POZN));
                t.SetFieldStr("TYPD", Get(r, Old::TYPD));
                t.SetFieldStr("ZPUHR", Get(r, Old::ZPUHR));
                t.SetFieldStr("BANKA", Get(r, Old::BANKA));
                const double date = Get(r, Old::DATUM);
                const long double amount = Get(r, Old::PLATBA);
                const long double rate = Get(r, Old::KURZ);
                t.SetFieldDate("DATUM", date);
                t.SetFieldFloat("PLATBA", amount);
                t.SetFieldFloat("KURZ", rate);
                t.SetFieldFloat("PLATBA_KC", amount * rate);
                t.SetFieldStr("IC", PaymentKey(date, recNo));
            },
    });
}
