// The table's own index file: a 121-byte key expression, then one entry per record
// (deletion mark and key text) at 121 + (n - 1) * KeyLength. IndexData is the whole
// file in memory; the file gets single entries from Post and missing tails from
// RebuildIndex. The index's state is the table's TableIndex (TableIndex.h), which
// makes entries only from the images it is given: the rebuild reads the records
// into blocks of its own and leaves the current record alone.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/FieldFill.h"
#include "dbf/FileMarks.h"
#include "dbf/FitToField.h"
#include "dbf/IndexFileHeader.h"
#include "dbf/KeyItems.h"
#include "dbf/OpenForCall.h"
#include "dbf/RecordPlacement.h"
#include "dbf/Texts.h"
#include "dbf/dbTable.h"
#include "platform/File.h"
#include "platform/Dropped.h"
#include "support/FileNames.h"
#include "support/Text.h"
#include "support/Trim.h"

namespace {

// Writes bytes at a position of the buffer, filling a gap behind its end with zeros.
void PutBytes(std::vector<std::uint8_t>& data, std::int64_t pos, const char* bytes, std::size_t n) {
    const auto at = static_cast<std::size_t>(pos);
    if (data.size() < at + n) data.resize(at + n, 0);
    std::memcpy(data.data() + at, bytes, n);
}

// A key field's part of the entry: FitToField of its bytes. For C and D fields that
// is the bytes themselves (the blanks cut off are put back). For a number it is the
// text without trailing blanks aligned right, which is the bytes themselves when
// they do not end in a blank; a left-aligned number goes the general way.
char* PutKeyPart(char* out, std::string_view bytes, const FieldDesc& field) {
    const bool number = field.type == 'N' || field.type == 'M';
    if (bytes.size() == field.length && (!number || bytes.empty() || bytes.back() != ' ')) {
        dbf::CopyField(out, bytes.data(), bytes.size());
        return out + bytes.size();
    }
    // The part is exactly the field's length: the bytes never exceed it.
    const std::string part = dbf::FitToField(bytes, field.type, field.length);
    std::memcpy(out, part.data(), part.size());
    return out + part.size();
}

} // namespace

std::vector<std::string> dbf::KeyItems(const std::string& keyExpr) {
    const std::string expr = keyExpr.substr(0, MaxKeyExprLength);
    std::vector<std::string> names;
    const int items = support::CountSep(expr, ',');
    for (int i = 1; i <= items; ++i) {
        std::string item = support::Trim(support::GetItem(expr, static_cast<std::uint8_t>(i), ','));
        // An alias prefix such as "X:" names the table, not the field.
        const std::size_t colon = item.find(':');
        if (colon != std::string::npos) item.erase(0, colon + 1);
        names.push_back(std::move(item));
    }
    return names;
}

namespace dbf {

void TableIndex::Unbind() {
    keyLength_ = 0;
    keyFields_.Count = 0;
    keyExpr_.clear();
    kept_ = false;
}

void TableIndex::Name(const std::string& dataPath) {
    data_.clear();
    unreadable_ = {};
    fileName_ = support::ChangeExtension(dataPath, ".idx");
}

std::int64_t TableIndex::EntryOffset(std::int32_t recNo) const {
    return IndexHeaderLength + static_cast<std::int64_t>(recNo - 1) * keyLength_;
}

std::int64_t TableIndex::EntriesIn(std::int64_t size) const {
    if (size <= IndexHeaderLength || keyLength_ <= 0) return 0;
    return (size - IndexHeaderLength) / keyLength_;
}

std::int64_t TableIndex::EntriesInMemory() const { return EntriesIn(static_cast<std::int64_t>(data_.size())); }

bool TableIndex::Fits(std::int32_t recNo, std::int64_t largestOffset) const {
    return recNo >= 1 && EntryOffset(recNo) + keyLength_ <= largestOffset;
}

void TableIndex::PutEntry(std::int64_t offset, const char* entry, std::size_t n) { PutBytes(data_, offset, entry, n); }

const std::optional<std::int64_t>& TableIndex::FileSize(const TableFile& file) {
    if (!fileSize_) LearnFileSize(file);
    return fileSize_;
}

void TableIndex::LearnFileSize(const TableFile& file) {
    const platform::Expected<std::int64_t> size = file.Size();
    if (size)
        fileSize_ = *size;
    else
        fileSize_.reset();
}

platform::Result TableIndex::ReadKeyExpr(const TableFile& open, std::int64_t largestOffset) {
    data_.clear();
    keyExpr_.clear();
    // The table's own handle when its opening got one; otherwise the file is opened
    // for this read alone, so that the system says why it cannot be had.
    platform::File own;
    const platform::File* file = &open.Handle();
    if (!open.IsOpen()) {
        if (platform::Result opened = own.Open(fileName_, platform::Access::Read, platform::Share::DenyNone); !opened)
            return std::move(opened.During(Texts().stepIndexRead));
        file = &own;
    }
    platform::Expected<std::int64_t> measured = file->Size();
    if (!measured) return std::move(measured).Status().During(Texts().stepIndexRead);
    const std::int64_t size = *measured;
    if (size > MaxFileOffset) return PastFormatLimit(file->Path(), largestOffset).During(Texts().stepIndexRead);
    data_.resize(static_cast<std::size_t>(size));
    if (size > 0)
        if (platform::Result read = file->ReadAt(0, data_.data(), data_.size()); !read) {
            data_.clear();
            return std::move(read.During(Texts().stepIndexRead));
        }
    for (std::size_t i = 0; i < data_.size() && i < MaxKeyExprLength; ++i) {
        if (data_[i] == 0) break;
        keyExpr_.push_back(static_cast<char>(data_[i]));
    }
    return {};
}

void TableIndex::ParseKeyFields(const std::string& keyExpr, const TableLayout& layout) {
    keyFields_.Count = 0;
    for (const std::string& item : KeyItems(keyExpr)) {
        const int fieldNo = layout.FieldNo(item);
        if (fieldNo <= 0) continue;
        const int type = layout.TypeCode(fieldNo);
        if (type != ftCharacter && type != ftDate && type != ftNumeric) continue;
        // Items beyond the sixteenth usable field are ignored.
        if (keyFields_.Count >= MaxKeyFields) continue;
        keyFields_.FieldNos[static_cast<std::size_t>(keyFields_.Count)] = fieldNo;
        ++keyFields_.Count;
    }
}

void TableIndex::MeasureKey(const TableLayout& layout) {
    keyLength_ = 1;
    for (std::int32_t k = 0; k < keyFields_.Count; ++k)
        keyLength_ += layout.Field(keyFields_.FieldNos[static_cast<std::size_t>(k)]).length;
}

std::size_t TableIndex::Entry(const char* record, char* entry, const TableLayout& layout, bool valid,
                              int& missing) const {
    char* out = entry;
    *out++ = valid && record[0] == '*' ? '*' : ' ';
    for (int i = 0; i < keyFields_.Count; ++i) {
        const int fieldNo = keyFields_.FieldNos[static_cast<std::size_t>(i)];
        const FieldDesc& field = layout.fields[static_cast<std::size_t>(fieldNo - 1)];
        // The field's bytes as FieldBytes gives them: none of a field that the table lacks.
        std::string_view bytes;
        if (valid) {
            if (layout.Names(fieldNo))
                bytes = std::string_view(record + field.Position() - 1, field.length);
            else
                ++missing;
        }
        out = PutKeyPart(out, bytes, field);
    }
    return static_cast<std::size_t>(out - entry);
}

void TableIndex::PutHeader() {
    const std::vector<std::uint8_t> header = IndexHeader(keyExpr_);
    if (data_.size() < header.size()) data_.resize(header.size(), 0);
    std::copy(header.begin(), header.end(), data_.begin());
}

// Makes the entries of records first..count, as positioning on each and the entry
// of the record would, but reading the records in large blocks where the table is
// open (a read per record would cost more than the entries). A record that a block
// did not bring whole is read as positioning reads it, which gives the failure
// that ends the walk.
platform::Result TableIndex::Walk(std::int64_t first, std::int32_t count, const RecordWalk& walk) {
    const auto length = static_cast<std::size_t>(walk.header.RecordLength());
    const std::int64_t perBlock = std::max<std::int64_t>(1, static_cast<std::int64_t>(RebuildBlockBytes / length));
    if (count >= first) data_.reserve(static_cast<std::size_t>(EntryOffset(count) + keyLength_));
    std::vector<char> block;
    std::vector<char> alone(length);
    std::int64_t blockFirst = 0;
    std::int64_t blockRecords = 0;
    char entry[MaxEntryLength];
    for (std::int64_t i = first; i <= count; ++i) {
        const auto recNo = static_cast<std::int32_t>(i);
        if (!Fits(recNo, walk.largestOffset)) return PastFormatLimit(walk.indexFile.Path(), walk.largestOffset);
        if (i >= blockFirst + blockRecords && walk.stopRequested && walk.stopRequested())
            return platform::Result::Failure(fileName_, Texts().stopped);
        if (i >= blockFirst + blockRecords && walk.open) {
            const std::int64_t wanted = std::min<std::int64_t>(perBlock, count - i + 1);
            block.resize(static_cast<std::size_t>(wanted) * length);
            // A block that cannot be read leaves its records to be read alone, which
            // gives the failure.
            const platform::Expected<std::size_t> got =
                walk.data.ReadSomeAt(RecordOffset(walk.header, i), block.data(), block.size());
            blockFirst = i;
            blockRecords = static_cast<std::int64_t>(got.ValueOr(0) / length);
            // Decoded as a record read alone is decoded.
            DecodeImages(block.data(), static_cast<std::size_t>(blockRecords), length, walk.scrambleKey);
        }
        const char* image = nullptr;
        if (i < blockFirst + blockRecords) {
            walk.progress(recNo);
            image = block.data() + static_cast<std::size_t>(i - blockFirst) * length;
        } else {
            // An entry is only made from a record that could be read.
            if (platform::Result read = walk.readRecord(recNo, alone.data()); !read) return read;
            image = alone.data();
        }
        const std::size_t n = walk.entryOf(image, entry);
        PutBytes(data_, EntryOffset(recNo), entry, n);
    }
    return {};
}

platform::Result TableIndex::WriteRebuilt(TableFile& file, bool wasEmpty) {
    platform::Result ok;
    std::int64_t onFile = 0;
    if (wasEmpty) {
        const std::vector<std::uint8_t> header = IndexHeader(keyExpr_);
        ok = file.WriteAt(0, header.data(), header.size());
    } else {
        const platform::Expected<std::int64_t> fileSize = file.Size();
        if (fileSize)
            onFile = EntriesIn(*fileSize);
        else
            ok = fileSize.Status();
    }
    const std::int64_t inMemory = EntriesInMemory();
    if (ok && inMemory > onFile) {
        const auto from = static_cast<std::size_t>(IndexHeaderLength + onFile * keyLength_);
        const auto to = static_cast<std::size_t>(IndexHeaderLength + inMemory * keyLength_);
        ok = file.WriteAt(static_cast<std::int64_t>(from), data_.data() + from, to - from);
    }
    fileSize_.reset();
    return ok;
}

void TableIndex::DropEntries() {
    data_.clear();
    fileSize_.reset();
}

platform::Result TableIndex::ResetFile(TableFile& open, bool tableOpen, std::uint16_t openMode) {
    const TableTexts& texts = Texts();
    if (platform::DeleteFile(fileName_)) return {};
    if (!platform::FileExists(fileName_)) return {};

    std::string start = keyExpr_.substr(0, MaxKeyExprLength);
    start.push_back(EndOfFileMark);
    if (tableOpen && open.IsOpen()) return open.WriteAt(0, start.data(), start.size()).During(texts.stepIndexRebuild);
    platform::File file;
    platform::Result written = file.Open(fileName_, platform::Access::Write, static_cast<platform::Share>(openMode));
    if (written) written = file.WriteAt(0, start.data(), start.size());
    written = platform::FirstFailure(std::move(written), file.Close());
    return std::move(written.During(texts.stepIndexRebuild));
}

}  // namespace dbf

platform::Result dbTable::ReadKeyExpr() { return index_.ReadKeyExpr(binding_.Index(), largestOffset_); }

void dbTable::ParseKeyFields(const std::string& keyExpr) { index_.ParseKeyFields(keyExpr, binding_.Layout()); }

std::string dbTable::BuildKey() const {
    std::string key;
    const KeyFieldList& keyFields = index_.KeyFields();
    for (int i = 0; i < keyFields.Count; ++i) {
        const int fieldNo = keyFields.FieldNos[static_cast<std::size_t>(i)];
        const FieldDesc& field = Fields()[static_cast<std::size_t>(fieldNo - 1)];
        // Key fields are C, D or N, whose value is the raw text without trailing blanks.
        key += dbf::FitToField(FieldBytes(fieldNo), field.type, field.length);
    }
    return key;
}

std::size_t dbTable::RecordEntry(const char* record, char* entry) const {
    int missing = 0;
    const std::size_t length = index_.Entry(record, entry, binding_.Layout(), Valid(), missing);
    // Each key field that the table lacks is reported as FieldBytes reports it.
    for (; missing > 0; --missing) HasField(0);
    return length;
}

void dbTable::UpdateIndexEntry(bool toFile) {
    const std::int32_t recNo = record_.RecNo();
    if (!index_.Kept() || index_.KeyLength() <= 0 || !index_.Fits(recNo, largestOffset_)) return;
    const std::int64_t offset = index_.EntryOffset(recNo);

    // Failures are ignored here: Reindex after the records makes the file whole.
    if (index_.EntriesInMemory() < recNo - 1) platform::Drop(RebuildIndex(), platform::Dropped::RedoneLater);
    char entry[MaxEntryLength];
    const std::size_t length = RecordEntry(record_.Bytes(), entry);
    index_.PutEntry(offset, entry, length);
    if (!toFile) return;

    dbf::TableFile& file = binding_.Index();
    const std::optional<std::int64_t>& size = index_.FileSize(file);
    if (!size) return;
    if (index_.EntriesIn(*size) < recNo - 1) {
        platform::Drop(RebuildIndex(), platform::Dropped::RedoneLater);
        index_.LearnFileSize(file);
    }
    const auto end = offset + static_cast<std::int64_t>(length);
    if (WriteBytes(file, bulk_.IndexRun(), offset, entry, length) && index_.KnowsFileSize())
        index_.Grew(end);
    else
        index_.ForgetFileSize();
}

platform::Result dbTable::RebuildIndex() {
    const dbf::TableTexts& texts = dbf::Texts();
    if (!index_.Kept()) return platform::Result::Failure(IndexFileName(), texts.noIndex).During(texts.stepIndexRebuild);
    if (index_.KeyFields().Count == 0)
        return platform::Result::Failure(IndexFileName(), texts.indexKeyEmpty).During(texts.stepIndexRebuild);
    // It reads the records and the index file's size, and writes the file itself.
    if (platform::Result sent = FlushBulk(); !sent) return std::move(sent.During(texts.stepIndexRebuild));
    const bool writable = !ReadOnly();
    const dbf::OpenForCall call(*this, false, 0);
    if (!call.Ok()) return call.Failure().During(texts.stepIndexRebuild);

    const bool wasEmpty = index_.Data().empty();
    const std::int64_t known = index_.EntriesInMemory();
    index_.PutHeader();

    // No upkeep while the records are walked: the walk makes their entries.
    index_.Keep(false);
    // What the walk met: the index then holds the entries before it, and says so.
    const std::int32_t count = RecordCount();
    const dbf::RecordWalk walk{
        .data = binding_.Data(),
        .open = IsOpen(),
        .header = Header(),
        .scrambleKey = settings_.ScrambleKey,
        .largestOffset = largestOffset_,
        .indexFile = binding_.Index(),
        .stopRequested = stopRequested_,
        .progress = [this](std::int32_t recNo) { ShowProgressAt(recNo); },
        .readRecord = [this](std::int32_t recNo, char* image) { return ReadRecordInto(recNo, image); },
        .entryOf = [this](const char* image, char* entry) { return RecordEntry(image, entry); },
    };
    platform::Result walked = index_.Walk(known + 1, count, walk);
    index_.Keep(true);

    // A rebuilt index that did not reach its file is no index: the caller learns it.
    platform::Result ok;
    if (!ReadOnly()) ok = index_.WriteRebuilt(binding_.Index(), wasEmpty);
    // A writable table that now opened read-only (its index file could not be made
    // anew, as on a full disk) has its index in memory only; the file that could
    // not be made is the rebuild's failure.
    if (ok && writable && ReadOnly())
        ok = platform::Result::Failure(OpenedReadOnlyBecause().File(), OpenedReadOnlyBecause().What());
    ok = platform::FirstFailure(std::move(walked), std::move(ok));
    return std::move(ok.During(texts.stepIndexRebuild, IndexFileName()));
}

platform::Result dbTable::ResetIndexFile() {
    const dbf::TableTexts& texts = dbf::Texts();
    if (platform::Result sent = FlushBulk(); !sent) return std::move(sent.During(texts.stepIndexRebuild));
    index_.DropEntries();
    // A table that cannot be written cannot write the file anew either: deleting it
    // would only lose the key expression.
    if (ReadOnly()) return {};
    return index_.ResetFile(binding_.Index(), IsOpen(), OpenMode());
}

platform::Result dbTable::Reindex() {
    const dbf::TableTexts& texts = dbf::Texts();
    if (!index_.Kept()) return platform::Result::Failure(IndexFileName(), texts.noIndex).During(texts.stepIndexRebuild);
    if (platform::Result reset = ResetIndexFile(); !reset) return reset;
    return RebuildIndex();
}
