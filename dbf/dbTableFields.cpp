// Field access: finding fields, reading them from and writing them into the
// current record's bytes, and the typed setters.
#include <charconv>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <string_view>

#include "dbf/DateText.h"
#include "dbf/FieldFill.h"
#include "dbf/NumberText.h"
#include "dbf/FitToField.h"
#include "dbf/dbTable.h"
#include "platform/Clock.h"
#include "platform/Encoding.h"

namespace {

// "YYYYMMDD", or nothing when the value is no date-time.
std::string DateText(double dateTime) {
    platform::DateTimeParts parts;
    // A value that cannot be decoded gives an empty text, which the date setters pass on, so a
    // date field is then blanked rather than left with its old value.
    if (!platform::DecodeDateTime(dateTime, parts)) return {};
    std::string text(dbf::DateTextLength, '0');
    dbf::PutDateText(parts, text.data());
    return text;
}

}  // namespace

namespace dbf {

int TableLayout::FieldNo(const std::string& name) const {
    if (name.empty()) return 0;
    for (std::int32_t i = 1; i <= fieldCount; ++i) {
        const FieldDesc& field = Field(i);
        if (platform::EqualUpperAscii(std::string_view(field.name, strnlen(field.name, sizeof field.name)), name))
            return i;
    }
    return 0;
}

int TableLayout::TypeCode(int fieldNo) const {
    switch (Field(fieldNo).type) {
        case 'C': return ftCharacter;
        case 'D': return ftDate;
        case 'N': return ftNumeric;
        case 'L': return ftLogical;
        case 'M': return ftMemo;
        default: return ftOther;
    }
}

}  // namespace dbf

bool dbTable::HasField(int fieldNo) const {
    if (binding_.Layout().Names(fieldNo)) return true;
    if (showMessage_) showMessage_(FieldErrorText(""));
    return false;
}

const FieldDesc* dbTable::Field(int fieldNo) const {
    const dbf::TableLayout& layout = binding_.Layout();
    return Valid() && layout.Names(fieldNo) ? &layout.Field(fieldNo) : nullptr;
}

int dbTable::FieldNo(const std::string& name) const { return binding_.Layout().FieldNo(name); }

std::string dbTable::FieldName(int fieldNo) const {
    if (!HasField(fieldNo)) return {};
    return platform::UpperAscii(binding_.Layout().Field(fieldNo).Name());
}

int dbTable::FieldType(int fieldNo) const {
    if (!HasField(fieldNo)) return ftOther;
    return binding_.Layout().TypeCode(fieldNo);
}

std::string_view dbTable::FieldBytes(int fieldNo) const {
    if (!Valid()) return {};
    if (!HasField(fieldNo)) return {};
    const FieldDesc& field = binding_.Layout().Field(fieldNo);
    return std::string_view(record_.Bytes() + field.Position() - 1, field.length);
}

std::string dbTable::GetFieldRaw(int fieldNo) const { return std::string(FieldBytes(fieldNo)); }

std::string dbTable::GetFieldStr(int fieldNo) {
    if (!Valid()) return {};
    if (!HasField(fieldNo)) return {};
    const std::string raw = GetFieldRaw(fieldNo);
    if (binding_.Layout().Field(fieldNo).type != 'M') return std::string(dbf::WithoutTrailingBlanks(raw));
    const std::int32_t block = dbf::WholeNumberOrZero(raw);
    if (block > 0) return ReadMemo(fieldNo, block);
    const std::string* waiting = WaitingMemoText(fieldNo);
    return waiting ? *waiting : std::string();
}

void dbTable::PutFieldText(int fieldNo, std::string_view text) {
    if (HasField(fieldNo)) PlaceFieldText(binding_.Layout().Field(fieldNo), text);
}

void dbTable::PlaceFieldText(const FieldDesc& field, std::string_view text) {
    char* const at = record_.Bytes() + (field.Position() - 1);
    if (field.type == 'N' || field.type == 'M') {
        // A number that fits goes in right-aligned, as FitToField gives it, in place;
        // one that does not is made to fit there.
        const std::string_view number = dbf::WithoutTrailingBlanks(text);
        if (number.size() <= field.length) {
            dbf::FillRightAligned(at, field.length, number);
            return;
        }
        const std::string stored = dbf::FitToField(text, field.type, field.length);
        std::memcpy(at, stored.data(), stored.size());
        record_.CountMended(1);
        return;
    }
    // Left-aligned and cut at the field's length, as FitToField gives it, in place.
    dbf::PlaceLeftAligned(at, field.length, text);
}

void dbTable::SetFieldStrNo(int fieldNo, std::string_view text) {
    if (!Valid()) return;
    if (!HasField(fieldNo)) return;
    const FieldDesc& field = binding_.Layout().Field(fieldNo);
    if (field.type == 'M')
        SetMemoText(fieldNo, std::string(text));
    else
        PlaceFieldText(field, text);
}

void dbTable::SetFieldStr(const std::string& name, const std::string& text) {
    if (!Valid()) return;
    const int fieldNo = FieldNo(name);
    if (fieldNo > 0)
        SetFieldStrNo(fieldNo, text);
    else
        if (showMessage_) showMessage_(FieldErrorText(name));
}

void dbTable::SetFieldInt(const std::string& name, std::int32_t value) { SetFieldStr(name, std::to_string(value)); }

void dbTable::SetFieldFloat(const std::string& name, long double value) {
    const int fieldNo = FieldNo(name);
    if (fieldNo > 0)
        SetFieldFloatNo(fieldNo, value);
    else
        SetFieldStrNo(fieldNo, {});  // the invalid field message
}

void dbTable::SetFieldDate(const std::string& name, double dateTime) { SetFieldStr(name, DateText(dateTime)); }

void dbTable::SetFieldBool(const std::string& name, bool value) { SetFieldStr(name, value ? "Y" : "N"); }

void dbTable::SetFieldIntNo(int fieldNo, std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char digits[12];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    SetFieldStrNo(fieldNo, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

void dbTable::SetFieldFloatNo(int fieldNo, long double value) {
    if (!HasField(fieldNo)) return;
    const FieldDesc& field = binding_.Layout().Field(fieldNo);
    if (field.type == 'N') {
        // Chosen from the exact value: fewer decimals when the field is too narrow.
        if (Valid() && !dbf::PutNumber(value, field.decimals, record_.Bytes() + field.Position() - 1, field.length))
            record_.CountMended(1);
        return;
    }
    std::string text = dbf::FixedText(value, field.decimals);
    if (text.empty()) text = "0.00";
    SetFieldStrNo(fieldNo, text);
}

void dbTable::SetFieldDateNo(int fieldNo, double dateTime) { SetFieldStrNo(fieldNo, DateText(dateTime)); }

void dbTable::SetFieldBoolNo(int fieldNo, bool value) { SetFieldStrNo(fieldNo, value ? "Y" : "N"); }
