#include "convert/FieldSlots.h"

#include <charconv>
#include <string_view>

#include "convert/ConversionStep.h"
#include "dbf/DateText.h"
#include "dbf/FieldFill.h"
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

FieldSlots::FieldSlots(dbTable& target, const Conversion& conversion) : target_(target), conversion_(conversion) {
    for (const FieldCopy& copy : conversion.fields) {
        Slot slot;
        slot.copy = &copy;
        slot.fieldNo = target.FieldNo(copy.field);
        if (target.Valid && slot.fieldNo > 0) {
            const FieldDesc& field = target.Fields[static_cast<std::size_t>(slot.fieldNo - 1)];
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

void FieldSlots::Fill(OldRecord record, std::int32_t recNo) {
    if (conversion_.deletionFlag) target_.SetDeleted(legacy::layouts::Get(record, *conversion_.deletionFlag) != 0);
    moment_.decoded = false;
    char* const buffer = target_.RecordBuffer.data();
    // The copies of most fields in the loop itself: a call per field would cost
    // about as much as the copy.
    for (const Slot& slot : slots_) {
        char* const at = buffer + slot.at;
        switch (slot.path) {
            case From::Text:
                dbf::PlaceLeftAligned(at, slot.length, legacy::TextView(record, slot.from, slot.capacity));
                continue;
            case From::Char:
                dbf::PlaceLeftAligned(at, slot.length,
                                      std::string_view(reinterpret_cast<const char*>(record + slot.from), 1));
                continue;
            case From::Real: {
                // Straight from the real's binary parts when all its decimals fit; else as the setter decides.
                const legacy::Real48Parts real = legacy::ReadReal48Parts(record, slot.from);
                if (dbf::PutBinaryNumber(real.negative, real.significand, real.exponent, slot.decimals, at,
                                         slot.length))
                    continue;
                if (!dbf::PutNumber(legacy::ReadReal48(record, slot.from), slot.decimals, at, slot.length))
                    ++target_.MendedNumbers;
                continue;
            }
            default: Put(slot, record, recNo); continue;
        }
    }
}

const FieldSlots::Moment& FieldSlots::Decoded(OldRecord record, std::size_t from) {
    if (!moment_.decoded || moment_.from != from) {
        moment_.decoded = true;
        moment_.from = from;
        moment_.valid = platform::DecodeDateTime(legacy::ReadDateTime(record, from), moment_.parts);
    }
    return moment_;
}

void FieldSlots::PutNumberText(const Slot& slot, const char* digits, std::size_t n) {
    const std::string_view text(digits, n);
    if (n <= slot.length)
        dbf::FillRightAligned(target_.RecordBuffer.data() + slot.at, slot.length, text);
    else
        target_.PlaceFieldText(target_.Fields[static_cast<std::size_t>(slot.fieldNo - 1)], text);
}

void FieldSlots::Put(const Slot& slot, OldRecord record, std::int32_t recNo) {
    char* const at = target_.RecordBuffer.data() + slot.at;
    switch (slot.path) {
        // Made in Fill's loop.
        case From::Text:
        case From::Char:
        case From::Real: return;
        case From::Made: slot.copy->Write(target_, slot.fieldNo, record, recNo); return;
        case From::Bool: dbf::PlaceLeftAligned(at, slot.length, legacy::ReadBool(record, slot.from) ? "Y" : "N"); return;
        case From::Date: {
            const Moment& moment = Decoded(record, slot.from);
            char text[dbf::DateTextLength];
            if (moment.valid) dbf::PutDateText(moment.parts, text);
            dbf::PlaceLeftAligned(at, slot.length, std::string_view(text, moment.valid ? sizeof text : 0));
            return;
        }
        case From::Time: {
            const Moment& moment = Decoded(record, slot.from);
            char text[32];
            const std::size_t n = moment.valid ? platform::PutLongTimeText(moment.parts, text, sizeof text) : 0;
            if (n <= sizeof text) dbf::PlaceLeftAligned(at, slot.length, std::string_view(text, n));
            else dbf::PlaceLeftAligned(at, slot.length, platform::LongTimeText(moment.parts));
            return;
        }
        case From::Byte:
        case From::Int32: {
            char digits[12];
            const std::int32_t value = slot.path == From::Byte ? std::int32_t{legacy::ReadByte(record, slot.from)}
                                                               : legacy::ReadInt32(record, slot.from);
            const auto written = std::to_chars(digits, digits + sizeof digits, value);
            PutNumberText(slot, digits, static_cast<std::size_t>(written.ptr - digits));
            return;
        }
    }
}

} // namespace convert
