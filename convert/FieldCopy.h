#pragma once
// One field of a new record and where its value comes from in the old record. A
// converter is a list of these, so the fields it writes are known before the first
// record: a target that lacks one is found when it is bound, not once per record.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "legacy/layouts/Slots.h"

class dbTable;

namespace convert {

using OldRecord = const std::uint8_t*;

// A date-time for SetFieldDate, apart from the reals that go to SetFieldFloat.
struct DateTime {
    double value;
};
// The value for the field's typed setter; monostate leaves the field as it is. A
// text is either made for the field or seen in place in the old record.
using FieldValue =
    std::variant<std::monostate, std::string, std::string_view, std::int32_t, long double, DateTime, bool>;

// The time of day of a date-time slot, in the long time format of the regional settings.
struct TimeOfDay {
    legacy::layouts::DateSlot slot;
};

// recNo is the record's place in the old file, skipped records included.
using MadeValue = std::function<FieldValue(OldRecord record, std::int32_t recNo)>;

class FieldCopy {
public:
    // A value the converter makes from the old record.
    FieldCopy(const char* name, MadeValue value) : field(name), from_(From::Made), made_(std::move(value)) {}
    // A number the converter makes from old numbers (an amount kept as text, a
    // product of two reals): it counts in the table's control totals as its slots do.
    static FieldCopy Number(const char* name, MadeValue value) {
        FieldCopy copy(name, std::move(value));
        copy.number_ = true;
        return copy;
    }

    // The usual copies: a slot's value to the setter of its kind, as the old
    // encodings give them (texts and characters byte for byte, bytes as numbers 0
    // to 255). They go straight from the slot to the setter, with no value between.
    FieldCopy(const char* name, legacy::layouts::TextSlot slot)
        : field(name), from_(From::Text), offset_(slot.offset), capacity_(slot.capacity) {}
    FieldCopy(const char* name, legacy::layouts::CharSlot slot) : field(name), from_(From::Char), offset_(slot.offset) {}
    FieldCopy(const char* name, legacy::layouts::RealSlot slot) : field(name), from_(From::Real), offset_(slot.offset) {}
    FieldCopy(const char* name, legacy::layouts::DateSlot slot) : field(name), from_(From::Date), offset_(slot.offset) {}
    FieldCopy(const char* name, legacy::layouts::ByteSlot slot) : field(name), from_(From::Byte), offset_(slot.offset) {}
    FieldCopy(const char* name, legacy::layouts::Int32Slot slot)
        : field(name), from_(From::Int32), offset_(slot.offset) {}
    FieldCopy(const char* name, legacy::layouts::BoolSlot slot) : field(name), from_(From::Bool), offset_(slot.offset) {}
    FieldCopy(const char* name, TimeOfDay time) : field(name), from_(From::Time), offset_(time.slot.offset) {}

    // Writes the field of the target's current record (by its number) from the old record.
    void Write(dbTable& target, int fieldNo, OldRecord record, std::int32_t recNo) const;
    // The same in two steps, for a made value that is wanted afterwards: the value,
    // then the field written from it.
    FieldValue Made(OldRecord record, std::int32_t recNo) const { return made_(record, recNo); }
    static void Put(dbTable& target, int fieldNo, const FieldValue& value);

    const char* field;

    // Where the value comes from, for the copies that FieldSlots makes in place.
    enum class From { Made, Text, Char, Real, Date, Byte, Int32, Bool, Time };
    From Source() const { return from_; }
    std::size_t Offset() const { return offset_; }
    std::size_t Capacity() const { return capacity_; }
    // Whether the value is an old number: a real, a byte or an integer of the old
    // record, or a number made from them (Number). Codes made from texts are not.
    bool FromOldNumber() const {
        return from_ == From::Real || from_ == From::Byte || from_ == From::Int32 || number_;
    }

private:
    From from_;
    bool number_ = false;
    std::size_t offset_ = 0;
    std::size_t capacity_ = 0;
    MadeValue made_;
};

// The same copies by name, as the converters list them.
template <typename Slot>
FieldCopy Copy(const char* field, Slot slot) {
    return FieldCopy(field, slot);
}

} // namespace convert
