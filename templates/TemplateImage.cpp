/*
 * Builds the contents of an empty data file and an empty memo file in memory, without touching the
 * disk. Header and descriptors are appended just as they lie in memory, so their types must have
 * the exact layout of the file.
 */
#include "templates/TemplateImage.h"

#include <cstring>

#include "dbf/FieldDesc.h"
#include "dbf/FormatLimits.h"
#include "dbf/TableHeader.h"
#include "support/ByteOrder.h"

namespace templates {
namespace {

constexpr unsigned char kHeaderEnd = 0x0D;

template <typename Record>
void Append(std::vector<unsigned char>& bytes, const Record& record) {
    const auto* p = reinterpret_cast<const unsigned char*>(&record);
    bytes.insert(bytes.end(), p, p + sizeof record);
}

FieldDesc Descriptor(const FieldDef& field) {
    FieldDesc desc;
    std::memcpy(desc.name, field.name.data(), field.name.size());  // checked to fit with its 0 byte
    desc.type = field.type;
    desc.length = static_cast<std::uint8_t>(field.length);
    desc.decimals = static_cast<std::uint8_t>(field.decimals);
    return desc;
}

} // namespace

std::vector<unsigned char> DataFileImage(const TableDef& table, const Date& today) {
    TableHeader header;
    header.version = table.version;
    header.year = HeaderYearByte(today.year);
    header.month = static_cast<std::uint8_t>(today.month);
    header.day = static_cast<std::uint8_t>(today.day);
    header.SetRecordCount(0);
    // The final 1 is the end byte pushed last. With the 32-byte header and descriptors of dBase
    // III, three fields give 32 + 96 + 1 = 129. It must match the bytes appended below, because
    // readers look for the first record at this offset.
    const std::size_t headerLength = sizeof(TableHeader) + sizeof(FieldDesc) * table.fields.size() + 1;
    header.SetHeaderLength(static_cast<std::uint16_t>(headerLength));
    header.SetRecordLength(static_cast<std::uint16_t>(table.RecordLength()));
    header.languageDriver = LanguageDriverCp1250;

    std::vector<unsigned char> bytes;
    bytes.reserve(headerLength);
    Append(bytes, header);
    for (const auto& field : table.fields) Append(bytes, Descriptor(field));
    bytes.push_back(kHeaderEnd);
    return bytes;
}

std::vector<unsigned char> MemoFileImage() {
    std::vector<unsigned char> block(MemoBlockSize, 0);
    // Block 0 is this header itself, so the first memo text belongs in block 1.
    byteorder::PutI32(block.data(), 1);
    return block;
}

} // namespace templates
