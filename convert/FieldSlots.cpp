#include "convert/FieldSlots.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/ConversionStep.h"
#include "dbf/DateText.h"
#include "dbf/FieldFill.h"
#include "dbf/FitToField.h"
#include "dbf/NumberText.h"
#include "dbf/dbTable.h"
#include "legacy/OldFields.h"
#include "platform/Locale.h"

namespace convert {
namespace {

using From = FieldCopy::From;

// Whether a copy from the source writes its field in place: the setter it would
// call stores the value in a field of this type the way the path does. A text goes
// into any field but a number or memo field left-aligned; a real, a byte and an
// integer into a number field right-aligned.
bool InPlace(From from, char type) {
    const bool number = type == 'N';
    const bool text = type != 'N' && type != 'M';
    switch (from) {
        case From::Text:
        case From::Char:
        case From::Date:
        case From::Bool:
        case From::Time: return text;
        case From::Real:
        case From::Byte:
        case From::Int32: return number;
        case From::Made: return false;
    }
    return false;
}

} // namespace

FieldSlots::FieldSlots(dbTable& target, const Conversion& conversion)
    : target_(target), conversion_(conversion), regional_(platform::Regional()) {
    for (const FieldCopy& copy : conversion.fields) {
        Slot slot;
        slot.copy = &copy;
        slot.fieldNo = target.FieldNo(copy.field);
        if (const FieldDesc* described = slot.fieldNo > 0 ? target.Field(slot.fieldNo) : nullptr) {
            const FieldDesc& field = *described;
            if (InPlace(copy.Source(), field.type)) {
                slot.path = copy.Source();
                slot.length = field.length;
                slot.decimals = field.decimals;
                slot.at = static_cast<std::uint16_t>(field.Position() - 1);
                slot.from = copy.Offset();
                slot.capacity = copy.Capacity();
            }
        }
        slots_.push_back(slot);
    }
}

bool FieldSlots::AllInPlace() const {
    if (conversion_.deletionFlag) return false;
    for (const Slot& slot : slots_)
        if (slot.path == From::Made) return false;
    return true;
}

// The copies of most fields in the loop itself: a call per field would cost about
// as much as the copy. False for a copy that goes through its setter.
inline bool FieldSlots::Place(const Slot& slot, char* buffer, OldRecord record, Moment& moment,
                              std::int64_t& mended) const {
    char* const at = buffer + slot.at;
    switch (slot.path) {
        case From::Text:
            dbf::PlaceLeftAligned(at, slot.length, legacy::TextView(record, slot.from, slot.capacity));
            return true;
        case From::Char:
            dbf::PlaceLeftAligned(at, slot.length, std::string_view(reinterpret_cast<const char*>(record + slot.from), 1));
            return true;
        case From::Real: {
            // Straight from the real's binary parts when all its decimals fit; else as the setter decides.
            const legacy::Real48Parts real = legacy::ReadReal48Parts(record, slot.from);
            if (dbf::PutBinaryNumber(real.negative, real.significand, real.exponent, slot.decimals, at, slot.length))
                return true;
            if (!dbf::PutNumber(legacy::ReadReal48(record, slot.from), slot.decimals, at, slot.length)) ++mended;
            return true;
        }
        case From::Made: return false;
        default: Put(slot, at, record, moment, mended); return true;
    }
}

void FieldSlots::Fill(OldRecord record, std::int32_t recNo) {
    if (conversion_.deletionFlag) target_.SetDeleted(legacy::layouts::Get(record, *conversion_.deletionFlag) != 0);
    Moment moment;
    char* const buffer = target_.RecordToFill();
    std::int64_t mended = 0;
    for (const Slot& slot : slots_)
        if (!Place(slot, buffer, record, moment, mended)) slot.copy->Write(target_, slot.fieldNo, record, recNo);
    target_.CountMended(mended);
}

void FieldSlots::FillImage(char* image, OldRecord record, std::int64_t& mended) const {
    Moment moment;
    // Only made when every slot is AllInPlace's: each one is placed.
    for (const Slot& slot : slots_) Place(slot, image, record, moment, mended);
}

const FieldSlots::Moment& FieldSlots::Decoded(OldRecord record, std::size_t from, Moment& moment) {
    if (!moment.decoded || moment.from != from) {
        moment.decoded = true;
        moment.from = from;
        moment.valid = platform::DecodeDateTime(legacy::ReadDateTime(record, from), moment.parts);
    }
    return moment;
}

// A number's digits right-aligned in its field; too many for it, made to fit and
// counted, as the table's setter does.
void FieldSlots::PutNumberText(const Slot& slot, char* at, const char* digits, std::size_t n, std::int64_t& mended) {
    const std::string_view text(digits, n);
    if (n <= slot.length) {
        dbf::FillRightAligned(at, slot.length, text);
        return;
    }
    const std::string stored = dbf::FitToField(text, 'N', slot.length);
    std::memcpy(at, stored.data(), stored.size());
    ++mended;
}

void FieldSlots::Put(const Slot& slot, char* at, OldRecord record, Moment& moments, std::int64_t& mended) const {
    switch (slot.path) {
        // Made in Place, or through the setter.
        case From::Text:
        case From::Char:
        case From::Real:
        case From::Made: return;
        case From::Bool: dbf::PlaceLeftAligned(at, slot.length, legacy::ReadBool(record, slot.from) ? "Y" : "N"); return;
        case From::Date: {
            const Moment& moment = Decoded(record, slot.from, moments);
            char text[dbf::DateTextLength];
            if (moment.valid) dbf::PutDateText(moment.parts, text);
            dbf::PlaceLeftAligned(at, slot.length, std::string_view(text, moment.valid ? sizeof text : 0));
            return;
        }
        case From::Time: {
            const Moment& moment = Decoded(record, slot.from, moments);
            char text[32];
            const std::size_t n =
                moment.valid ? platform::PutLongTimeText(moment.parts, regional_, text, sizeof text) : 0;
            if (n <= sizeof text) dbf::PlaceLeftAligned(at, slot.length, std::string_view(text, n));
            else dbf::PlaceLeftAligned(at, slot.length, platform::LongTimeText(moment.parts, regional_));
            return;
        }
        case From::Byte:
        case From::Int32: {
            char digits[12];
            const std::int32_t value = slot.path == From::Byte ? std::int32_t{legacy::ReadByte(record, slot.from)}
                                                               : legacy::ReadInt32(record, slot.from);
            const auto written = std::to_chars(digits, digits + sizeof digits, value);
            PutNumberText(slot, at, digits, static_cast<std::size_t>(written.ptr - digits), mended);
            return;
        }
    }
}

} // namespace convert
