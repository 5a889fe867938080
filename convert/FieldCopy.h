#pragma once
// One field of a new record and where its value comes from in the old record. A
// converter is a list of these, so the fields it writes are known before the first
// record: a target that lacks one is found when it is bound, not once per record.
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

struct FieldCopy {
    const char* field;
    // recNo is the record's place in the old file, skipped records included.
    std::function<FieldValue(OldRecord record, std::int32_t recNo)> value;
};

// The usual copies: a slot's value to the setter of its kind, as the old encodings
// give them (texts and characters byte for byte, bytes as numbers 0 to 255).
FieldCopy Copy(const char* field, legacy::layouts::TextSlot slot);
FieldCopy Copy(const char* field, legacy::layouts::CharSlot slot);
FieldCopy Copy(const char* field, legacy::layouts::RealSlot slot);
FieldCopy Copy(const char* field, legacy::layouts::DateSlot slot);
FieldCopy Copy(const char* field, legacy::layouts::ByteSlot slot);
FieldCopy Copy(const char* field, legacy::layouts::Int32Slot slot);
FieldCopy Copy(const char* field, legacy::layouts::BoolSlot slot);

// Hands the value to the target's setter for the field (by its number).
void WriteField(dbTable& target, int fieldNo, const FieldValue& value);

} // namespace convert
