#pragma once
// The control totals of a converted table, made twice and independently: from the
// old records as the converter was given them (each number rounded to its field's
// decimals, as the field stores it), and from the table as the check reads it
// back (the fields' texts read as numbers and dates). Per number field filled from
// an old number: the count of its values and their sum; per date field: the count,
// the earliest and the latest date; per table: the records and the deletion marks.
// A value that did not fit its field (stored as '*' or with fewer decimals) is
// counted, and the first ListedPerField of each field are listed; the table's
// totals must differ from the old ones by exactly what those values account for.
// Memory stays flat whatever the table's size.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/FieldCopy.h"
#include "convert/ScaledNumber.h"
#include "legacy/layouts/Slots.h"

class dbTable;

namespace convert {

struct Conversion;

// One value that did not fit its field.
struct UnfitValue {
    std::int32_t record = 0;  // its place in the old file, from 1
    std::string oldValue;     // at the field's decimals, or a word for a value that is no number
    std::string stored;       // the field's bytes as written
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
    TotalValue explained;  // what the values that did not fit account for; None when nothing
    bool agrees = true;
};

class ControlTotals {
public:
    static constexpr std::size_t ListedPerField = 1000;

    // The number and date fields of the target that the conversion fills from old
    // numbers and dates.
    ControlTotals(const dbTable& target, const Conversion& conversion);

    // The old side: a record the converter was given and the image it made of it
    // (the new record's bytes); `made` holds the values of the made copies by their
    // place in the conversion's list (FieldSlots::MadeNumbers), nullptr when it made none.
    void AddOld(std::int32_t recNo, OldRecord record, const char* image, const FieldValue* made);
    // The table's side: a record image as read back.
    void AddNew(const char* image);

    std::vector<TotalRow> Rows() const;
    bool Agree() const;
    // The totals that do not agree, for the check's reason ("kontrolní součty
    // nesouhlasí: ..."); empty when all agree.
    std::string Disagreement() const;
    // Values that did not fit, in all fields.
    std::int64_t UnfitCount() const;
    // The fields with values that did not fit, each with the first ones listed.
    std::vector<UnfitField> UnfitFields() const;

private:
    struct Amounts {
        std::int64_t count = 0;
        Wide256 sum;
        std::int64_t other = 0;  // texts that are no number
    };
    struct NumberTotal {
        FieldCopy::From from = FieldCopy::From::Made;
        std::size_t offset = 0;  // of its slot in the old record
        std::size_t copy = 0;    // its place in the conversion's list
        std::size_t at = 0;      // of its field in the record image
        std::size_t length = 0;
        int decimals = 0;
        Amounts old, table, unfitShare;
        UnfitField unfit;
    };
    struct Dates {
        std::int64_t count = 0;
        std::int32_t first = 0;  // yyyymmdd
        std::int32_t last = 0;
        std::int64_t other = 0;
        void Add(std::int32_t date);
    };
    struct DateTotal {
        std::string field;
        std::size_t offset = 0;
        std::size_t at = 0;
        Dates old, table;
    };

    void AddOldNumber(NumberTotal& total, std::int32_t recNo, OldRecord record, const char* image,
                      const FieldValue* made);
    void NoteUnfit(NumberTotal& total, std::int32_t recNo, const std::optional<Wide256>& value, const std::string& word,
               const char* image);

    std::optional<legacy::layouts::ByteSlot> deletionFlag_;
    std::int64_t oldRecords_ = 0, oldDeleted_ = 0;
    std::int64_t tableRecords_ = 0, tableDeleted_ = 0, tableOtherMarks_ = 0;
    std::vector<NumberTotal> numbers_;
    std::vector<DateTotal> dates_;
};

// A total in the log's words: counts and amounts in plain digits with a point,
// dates as day.month.year.
std::string TotalText(const TotalValue& value);

} // namespace convert
