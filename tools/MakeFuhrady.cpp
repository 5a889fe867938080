// Records of the payments of documents.
#include <array>
#include <string>

#include "legacy/layouts/Fuhrady.h"
#include "tools/Calendar.h"
#include "tools/Entities.h"
#include "tools/GenTexts.h"
#include "tools/RecordMakers.h"

namespace gendata {
namespace {

using legacy::layouts::Fuhrady;
using legacy::layouts::Put;

// Rates that the old program let through now and then: nothing, a slip of the
// finger, the amount typed into the rate.
long double OddRate(Rng& rng) {
    static constexpr std::array<long double, 6> Odd{0.0L, 100000.0L, 123456.7L, -25.5L, 0.0001L, 999999.0L};
    return rng.Pick(Odd);
}

char OneOf(Rng& rng, const char* letters) {
    std::string s(letters);
    return s[static_cast<std::size_t>(rng.Below(s.size()))];
}

} // namespace

void MakeFuhradyRecord(std::uint8_t* record, const World& world, std::int64_t n) {
    const Vocabulary& w = Words();
    Rng rng = RngFor(world.seed, Stream::Payment, static_cast<std::uint64_t>(n));
    const std::int64_t document = static_cast<std::int64_t>(rng.Below(static_cast<std::uint64_t>(world.Documents(false))));
    const DocumentFacts doc = DocumentOf(world, false, document);
    const bool noDocument = rng.Percent(4);  // cash taken before the document was written

    Put(record, Fuhrady::FIRMA, FirmOf(world, doc.firm).code);
    Put(record, Fuhrady::CDOKL, noDocument ? std::string() : doc.number);
    Put(record, Fuhrady::CBANKV,
        rng.Percent(60) ? "VBU " + std::to_string(YearOfDay(doc.day)) + "/" + Digits(rng.Between(1, 250), 3)
                        : std::string());
    Put(record, Fuhrady::AUTOR, UserOf(world, static_cast<std::int64_t>(rng.Below(static_cast<std::uint64_t>(world.Users())))).id);
    Put(record, Fuhrady::POZN, rng.Pick(w.paymentNotes));
    Put(record, Fuhrady::MENA, std::string(CurrencyAt(doc.currency).code));
    Put(record, Fuhrady::TYPD, doc.kind);
    // A zero byte where the old program never set the character.
    Put(record, Fuhrady::ZPUHR, rng.Percent(5) ? '\0' : OneOf(rng, "BBBBHHKS"));
    Put(record, Fuhrady::BANKA, rng.Percent(8) ? '\0' : OneOf(rng, "1112"));
    Put(record, Fuhrady::KURZ, rng.Percent(4) ? OddRate(rng) : doc.rate);

    std::int64_t paid = doc.amountCents;
    if (rng.Percent(20)) paid = paid * rng.Between(10, 90) / 100;  // part payment
    if (rng.Percent(3)) paid = 0;
    Put(record, Fuhrady::PLATBA, Money(paid));

    const std::int64_t day = doc.day + rng.Between(0, 60);
    // Bank statements carry the date only; the cash desk also the time.
    const std::int64_t seconds = rng.Percent(60) ? 0 : rng.Between(7 * 3600, 18 * 3600);
    Put(record, Fuhrady::DATUM, rng.Percent(2) ? 0.0 : DateTime(day, seconds));
    Put(record, Fuhrady::Deleted, DeletedFlag(rng, 6));
}

} // namespace gendata
