// Records of the stock movements and of their archive.
#include <string>

#include "legacy/layouts/History.h"
#include "tools/Calendar.h"
#include "tools/Entities.h"
#include "tools/GenTexts.h"
#include "tools/RecordMakers.h"

namespace gendata {
namespace {

using legacy::layouts::History;
using legacy::layouts::Put;

// An exact comparison of two spellings; "Vy" would not count. It decides both TYPP and the sign of
// the quantity, which keeps the two in step.
bool IsIssue(const std::string& kind) { return kind == "VY" || kind == "vy"; }

} // namespace

// Each movement draws a stock item and a document, then takes its code, unit and prices from the
// first and its firm, number, kind and day from the second.
void MakeHistoryRecord(std::uint8_t* record, const World& world, bool archive, std::int64_t n) {
    const Vocabulary& w = Words();
    Rng rng = RngFor(world.seed, archive ? Stream::ArchivedMovement : Stream::Movement, static_cast<std::uint64_t>(n));
    const StockItemFacts item =
        StockItemOf(world, static_cast<std::int64_t>(rng.Below(static_cast<std::uint64_t>(world.StockItems()))));
    // Drawn from the same set, live or archived, as the movement itself, so the document number
    // written below belongs to that set.
    const std::int64_t document =
        static_cast<std::int64_t>(rng.Below(static_cast<std::uint64_t>(world.Documents(archive))));
    const DocumentFacts doc = DocumentOf(world, archive, document);
    const std::string kind = rng.Pick(w.movementKinds);
    // For "IN" the second test is skipped and uses up no draw, so the later draws of the record
    // depend on the kind.
    const bool internal = kind == "IN" || rng.Percent(8);  // stocktaking and transfers name no firm

    // A movement whose item was cleared is one the old program had cancelled.
    Put(record, History::POLOZKA, rng.Percent(4) ? std::string() : item.code);
    Put(record, History::POPIS, item.name);
    Put(record, History::FIRMA, internal ? std::string() : FirmOf(world, doc.firm).code);
    Put(record, History::JEDN, item.unit);
    Put(record, History::typM, kind);
    Put(record, History::CDOKL, internal ? std::string() : doc.number);
    Put(record, History::AUTOR, UserOf(world, static_cast<std::int64_t>(rng.Below(static_cast<std::uint64_t>(world.Users())))).id);
    Put(record, History::SKLAD, rng.Pick(w.stores));
    Put(record, History::POZN, rng.Pick(w.movementNotes));
    Put(record, History::TYPP, IsIssue(kind) ? 'V' : 'P');
    Put(record, History::FLAG, rng.Percent(80) ? ' ' : (rng.Percent(50) ? 'X' : '\0'));

    // Prices are whole cents, multiplied before they are divided, since 115 / 100 alone would be
    // 1. The division cuts off the rest: 999 gives 999 * 115 / 100 = 1148.
    const std::int64_t buy = item.priceCents;
    Put(record, History::NC, Money(buy));
    Put(record, History::MC, Money(buy * 115 / 100));
    Put(record, History::PC, Money(buy * rng.Between(125, 160) / 100));
    Put(record, History::DC, Money(rng.Percent(50) ? 0 : buy * 105 / 100));
    // Quantities to three decimals; issues are negative.
    std::int64_t thousandths = rng.Percent(70) ? rng.Between(1, 200) * 1000 : rng.Between(1, 99999);
    if (IsIssue(kind)) thousandths = -thousandths;
    // Counting in thousandths keeps the quantity exact until this division: an issue of 12500
    // thousandths is stored as -12.5.
    Put(record, History::KS, static_cast<long double>(thousandths) / 1000.0L);

    // Between 6:00:00 and 18:59:59.
    const std::int64_t seconds = rng.Between(6 * 3600, 19 * 3600 - 1);
    Put(record, History::DATUM, rng.Percent(1) ? 0.0 : DateTime(doc.day + rng.Between(0, 3), seconds));
    // 255 is no day count from the usual range of 0 to 31; a few records carry it on purpose.
    Put(record, History::DN, static_cast<std::uint8_t>(rng.Percent(3) ? 255 : rng.Between(0, 31)));
    Put(record, History::TYPD, doc.kind);
}

} // namespace gendata
