#pragma once
// The field copies of a conversion bound to the target table once, before the
// first record: each copy knows the place and width of its field in the record
// buffer, so the usual copies (texts, characters, reals, dates, bytes, integers,
// truth values, times of day into fields of their kind) write their bytes there
// directly. Every other copy (values the converter makes, memo texts, a value
// into a field of another kind) goes through the table's setter for its value.
// Both ways give the same bytes, and numbers that must be mended are counted the
// same (dbTable::MendedNumbers). The regional settings that a time of day is
// written in are taken when the slots are bound, on the thread that binds them:
// FillImage reads those, never the process's, whichever thread it runs on.
#include <cstdint>
#include <vector>

#include "convert/FieldCopy.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

class dbTable;

namespace convert {

struct Conversion;

class FieldSlots {
public:
    // Every field of the conversion must be in the target (see MissingFields).
    FieldSlots(dbTable& target, const Conversion& conversion);

    // The deletion mark and every field of the target's current record, from the
    // old record; recNo is its place in the old file.
    void Fill(OldRecord record, std::int32_t recNo);

    // Whether every copy writes its field in place and the record has no deletion
    // mark to set: nothing of the table is then needed to make a record, and
    // FillImage can make it on any thread.
    bool AllInPlace() const;
    // Fill's copies of such a conversion into an image that holds the target's blank
    // record; numbers made to fit are added to `mended`. Reads nothing but its
    // arguments, the bound slots and their settings.
    void FillImage(char* image, OldRecord record, std::int64_t& mended) const;

private:
    struct Slot {
        // Where the value comes from; Made for every copy that goes through its setter.
        FieldCopy::From path = FieldCopy::From::Made;
        std::uint8_t length = 0;    // the field's width
        std::uint8_t decimals = 0;  // of a number field
        std::uint16_t at = 0;       // where the field starts in the record buffer
        std::size_t from = 0;       // where the value starts in the old record
        std::size_t capacity = 0;   // of a text slot
        int fieldNo = 0;
        const FieldCopy* copy = nullptr;
    };
    // A date-time slot decoded once per record, for the date and the time of day
    // that a movement takes from the same slot.
    struct Moment {
        bool decoded = false;
        std::size_t from = 0;
        bool valid = false;
        platform::DateTimeParts parts;
    };

    static const Moment& Decoded(OldRecord record, std::size_t from, Moment& moment);
    // One copy in place into the record at buffer; false for one that goes
    // through its setter.
    bool Place(const Slot& slot, char* buffer, OldRecord record, Moment& moment, std::int64_t& mended) const;
    // The copies in place that Place does not make itself.
    void Put(const Slot& slot, char* at, OldRecord record, Moment& moment, std::int64_t& mended) const;
    static void PutNumberText(const Slot& slot, char* at, const char* digits, std::size_t n, std::int64_t& mended);

    dbTable& target_;
    const Conversion& conversion_;
    std::vector<Slot> slots_;
    const platform::RegionalSettings regional_;
};

} // namespace convert
