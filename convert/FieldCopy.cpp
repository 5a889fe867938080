/*
 * Writes a single field of a new record through the target table's typed setters, from the old
 * record's bytes or from a value made out of them. Write branches on the source fixed when the
 * copy was built: a slot's value goes straight to its setter, while a made value passes through a
 * variant and WriteField. Put enters at that second half, for a caller that already holds the
 * value from Made.
 */
#include "convert/FieldCopy.h"

#include "dbf/dbTable.h"
#include "platform/Locale.h"

namespace convert {
namespace {

// Inherits the call operator of every lambda given, so std::visit picks the handler by the type
// held.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelt out for clang before 17, which does not deduce an aggregate's arguments.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Hands the value to the target's setter for the field (by its number).
void WriteField(dbTable& target, int fieldNo, const FieldValue& value) {
    // A monostate calls no setter. DateTime wraps its double so that a date cannot be mistaken for
    // a real.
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

} // namespace

void FieldCopy::Put(dbTable& target, int fieldNo, const FieldValue& value) { WriteField(target, fieldNo, value); }

void FieldCopy::Write(dbTable& target, int fieldNo, OldRecord record, std::int32_t recNo) const {
    namespace layouts = legacy::layouts;
    switch (from_) {
        // Only this source fills made_; calling it for a slot copy would throw
        // std::bad_function_call.
        case From::Made: WriteField(target, fieldNo, made_(record, recNo)); return;
        // Texts are handed over in place: they are written before the next record is read.
        case From::Text: target.SetFieldStrNo(fieldNo, layouts::View(record, layouts::TextSlot{offset_, capacity_})); return;
        case From::Char: target.SetFieldStrNo(fieldNo, layouts::View(record, layouts::CharSlot{offset_})); return;
        case From::Real: target.SetFieldFloatNo(fieldNo, layouts::Get(record, layouts::RealSlot{offset_})); return;
        case From::Date: target.SetFieldDateNo(fieldNo, layouts::Get(record, layouts::DateSlot{offset_})); return;
        case From::Byte: target.SetFieldIntNo(fieldNo, layouts::Get(record, layouts::ByteSlot{offset_})); return;
        case From::Int32: target.SetFieldIntNo(fieldNo, layouts::Get(record, layouts::Int32Slot{offset_})); return;
        case From::Bool: target.SetFieldBoolNo(fieldNo, layouts::Get(record, layouts::BoolSlot{offset_})); return;
        // Reads a date slot but stores text, so one offset can feed both a Date and a Time copy.
        case From::Time:
            target.SetFieldStrNo(fieldNo, platform::LongTimeText(layouts::Get(record, layouts::DateSlot{offset_})));
            return;
    }
}

} // namespace convert
