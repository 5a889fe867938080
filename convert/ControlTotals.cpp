/*
 * Checks a conversion by counting twice: the numbers, dates and deletion marks of the old records,
 * and what the table's record images hold afterwards. The constructor picks the fields to count.
 * The old side comes either through AddOld(), which packs records into blocks for its threads, or
 * through CountOldBatch() on the caller's threads; FinishOld() then adds the parts up. The table
 * side is counted by AddNew() into separate sides that TakeTableSide() joins. Rows(),
 * Disagreement() and UnfitFields() compare the two sides and are meaningful only after both are
 * complete. Both sides must number the records written alike.
 */
#include "convert/ControlTotals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <thread>

#include "convert/ConversionStep.h"
#include "convert/ConvertTexts.h"
#include "convert/WorkBeside.h"
#include "dbf/dbTable.h"
#include "legacy/OldFields.h"
#include "platform/Clock.h"
#include "platform/Machine.h"

namespace convert {
namespace {

using From = FieldCopy::From;

// Records handed to the old side's thread at a time.
constexpr std::size_t RecordsPerBlock = 4096;

// A block's head: its count of records, the place of its first among the records written.
constexpr std::size_t BlockHead = sizeof(std::uint32_t) + sizeof(std::int64_t);

// A made number as it travels with its record: its kind, then its value.
enum class MadeKind : char { None, Real, Whole };
// The kind and value are packed without padding, so the value may lie unaligned and is moved by
// memcpy only.
constexpr std::size_t MadeSize = 1 + sizeof(long double);

// A date field's eight characters as yyyymmdd; 0 for blanks, -1 for anything
// that is no date.
std::int32_t ReadFieldDate(std::string_view text) {
    // Blanks are told apart from bad text because an empty date is no error: Dates::Add skips 0
    // but counts -1 as other.
    if (text.find_first_not_of(' ') == std::string_view::npos) return 0;
    if (text.size() != 8) return -1;
    std::int32_t date = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        date = date * 10 + (c - '0');
    }
    // For 20240315 this gives month 3 and day 15, and the year test below sees 2024. Eight digits
    // stay under 100000000, so the sum above cannot overflow.
    const std::int32_t month = date / 100 % 100;
    const std::int32_t day = date % 100;
    return date / 10000 >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= 31 ? date : -1;
}

// Whether an integer source's text fits the field: integers are stored without decimals.
bool WholeFits(std::int64_t value, std::size_t width) {
    // Negated as an unsigned number, because the lowest int64 has no positive counterpart. For
    // -123 the magnitude has three digits and the sign adds one, so the field must be at least
    // four wide.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return TextLength(Wide256(static_cast<Int128>(magnitude)), 0) + (value < 0 ? 1 : 0) <= width;
}

TotalValue Count(std::int64_t n) {
    return {.kind = TotalValue::Kind::Count, .number = Wide256(n), .decimals = 0, .date = 0};
}
// The sum is held in units of the field's last decimal, so it means nothing without the decimals
// stored beside it.
TotalValue Amount(const Wide256& sum, int decimals) {
    return {.kind = TotalValue::Kind::Amount, .number = sum, .decimals = decimals, .date = 0};
}
TotalValue Date(std::int32_t date) { return {.kind = TotalValue::Kind::Date, .number = {}, .decimals = 0, .date = date}; }

// A record's place mixed into 64 bits (splitmix64's finaliser); the places of a
// field's values that did not fit add up to one number on each side, whatever
// order the parts were counted in.
std::uint64_t Place(std::int64_t ordinal) {
    // Plain places would not do for a sum: records 1 and 4 add up to the same as 2 and 3. Mixed
    // first, different sets of records are very unlikely to meet in one sum. The arithmetic is
    // unsigned, so wrapping round is well defined.
    auto z = static_cast<std::uint64_t>(ordinal) + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

} // namespace

int ControlTotals::OldSideThreads() {
    // A third of the processors, between one and four threads: 3 processors give 1, 8 give 2, and
    // 12 or more give 4.
    const int processors = platform::UsableProcessors();
    return processors <= 2 ? 1 : std::clamp(processors / 3, 1, 4);
}

void ControlTotals::Dates::Add(std::int32_t date) {
    if (date == 0) return;
    if (date < 0) {
        ++other;
        return;
    }
    // While nothing is counted, first and last hold no date, so the first one is taken as it is; a
    // minimum with an initial 0 would stay 0.
    first = count == 0 ? date : std::min(first, date);
    last = count == 0 ? date : std::max(last, date);
    ++count;
}

void ControlTotals::Dates::Add(const Dates& part) {
    // A part without dates must not bring its empty first and last into the range, but its other
    // count is added below all the same.
    if (part.count > 0) {
        first = count == 0 ? part.first : std::min(first, part.first);
        last = count == 0 ? part.last : std::max(last, part.last);
        count += part.count;
    }
    other += part.other;
}

// Chooses what is counted: N fields filled from an old number or a made one, and eight-character D
// fields filled from an old date. A field that the target lacks is left out on both sides. The
// deletion flag is a copy, so moving its offset below leaves the conversion as it was.
ControlTotals::ControlTotals(const dbTable& target, const Conversion& conversion)
    : deletionFlag_(conversion.deletionFlag) {
    for (const FieldCopy& copy : conversion.fields) {
        const int fieldNo = target.FieldNo(copy.field);
        if (!target.Valid() || fieldNo <= 0) continue;
        const FieldDesc& field = target.Fields()[static_cast<std::size_t>(fieldNo - 1)];
        // Position() counts from 1; at counts from 0 within the record image, whose first byte is
        // the deletion mark.
        const auto at = static_cast<std::size_t>(field.Position() - 1);
        if (field.type == 'N' && copy.FromOldNumber()) {
            NumberTotal total;
            total.field = field.Name();
            total.from = copy.Source();
            total.offset = copy.Offset();
            // The index comes from the element's address, so copy has to stay a reference into
            // conversion.fields.
            if (copy.Source() == From::Made) total.made = static_cast<int>(&copy - conversion.fields.data());
            total.at = at;
            total.length = field.length;
            total.decimals = field.decimals;
            numbers_.push_back(std::move(total));
        } else if (field.type == 'D' && copy.Source() == From::Date && field.length == 8) {
            dates_.push_back({.field = field.Name(), .offset = copy.Offset(), .at = at, .old = {}});
        }
    }
    // The made numbers travel with their record, in the order of the totals.
    std::vector<int> copies;
    // Here made changes its meaning, from an index into the conversion's fields to a slot in the
    // packed entry. If the fields 3 and 7 are made, madeCopies_ becomes 3, 7 and their totals hold
    // 0 and 1. AddOld() reads by the first, CountOldNumber() by the second.
    for (NumberTotal& total : numbers_) {
        if (total.made < 0) continue;
        copies.push_back(total.made);
        total.made = static_cast<int>(copies.size() - 1);
    }
    madeCopies_ = std::move(copies);
    // Of the old record only the bytes from its first slot counted to its last
    // travel (numbers and dates lie together at the end of the old layouts); the
    // slots are found there by their offsets from its start.
    std::size_t first = static_cast<std::size_t>(conversion.recordSize);
    // Starting from the record's end and from 0, the first slot given to span() sets both bounds.
    // A slot of 6 bytes at 200 and one of 4 at 230 give 200 to 234, so 34 bytes travel and the
    // second slot is then found at 30.
    std::size_t end = 0;
    const auto span = [&](std::size_t offset, std::size_t size) {
        first = std::min(first, offset);
        end = std::max(end, offset + size);
    };
    for (const NumberTotal& total : numbers_) {
        if (total.from == From::Real) span(total.offset, legacy::layouts::RealSlot::Size());
        if (total.from == From::Byte) span(total.offset, legacy::layouts::ByteSlot::Size());
        if (total.from == From::Int32) span(total.offset, legacy::layouts::Int32Slot::Size());
    }
    for (const DateTotal& total : dates_) span(total.offset, legacy::layouts::DateSlot::Size());
    if (deletionFlag_) span(deletionFlag_->offset, legacy::layouts::ByteSlot::Size());
    // With no slot counted the bounds are still crossed, and their unsigned difference would be
    // enormous; both become 0 and the span is empty.
    if (end <= first) first = end = 0;
    spanStart_ = first;
    spanSize_ = end - first;
    // From here on the offsets are valid only against a pointer moved on by spanStart_, which is
    // what CountOldSpan() expects from its callers. A made number has no slot in the old record.
    for (NumberTotal& total : numbers_)
        if (total.from != From::Made) total.offset -= first;
    for (DateTotal& total : dates_) total.offset -= first;
    if (deletionFlag_) deletionFlag_->offset -= first;
    entrySize_ = sizeof(std::int32_t) + spanSize_ + madeCopies_.size() * MadeSize;
    // Made last, because its lists take their sizes from numbers_ and dates_.
    table_ = NewTableSide();
}

ControlTotals::OldPart ControlTotals::NewOldPart() const {
    return {.records = 0, .deleted = 0, .numbers = std::vector<OldNumber>(numbers_.size()),
            .dates = std::vector<Dates>(dates_.size())};
}

// The old side's threads start with the first record handed over.
void ControlTotals::StartOldSide() {
    // A block holds its count of records, the place of its first among the records
    // written, then the records.
    oldSide_ = std::make_unique<WorkBeside>(
        [this](const std::vector<char>& block, int worker) {
            std::uint32_t count = 0;
            std::int64_t first = 0;
            std::memcpy(&count, block.data(), sizeof count);
            std::memcpy(&first, block.data() + sizeof count, sizeof first);
            // Each worker counts into its own part, so the counting needs no lock.
            OldPart& part = oldParts_[static_cast<std::size_t>(worker)];
            for (std::size_t i = 0; i < count; ++i)
                CountOld(block.data() + BlockHead + i * entrySize_, first + static_cast<std::int64_t>(i), part);
        },
        OldSideThreads());
    // Sized after the workers are made, since only then is their number known. No block has been
    // handed over yet, so no worker is using a part.
    oldParts_.assign(static_cast<std::size_t>(oldSide_->Workers()), NewOldPart());
}

void ControlTotals::CountOldOnThreads(int parts) {
    // Must be called before CountOldBatch(), with at least as many parts as will be numbered
    // there; it replaces the earlier parts and their counts.
    batchParts_.assign(static_cast<std::size_t>(std::max(parts, 1)), NewOldPart());
}

void ControlTotals::CountOldBatch(int part, const std::uint8_t* olds, std::size_t oldSize, const std::int32_t* recNos,
                                  std::int32_t count, std::int64_t firstOrdinal) {
    // Nothing is copied: the records are counted where the caller holds them. Two threads must not
    // use the same part at once. No made numbers are passed on, so this way is only for a
    // conversion that has none among its totals; CountOldNumber() would read them through a null
    // pointer.
    OldPart& counted = batchParts_[static_cast<std::size_t>(part)];
    for (std::int32_t i = 0; i < count; ++i)
        CountOldSpan(recNos[i], olds + oldSize * static_cast<std::size_t>(i) + spanStart_, nullptr, firstOrdinal + i,
                     counted);
}

// Defined here, where WorkBeside is a complete type, as destroying oldSide_ needs.
ControlTotals::~ControlTotals() = default;

void ControlTotals::AddOld(std::int32_t recNo, OldRecord record, const FieldValue* made) {
    if (!oldSide_) StartOldSide();
    // A block holds its count of records, then the records; it is made once at its
    // full size and filled again as it comes back, so that nothing is cleared per record.
    if (filling_.empty()) {
        // An empty filling_ means that no block is in hand, either at the start or after HandOld()
        // gave the last one away.
        filling_ = oldSide_->Spare();
        filling_.resize(BlockHead + RecordsPerBlock * entrySize_);
        filled_ = 0;
    }
    char* entry = filling_.data() + BlockHead + filled_ * entrySize_;
    std::memcpy(entry, &recNo, sizeof recNo);
    // The record is copied because the threads count it later, when the caller may have put the
    // next one in its place.
    std::memcpy(entry + sizeof recNo, record + spanStart_, spanSize_);
    char* number = entry + sizeof recNo + spanSize_;
    // Without made values, or with one of another type, the kind stays None and the field is
    // counted on neither the fitting nor the unfit side. An int32 travels as a long double, which
    // holds it exactly, so turning it back loses nothing.
    for (const int copy : madeCopies_) {
        MadeKind kind = MadeKind::None;
        long double value = 0;
        if (made) {
            const FieldValue& given = made[copy];
            if (const auto* real = std::get_if<long double>(&given)) kind = MadeKind::Real, value = *real;
            if (const auto* whole = std::get_if<std::int32_t>(&given)) kind = MadeKind::Whole, value = *whole;
        }
        number[0] = static_cast<char>(kind);
        std::memcpy(number + 1, &value, sizeof value);
        number += MadeSize;
    }
    if (++filled_ == RecordsPerBlock) HandOld();
}

void ControlTotals::HandOld() {
    // The block keeps its full size, so the head has to tell how many entries are valid. Of 5000
    // records the first block has count 4096 and first place 0, the second count 904 and first
    // place 4096.
    const auto count = static_cast<std::uint32_t>(filled_);
    std::memcpy(filling_.data(), &count, sizeof count);
    std::memcpy(filling_.data() + sizeof count, &handed_, sizeof handed_);
    handed_ += static_cast<std::int64_t>(filled_);
    // The exchange leaves filling_ empty, which makes the next AddOld() fetch another block.
    oldSide_->Hand(std::exchange(filling_, {}));
    filled_ = 0;
}

void ControlTotals::FinishOld() {
    // The last block is usually only partly full and would otherwise never be counted. Finish()
    // has to come before AddUpOld(), which reads the workers' parts without a lock; the batches
    // must be done by then too.
    if (!filling_.empty()) HandOld();
    if (oldSide_) oldSide_->Finish();
    AddUpOld();
}

// The threads' parts into the totals. Each thread took its blocks in the records'
// order, so its list holds its first values that did not fit; the first of all
// are among those.
void ControlTotals::AddUpOld() {
    std::vector<OldPart*> parts;
    for (OldPart& part : oldParts_) parts.push_back(&part);
    for (OldPart& part : batchParts_) parts.push_back(&part);
    for (OldPart* each : parts) {
        OldPart& part = *each;
        oldRecords_ += part.records;
        oldDeleted_ += part.deleted;
        for (std::size_t i = 0; i < numbers_.size(); ++i) {
            NumberTotal& total = numbers_[i];
            OldNumber& counted = part.numbers[i];
            total.fit += counted.fit;
            total.unfit += counted.unfit;
            total.fitSum += counted.fitSum;
            total.unfitSum += counted.unfitSum;
            total.unfitPlaces += counted.unfitPlaces;
            total.unfitListed.insert(total.unfitListed.end(), counted.unfitListed.begin(), counted.unfitListed.end());
        }
        for (std::size_t i = 0; i < dates_.size(); ++i) dates_[i].old.Add(part.dates[i]);
        // Emptied once added, so that a repeated call does not count the part twice.
        part = NewOldPart();
    }
    for (NumberTotal& total : numbers_) {
        // The threads' lists follow one another here, not the records' order. Sorting before the
        // cut keeps the earliest values, and UnfitFields() relies on that order.
        std::sort(total.unfitListed.begin(), total.unfitListed.end(),
                  [](const OldUnfit& a, const OldUnfit& b) { return a.ordinal < b.ordinal; });
        if (total.unfitListed.size() > ListedPerField) total.unfitListed.resize(ListedPerField);
    }
}

void ControlTotals::CountOld(const char* entry, std::int64_t ordinal, OldPart& part) const {
    // Unpacks an entry as AddOld() laid it out: record number, span, made numbers. The number is
    // copied out because an entry need not start at an aligned address.
    std::int32_t recNo = 0;
    std::memcpy(&recNo, entry, sizeof recNo);
    CountOldSpan(recNo, reinterpret_cast<OldRecord>(entry + sizeof recNo), entry + sizeof recNo + spanSize_, ordinal,
                 part);
}

void ControlTotals::CountOldSpan(std::int32_t recNo, OldRecord record, const char* made, std::int64_t ordinal,
                                 OldPart& part) const {
    // The record pointer is the start of the span, not of the old record; the offsets were moved
    // to match in the constructor.
    if (deletionFlag_ && legacy::layouts::Get(record, *deletionFlag_) != 0) ++part.deleted;
    for (std::size_t i = 0; i < numbers_.size(); ++i)
        CountOldNumber(numbers_[i], part.numbers[i], recNo, record, made, ordinal);
    for (std::size_t i = 0; i < dates_.size(); ++i) {
        platform::DateTimeParts parts;
        const bool valid = platform::DecodeDateTime(legacy::ReadDateTime(record, dates_[i].offset), parts);
        // A date that cannot be decoded becomes 0, which Dates::Add skips, so it is expected to be
        // blank in the table. 15 March 2024 becomes 20240315, the form ReadFieldDate() gives, so
        // the two sides compare as plain integers.
        part.dates[i].Add(valid ? parts.year * 10000 + parts.month * 100 + parts.day : 0);
    }
    ++part.records;
}

void ControlTotals::CountOldNumber(const NumberTotal& total, OldNumber& counted, std::int32_t recNo, OldRecord record,
                                   const char* made, std::int64_t ordinal) const {
    // Decides, from the old value alone, whether the field can hold it at full precision. What
    // fits is expected whole in the table; the rest is expected there in a changed form and is
    // counted apart, with its sum, its place and a few examples.
    const auto& texts = Texts();
    Wide256 value;
    bool number = false;
    bool fits = false;
    std::string word = texts.totalOutOfRange;
    // The value is scaled to the field's decimals for the sum, but its width is tested without
    // them: 12345 fits a field of 6 with 2 decimals, though 12345.00 would not.
    const auto whole = [&](std::int64_t n) {
        value = ScaleWhole(n, total.decimals);
        number = true;
        fits = WholeFits(n, total.length);
    };
    switch (total.from) {
        case From::Real: {
            const legacy::Real48Parts real = legacy::ReadReal48Parts(record, total.offset);
            number = ScaleBinary(real.negative, real.significand, real.exponent, total.decimals, value);
            // Here the decimals count towards the width: 12345.67 takes 8 characters and is unfit
            // for a field of 7.
            fits = number && TextLength(value, total.decimals) <= total.length;
            break;
        }
        case From::Byte: whole(legacy::ReadByte(record, total.offset)); break;
        case From::Int32: whole(legacy::ReadInt32(record, total.offset)); break;
        default: {
            const char* given = made + static_cast<std::size_t>(total.made) * MadeSize;
            long double real = 0;
            std::memcpy(&real, given + 1, sizeof real);
            switch (static_cast<MadeKind>(given[0])) {
                // Matches AddNew(), which passes over an empty field without counting it.
                case MadeKind::None: return;  // no value: the field stays blank
                case MadeKind::Whole: whole(static_cast<std::int64_t>(real)); break;
                case MadeKind::Real:
                    number = ScaleValue(real, total.decimals, value);
                    fits = number && TextLength(value, total.decimals) <= total.length;
                    if (std::isnan(real)) word = texts.totalNotANumber;
                    break;
            }
        }
    }
    if (fits) {
        ++counted.fit;
        counted.fitSum += value;
        return;
    }
    ++counted.unfit;
    // A value that could not be scaled has no amount to add; it is still counted and listed, with
    // a word in place of the number.
    if (number) counted.unfitSum += value;
    counted.unfitPlaces += Place(ordinal);
    // The list is bounded for each part, the counts and sums are not. Records are numbered from 0
    // inside and from 1 where a person reads them.
    if (counted.unfitListed.size() < ListedPerField)
        counted.unfitListed.push_back({ordinal, recNo + 1, number ? value.Text(total.decimals) : word});
}

std::unique_ptr<ControlTotals::TableSide> ControlTotals::NewTableSide() const {
    auto side = std::make_unique<TableSide>();
    side->numbers.resize(numbers_.size());
    side->dates.resize(dates_.size());
    return side;
}

// Counts one record image as the table holds it. It changes only the side given, so several
// threads can count at once, each with a side from NewTableSide(). The ordinal must be the one the
// old side used for the same record, or the places will not agree.
void ControlTotals::AddNew(TableSide& side, const char* image, std::int64_t ordinal) const {
    ++side.records;
    if (image[0] == '*')
        ++side.deleted;
    else if (image[0] != ' ')
        ++side.otherMarks;
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        const NumberTotal& total = numbers_[i];
        Stored& stored = side.numbers[i];
        const std::string_view text(image + total.at, total.length);
        Wide256 value;
        int fraction = -1;
        const FieldNumber read = ReadFieldNumber(text, total.decimals, value, fraction);
        if (read == FieldNumber::Empty) continue;
        if (read == FieldNumber::Other) {
            ++stored.other;
            continue;
        }
        // Stored whole: with every decimal of the field, and integers without any.
        const bool integer = total.from == From::Byte || total.from == From::Int32;
        // With 2 decimals, 1234.50 is whole and 12345.6 is mended, having given up a decimal to
        // fit. A number from an integer source, or in a field without decimals, is whole only if
        // it has no fraction.
        const bool wholeText = read == FieldNumber::Number &&
                               (integer || total.decimals == 0 ? fraction < 0 : fraction == total.decimals);
        if (wholeText) {
            ++stored.whole;
            stored.wholeSum += value;
            continue;
        }
        ++stored.mended;
        // A mended field that holds no number is counted and placed but adds nothing to the sum.
        if (read == FieldNumber::Number) stored.mendedSum += value;
        stored.places += Place(ordinal);
        if (stored.listed.size() < ListedPerField) stored.listed.push_back({ordinal, std::string(text)});
    }
    for (std::size_t i = 0; i < dates_.size(); ++i)
        side.dates[i].Add(ReadFieldDate(std::string_view(image + dates_[i].at, 8)));
}

void ControlTotals::TakeTableSide(const TableSide& part) {
    // Parts have to be taken in the records' order: the listed values are cut off at the limit
    // without sorting, and UnfitFields() expects them in order.
    TableSide& side = *table_;
    side.records += part.records;
    side.deleted += part.deleted;
    side.otherMarks += part.otherMarks;
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        Stored& stored = side.numbers[i];
        const Stored& more = part.numbers[i];
        stored.whole += more.whole;
        stored.mended += more.mended;
        stored.other += more.other;
        stored.wholeSum += more.wholeSum;
        stored.mendedSum += more.mendedSum;
        stored.places += more.places;
        for (const StoredMended& listed : more.listed)
            if (stored.listed.size() < ListedPerField) stored.listed.push_back(listed);
    }
    for (std::size_t i = 0; i < dates_.size(); ++i) side.dates[i].Add(part.dates[i]);
}

bool ControlTotals::WholeAgree(std::size_t number) const {
    const NumberTotal& t = numbers_[number];
    const Stored& stored = table_->numbers[number];
    // Values that fit must be in the table exactly, so both their count and their sum have to be
    // equal.
    return t.fit == stored.whole && t.fitSum == stored.wholeSum;
}

bool ControlTotals::UnfitAgree(std::size_t number) const {
    const NumberTotal& t = numbers_[number];
    const Stored& stored = table_->numbers[number];
    // The amounts are not compared, because a mended value may differ from the old one. The sum of
    // places shows whether the same records are concerned, which equal counts alone would not.
    return t.unfit == stored.mended && t.unfitPlaces == stored.places;
}

std::vector<TotalRow> ControlTotals::Rows() const {
    const auto& texts = Texts();
    const TableSide& table = *table_;
    std::vector<TotalRow> rows;
    const auto row = [&rows](const std::string& field, const std::string& what, TotalValue old, TotalValue read,
                             TotalValue explained, bool agrees) {
        rows.push_back({field, what, old, read, explained, agrees});
    };
    row({}, texts.totalRecords, Count(oldRecords_), Count(table.records), {}, oldRecords_ == table.records);
    row({}, texts.totalDeleted, Count(oldDeleted_), Count(table.deleted), {}, oldDeleted_ == table.deleted);
    // The expected count is 0, so this row appears only when something is wrong and never agrees;
    // the same goes for the rows of texts that are no numbers or no dates.
    if (table.otherMarks != 0) row({}, texts.totalOtherMarks, Count(0), Count(table.otherMarks), {}, false);
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        const NumberTotal& t = numbers_[i];
        const Stored& stored = table.numbers[i];
        const bool unfit = t.unfit > 0 || stored.mended > 0;
        row(t.field, texts.totalCount, Count(t.fit + t.unfit), Count(stored.whole + stored.mended + stored.other), {},
            t.fit + t.unfit == stored.whole + stored.mended + stored.other && stored.other == 0);
        // The sums may differ and the row still agree, as the verdict rests on the whole values
        // alone. If 12345.67 was stored as 12345.7, the explained difference is 0.03, the table's
        // mended sum less the old unfit sum.
        row(t.field, texts.totalSum, Amount(t.fitSum + t.unfitSum, t.decimals),
            Amount(stored.wholeSum + stored.mendedSum, t.decimals),
            unfit ? Amount(stored.mendedSum - t.unfitSum, t.decimals) : TotalValue{}, WholeAgree(i));
        if (unfit) row(t.field, texts.totalUnfit, Count(t.unfit), Count(stored.mended), {}, UnfitAgree(i));
        if (stored.other != 0) row(t.field, texts.totalNotNumbers, Count(0), Count(stored.other), {}, false);
    }
    for (std::size_t i = 0; i < dates_.size(); ++i) {
        const DateTotal& t = dates_[i];
        const Dates& read = table.dates[i];
        row(t.field, texts.totalDates, Count(t.old.count), Count(read.count), {}, t.old.count == read.count);
        row(t.field, texts.totalFirstDate, Date(t.old.first), Date(read.first), {}, t.old.first == read.first);
        row(t.field, texts.totalLastDate, Date(t.old.last), Date(read.last), {}, t.old.last == read.last);
        if (read.other != 0) row(t.field, texts.totalNotDates, Count(0), Count(read.other), {}, false);
    }
    return rows;
}

bool ControlTotals::Agree() const {
    // The verdict is taken from the rows themselves, so a row added to Rows() takes part in it.
    const std::vector<TotalRow> rows = Rows();
    return std::all_of(rows.begin(), rows.end(), [](const TotalRow& row) { return row.agrees; });
}

std::string ControlTotals::Disagreement() const {
    const auto& texts = Texts();
    const TableSide& table = *table_;
    // Tests the same conditions as Rows(), grouped by field, so something is named exactly when
    // Agree() is false. A check changed in one has to be changed in the other.
    std::vector<std::string> named;
    const auto side = [&texts](const std::string& old, const std::string& read) {
        return texts.totalInOld + old + texts.totalInTable + read;
    };
    const auto counted = [&texts](std::int64_t n, const Wide256& sum, int decimals) {
        return Decimal(n) + texts.totalSumOf + sum.Text(decimals) + ")";
    };
    const auto field = [&texts](const std::string& name) { return texts.totalField + name + ", "; };
    if (oldRecords_ != table.records) named.push_back(texts.totalRecords + side(Decimal(oldRecords_), Decimal(table.records)));
    if (oldDeleted_ != table.deleted) named.push_back(texts.totalDeleted + side(Decimal(oldDeleted_), Decimal(table.deleted)));
    if (table.otherMarks != 0) named.push_back(texts.totalOtherMarks + side("0", Decimal(table.otherMarks)));
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        const NumberTotal& t = numbers_[i];
        const Stored& stored = table.numbers[i];
        if (!WholeAgree(i))
            named.push_back(field(t.field) + texts.totalWhole +
                            side(counted(t.fit, t.fitSum, t.decimals), counted(stored.whole, stored.wholeSum, t.decimals)));
        // With equal counts only the places can differ, and the added words say so; otherwise the
        // two counts speak for themselves.
        if (!UnfitAgree(i))
            named.push_back(field(t.field) + texts.totalUnfit + side(Decimal(t.unfit), Decimal(stored.mended)) +
                            (t.unfit == stored.mended ? texts.totalElsewhere : ""));
        if (stored.other != 0) named.push_back(field(t.field) + texts.totalNotNumbers + side("0", Decimal(stored.other)));
    }
    for (std::size_t i = 0; i < dates_.size(); ++i) {
        const DateTotal& t = dates_[i];
        const Dates& read = table.dates[i];
        const auto range = [&texts](const Dates& d) {
            return Decimal(d.count) + " (" + TotalText(Date(d.first)) + texts.totalDateTo + TotalText(Date(d.last)) + ")";
        };
        if (t.old.count != read.count || t.old.first != read.first || t.old.last != read.last)
            named.push_back(field(t.field) + texts.totalDates + side(range(t.old), range(read)));
        if (read.other != 0) named.push_back(field(t.field) + texts.totalNotDates + side("0", Decimal(read.other)));
    }
    constexpr std::size_t MostNamed = 3;
    std::string text;
    // The opening words come with the first item, so the text stays empty when nothing disagrees.
    // Of five differences three are written out and the last two only counted.
    for (std::size_t i = 0; i < named.size() && i < MostNamed; ++i)
        text += (i == 0 ? texts.totalsDisagree : "; ") + named[i];
    if (named.size() > MostNamed) text += texts.totalsMore + Decimal(static_cast<std::int64_t>(named.size() - MostNamed));
    return text;
}

std::vector<UnfitField> ControlTotals::UnfitFields() const {
    std::vector<UnfitField> fields;
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        const NumberTotal& t = numbers_[i];
        const Stored& mended = table_->numbers[i];
        if (t.unfit == 0 && mended.mended == 0) continue;
        // The sides may disagree, so the larger count is given; the listed values are at most
        // ListedPerField and may be fewer than the count.
        UnfitField field{.field = t.field, .count = std::max(t.unfit, mended.mended), .listed = {}};
        // The two lists in the records' order: paired by their place among the records written.
        auto stored = mended.listed.begin();
        for (const OldUnfit& old : t.unfitListed) {
            while (stored != mended.listed.end() && stored->ordinal < old.ordinal) ++stored;
            // If the old list has places 5 and 9 and the stored one 5 and 12, the value at 5 gets
            // its stored text and the one at 9 an empty one. The stored position only moves
            // forward, which needs both lists in ascending order.
            const bool same = stored != mended.listed.end() && stored->ordinal == old.ordinal;
            field.listed.push_back({old.record, old.value, same ? stored->stored : std::string()});
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

std::string TotalText(const TotalValue& value) {
    switch (value.kind) {
        case TotalValue::Kind::None: return {};
        case TotalValue::Kind::Count: return value.number.Text(0);
        case TotalValue::Kind::Amount: return value.number.Text(value.decimals);
        case TotalValue::Kind::Date:
            // Day, month and the whole year, whatever the regional settings: a date of
            // the data, which may lie in any century.
            if (value.date == 0) return Texts().totalNoDate;
            // 20240315 gives 15.3.2024, without leading zeros.
            return Decimal(value.date % 100) + "." + Decimal(value.date / 100 % 100) + "." + Decimal(value.date / 10000);
    }
    return {};
}

} // namespace convert
