#include "convert/FieldCopy.h"

#include "dbf/dbTable.h"

namespace convert {
namespace {

template <typename Slot>
FieldCopy SlotCopy(const char* field, Slot slot) {
    return {field, [slot](OldRecord r, std::int32_t) -> FieldValue { return legacy::layouts::Get(r, slot); }};
}

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

} // namespace

// Texts are handed over in place: the copy writes them before the next record is read.
FieldCopy Copy(const char* field, legacy::layouts::TextSlot slot) {
    return {field, [slot](OldRecord r, std::int32_t) -> FieldValue { return legacy::layouts::View(r, slot); }};
}
FieldCopy Copy(const char* field, legacy::layouts::CharSlot slot) {
    return {field, [slot](OldRecord r, std::int32_t) -> FieldValue { return legacy::layouts::View(r, slot); }};
}
FieldCopy Copy(const char* field, legacy::layouts::RealSlot slot) { return SlotCopy(field, slot); }
FieldCopy Copy(const char* field, legacy::layouts::BoolSlot slot) { return SlotCopy(field, slot); }
FieldCopy Copy(const char* field, legacy::layouts::Int32Slot slot) { return SlotCopy(field, slot); }

FieldCopy Copy(const char* field, legacy::layouts::DateSlot slot) {
    return {field, [slot](OldRecord r, std::int32_t) -> FieldValue { return DateTime{legacy::layouts::Get(r, slot)}; }};
}

FieldCopy Copy(const char* field, legacy::layouts::ByteSlot slot) {
    return {field, [slot](OldRecord r, std::int32_t) -> FieldValue {
                return static_cast<std::int32_t>(legacy::layouts::Get(r, slot));
            }};
}

void WriteField(dbTable& target, int fieldNo, const FieldValue& value) {
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [&](const std::string& text) { target.SetFieldStrNo(fieldNo, text); },
                   [&](std::string_view text) { target.SetFieldStrNo(fieldNo, text); },
                   [&](std::int32_t number) { target.SetFieldIntNo(fieldNo, number); },
                   [&](long double number) { target.SetFieldFloatNo(fieldNo, number); },
                   [&](DateTime moment) { target.SetFieldDateNo(fieldNo, moment.value); },
                   [&](bool truth) { target.SetFieldBoolNo(fieldNo, truth); },
               },
               value);
}

} // namespace convert
