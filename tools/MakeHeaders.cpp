// Records of the issued documents and of their archive.
#include <array>
#include <cstdlib>
#include <string>

#include "legacy/layouts/Headers.h"
#include "tools/Calendar.h"
#include "tools/Entities.h"
#include "tools/GenTexts.h"
#include "tools/RecordMakers.h"

namespace gendata {
namespace {

using legacy::layouts::Headers;
using legacy::layouts::Put;

// An amount as the old program kept it in a text: a point or a comma, sometimes
// without the decimals.
std::string AmountText(Rng& rng, std::int64_t cents) {
    // The sign is set aside because integer division would lose it for small amounts: -50 cents
    // has 0 whole units, yet must give "-0.50".
    std::string sign = cents < 0 ? "-" : "";
    std::int64_t a = std::llabs(cents);
    // Only whole amounts may drop their decimals: 120000 cents can become "1200", while 120050 is
    // "1200.50" or "1200,50".
    if (rng.Percent(15) && a % 100 == 0) return sign + std::to_string(a / 100);
    const char separator = rng.Percent(20) ? ',' : '.';
    return sign + std::to_string(a / 100) + separator + Digits(a % 100, 2);
}

// Empty in 55 of 100 cases; otherwise prefix, number and two-digit year, such as "Obj-17/03" for
// 2003.
std::string OrderNumber(Rng& rng, int year) {
    if (!rng.Percent(45)) return {};
    return rng.Pick(Words().orderPrefixes) + std::to_string(rng.Between(1, 999)) + "/" + Digits(year % 100, 2);
}

} // namespace

// The number, firm, amount and day come from DocumentOf, which the payment and movement makers
// also call, so their records agree with this one. Everything else is drawn here in sequence, so a
// draw added in the middle changes the fields after it for the same seed.
void MakeHeadersRecord(std::uint8_t* record, const World& world, bool archive, std::int64_t n) {
    const Vocabulary& w = Words();
    const DocumentFacts doc = DocumentOf(world, archive, n);
    // Live and archived documents have streams of their own, so record n of one is not a copy of
    // record n of the other.
    Rng rng = RngFor(world.seed, archive ? Stream::ArchivedDocumentDetails : Stream::DocumentDetails,
                     static_cast<std::uint64_t>(n));
    const int year = YearOfDay(doc.day);
    const bool paid = archive ? rng.Percent(97) : rng.Percent(65);
    const std::int64_t term = rng.Pick(std::array<std::int64_t, 5>{14, 14, 21, 30, 60});

    Put(record, Headers::FIRMA, rng.Percent(3) ? std::string() : FirmOf(world, doc.firm).code);
    // A document whose number was cleared is one the old program had cancelled.
    Put(record, Headers::CDOKL, rng.Percent(6) ? std::string() : doc.number);
    // An unpaid document holds either "0" or nothing. The text is formatted separately from UHRA
    // below, so the same amount may read "1200" in one and "1200,00" in the other.
    Put(record, Headers::ZAPLA, paid ? AmountText(rng, doc.amountCents) : (rng.Percent(50) ? "0" : ""));
    Put(record, Headers::ZPDOP, rng.Pick(w.shipping));
    Put(record, Headers::AUTOR, UserOf(world, static_cast<std::int64_t>(rng.Below(static_cast<std::uint64_t>(world.Users())))).id);
    Put(record, Headers::UHRA, AmountText(rng, doc.amountCents));
    Put(record, Headers::ADRDO,
        rng.Percent(30) ? FirmOf(world, static_cast<std::int64_t>(rng.Below(static_cast<std::uint64_t>(world.Firms())))).code
                        : std::string());
    Put(record, Headers::OBJED, OrderNumber(rng, year));
    Put(record, Headers::ZPUHR, rng.Pick(w.payMethods));
    // Kept as text, since a number would lose the leading zeros.
    Put(record, Headers::KONST, rng.Pick(std::array<std::string, 6>{"0308", "0308", "0008", "1148", "0558", ""}));
    Put(record, Headers::KURZ, rng.Percent(3) ? 0.0L : doc.rate);
    Put(record, Headers::MENA, std::string(CurrencyAt(doc.currency).code));
    Put(record, Headers::POZN, rng.Pick(w.documentNotes));
    Put(record, Headers::TEXT, rng.Pick(w.documentTexts));
    Put(record, Headers::CASTKA, Money(doc.amountCents));
    Put(record, Headers::DATV, DateTime(doc.day, 0));
    Put(record, Headers::DATS, DateTime(doc.day + term, 0));
    // Follows the same flag as ZAPLA, so the two agree on whether the document is paid. With a
    // term of 14 days the payment falls up to 34 days after issue, that is up to 20 days late.
    Put(record, Headers::DATZ, paid ? DateTime(doc.day + rng.Between(0, term + 20), 0) : 0.0);
    Put(record, Headers::TYPD, doc.kind);
    Put(record, Headers::ARCP, archive ? 'A' : (rng.Percent(10) ? '\0' : ' '));
    Put(record, Headers::POCI,
        static_cast<std::int32_t>(rng.Percent(2) ? rng.Between(-5, 100000) : rng.Between(1, 40)));
    Put(record, Headers::ZKOEF, rng.Pick(std::array<std::uint8_t, 6>{0, 5, 22, 22, 19, 255}));
    // 200 lies outside the usual 0 to 3, to give readers of the file an unexpected value.
    Put(record, Headers::TYPST, static_cast<std::uint8_t>(rng.Percent(3) ? 200 : rng.Below(4)));
    // Truth bytes as the old program left them: any non-zero value counts.
    Put(record, Headers::ZDD, rng.Pick(std::array<std::uint8_t, 6>{0, 0, 1, 1, 2, 255}));
    Put(record, Headers::PROF, static_cast<std::uint8_t>(doc.kind == 'Z' ? 1 : 0));
}

} // namespace gendata
