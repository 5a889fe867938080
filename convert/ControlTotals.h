#pragma once
// The control totals of a converted table, made twice and independently: from the
// old records as the converter was given them (each number rounded to its field's
// decimals, as the field stores it), and from the table as the check reads it
// back (the fields' texts read as numbers and dates). Per number field filled from
// an old number: the count of its values and their sum; per date field: the count,
// the earliest and the latest date; per table: the records and the deletion marks.
//
// A value that does not fit its field is stored as '*' or with fewer decimals.
// Each side finds those values on its own: the old one by the length of the
// value's text, the table's by the text itself (the '*' fill, fewer decimals than
// the field has). The totals agree when the values that fit were stored whole (the
// same count and the same sum on both sides) and the values that did not fit are
// the same records on both sides; their difference is then what those values
// account for. The first ListedPerField of them are listed, every one is counted;
// memory stays flat whatever the table's size.
//
// The old side is worked on by a thread of its own beside the conversion (each
// record handed over as a copy); the table's side takes the records read back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/FieldCopy.h"
#include "convert/ScaledNumber.h"
#include "legacy/layouts/Slots.h"

class dbTable;

namespace convert {

struct Conversion;
class WorkBeside;

// One value that did not fit its field.
struct UnfitValue {
    std::int32_t record = 0;  // its place in the old file, from 1
    std::string oldValue;     // at the field's decimals, or a word for a value that is no number
    std::string stored;       // the field's bytes as the table holds them
};

struct UnfitField {
    std::string field;
    std::int64_t count = 0;          // every one of them
    std::vector<UnfitValue> listed;  // the first ListedPerField, in record order
};

// A total as it is shown: a count, an amount at the field's decimals, or a date.
struct TotalValue {
    enum class Kind { None, Count, Amount, Date };
    Kind kind = Kind::None;
    Wide256 number;         // Count and Amount (scaled by 10^decimals)
    int decimals = 0;
    std::int32_t date = 0;  // Date: yyyymmdd, 0 when there is none
};

struct TotalRow {
    std::string field;     // empty for the table's own totals
    std::string what;      // what is counted (Texts())
    TotalValue old;        // from the old records
    TotalValue table;      // from the table as read back
    TotalValue explained;  // the difference the values that did not fit account for; None when none
    bool agrees = true;
};

class ControlTotals {
public:
    static constexpr std::size_t ListedPerField = 1000;
    // The threads the old side is counted on: one on a machine with one or two
    // processors, up to four where there are more.
    static int OldSideThreads();

    // The number and date fields of the target that the conversion fills from old
    // numbers and dates.
    ControlTotals(const dbTable& target, const Conversion& conversion);
    ~ControlTotals();
    ControlTotals(const ControlTotals&) = delete;
    ControlTotals& operator=(const ControlTotals&) = delete;

    // The old side: a record the converter was given (after its preparation), in
    // the order of the records written; `made` holds the values of the made copies
    // by their place in the conversion's list (FieldSlots::MadeNumbers), nullptr
    // when it made none. Copied: the record may change once this returns.
    void AddOld(std::int32_t recNo, OldRecord record, const FieldValue* made);
    // Instead of AddOld, for the records of whole images made in batches on `parts`
    // threads (ImageMaker::SetBatchWork): each thread counts its batches where they
    // lie, into part `part`, each record with its place among the records written.
    // Set before the first batch; a thread takes its batches in their order.
    void CountOldOnThreads(int parts);
    void CountOldBatch(int part, const std::uint8_t* olds, std::size_t oldSize, const std::int32_t* recNos,
                       std::int32_t count, std::int64_t firstOrdinal);
    // Waits until every record handed over is counted.
    void FinishOld();

    // The table's side, in parts that may be taken on threads of their own: a part
    // counts record images as read back, each with its place among the records this
    // conversion wrote (from 0); the parts are then taken in the records' order.
    struct TableSide;
    std::unique_ptr<TableSide> NewTableSide() const;
    void AddNew(TableSide& side, const char* image, std::int64_t ordinal) const;
    void TakeTableSide(const TableSide& side);

    std::vector<TotalRow> Rows() const;
    bool Agree() const;
    // The totals that do not agree, for the check's reason ("kontrolní součty
    // nesouhlasí: ..."); empty when all agree.
    std::string Disagreement() const;
    // The fields with values that did not fit, each with the first ones listed.
    std::vector<UnfitField> UnfitFields() const;

private:
    struct OldUnfit {
        std::int64_t ordinal = 0;  // among the records written
        std::int32_t record = 0;
        std::string value;
    };
    struct StoredMended {
        std::int64_t ordinal = 0;
        std::string stored;
    };
public:
    // The table's side of a number field: the values stored whole, those mended,
    // and texts that are no number.
    struct Stored {
        std::int64_t whole = 0, mended = 0, other = 0;
        Wide256 wholeSum, mendedSum;
        std::uint64_t places = 0;  // of the mended values (see Place)
        std::vector<StoredMended> listed;
    };
    struct Dates {
        std::int64_t count = 0;
        std::int32_t first = 0;  // yyyymmdd
        std::int32_t last = 0;
        std::int64_t other = 0;  // texts that are no date
        void Add(std::int32_t date);
        void Add(const Dates& part);
    };

private:
    struct NumberTotal {
        std::string field;
        FieldCopy::From from = FieldCopy::From::Made;
        std::size_t offset = 0;  // of its slot in the old record
        int made = -1;           // its place among the made numbers of a record handed over
        std::size_t at = 0;      // of its field in the record image
        std::size_t length = 0;
        int decimals = 0;
        // Old side: the values that fit, and those that do not.
        std::int64_t fit = 0, unfit = 0;
        Wide256 fitSum, unfitSum;
        std::uint64_t unfitPlaces = 0;
        std::vector<OldUnfit> unfitListed;
    };
    struct DateTotal {
        std::string field;
        std::size_t offset = 0;
        std::size_t at = 0;
        Dates old;
    };
    bool WholeAgree(std::size_t number) const;
    bool UnfitAgree(std::size_t number) const;

    // What a thread of the old side counted, of the blocks it was given; the parts
    // are added up once every record is counted.
    struct OldNumber {
        std::int64_t fit = 0, unfit = 0;
        Wide256 fitSum, unfitSum;
        std::uint64_t unfitPlaces = 0;
        std::vector<OldUnfit> unfitListed;  // its first, by their place among the records written
    };
    struct OldPart {
        std::int64_t records = 0, deleted = 0;
        std::vector<OldNumber> numbers;  // as numbers_
        std::vector<Dates> dates;        // as dates_
    };
    // One record handed over (its place in the old file, the bytes of its slots, the
    // made numbers), with its place among the records written.
    void CountOld(const char* entry, std::int64_t ordinal, OldPart& part) const;
    // The same from the span's bytes where they lie.
    void CountOldSpan(std::int32_t recNo, OldRecord span, const char* made, std::int64_t ordinal, OldPart& part) const;
    OldPart NewOldPart() const;
    void StartOldSide();
    void CountOldNumber(const NumberTotal& total, OldNumber& counted, std::int32_t recNo, OldRecord record,
                        const char* made, std::int64_t ordinal) const;
    void AddUpOld();

    // The bytes of an old record that travel with it: those of its slots counted.
    std::size_t spanStart_ = 0;
    std::size_t spanSize_ = 0;
    std::vector<int> madeCopies_;  // the made numbers that travel with a record, by their copy's place
    std::size_t entrySize_ = 0;
    std::optional<legacy::layouts::ByteSlot> deletionFlag_;
    std::int64_t oldRecords_ = 0, oldDeleted_ = 0;
    std::vector<NumberTotal> numbers_;
    std::vector<DateTotal> dates_;
    std::unique_ptr<TableSide> table_;
    void HandOld();
    std::vector<char> filling_;  // records on their way to the old side's threads
    std::size_t filled_ = 0;
    std::int64_t handed_ = 0;    // records handed over before the one filling
    std::vector<OldPart> oldParts_;    // one per thread of the old side
    std::vector<OldPart> batchParts_;  // one per thread that counts batches
    std::unique_ptr<WorkBeside> oldSide_;
};

struct ControlTotals::TableSide {
    std::int64_t records = 0, deleted = 0, otherMarks = 0;
    std::vector<Stored> numbers;  // as numbers_
    std::vector<Dates> dates;     // as dates_
};

// A total in the log's words: counts and amounts in plain digits with a point,
// dates as day.month.year.
std::string TotalText(const TotalValue& value);

} // namespace convert
