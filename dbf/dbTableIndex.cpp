// The table's own index file: a 121-byte key expression, then one entry per record
// (deletion mark and key text) at 121 + (n - 1) * KeyLength. IndexData is the whole
// file in memory; the file gets single entries from Post and missing tails from
// RebuildIndex.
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
#include "support/Text.h"
#include "support/Trim.h"

namespace {

std::int64_t EntryOffset(std::int32_t recNo, std::int32_t entryLength) {
    return IndexHeaderLength + static_cast<std::int64_t>(recNo - 1) * entryLength;
}

// Complete entries in a buffer or file of the size.
std::int64_t CompleteEntries(std::int64_t size, std::int32_t entryLength) {
    if (size <= IndexHeaderLength || entryLength <= 0) return 0;
    return (size - IndexHeaderLength) / entryLength;
}

bool FitsIndexFile(const dbTable& table, std::int32_t recNo) {
    return recNo >= 1 && EntryOffset(recNo, table.KeyLength) + table.KeyLength <= table.LargestOffset;
}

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

// Makes the entries of records first..count, as GoTo on each and the entry of the
// current record would, but reading the records in large blocks where the table is
// open (a pread per record would cost more than the entries). A record that a block
// did not bring whole is read by GoTo, which gives the failure that ends the walk.
platform::Result WalkRecords(dbTable& table, std::int64_t first, std::int32_t count, bool& visited) {
    const auto length = static_cast<std::size_t>(table.Header.RecordLength());
    const std::int64_t perBlock = std::max<std::int64_t>(1, static_cast<std::int64_t>(dbTable::RebuildBlockBytes / length));
    if (count >= first)
        table.IndexData.reserve(static_cast<std::size_t>(EntryOffset(count, table.KeyLength) + table.KeyLength));
    std::vector<char> block;
    std::int64_t blockFirst = 0;
    std::int64_t blockRecords = 0;
    char entry[dbTable::MaxEntryLength];
    for (std::int64_t i = first; i <= count; ++i) {
        const auto recNo = static_cast<std::int32_t>(i);
        if (!FitsIndexFile(table, recNo)) return table.PastFormatLimit(table.IndexFile);
        visited = true;
        if (i >= blockFirst + blockRecords && table.StopRequested && table.StopRequested())
            return platform::Result::Failure(table.IndexFileName, dbf::Texts().stopped);
        if (i >= blockFirst + blockRecords && table.IsOpen) {
            const std::int64_t wanted = std::min<std::int64_t>(perBlock, count - i + 1);
            block.resize(static_cast<std::size_t>(wanted) * length);
            const std::int64_t got = table.DataFile.ReadSomeAt(dbf::RecordOffset(table.Header, i), block.data(), block.size());
            blockFirst = i;
            blockRecords = got < 0 ? 0 : got / static_cast<std::int64_t>(length);
            // Decoded as ReadRecord decodes the record buffer.
            DecodeImages(block.data(), static_cast<std::size_t>(blockRecords), length, table.Settings.ScrambleKey);
        }
        const char* image = nullptr;
        if (i < blockFirst + blockRecords) {
            table.RecNo = recNo;
            table.ShowProgressAt(recNo);
            image = block.data() + static_cast<std::size_t>(i - blockFirst) * length;
        } else {
            // An entry is only made from a record that could be read.
            if (platform::Result read = table.GoTo(recNo); !read) return read;
            image = table.RecordBuffer.data();
        }
        const std::size_t n = table.RecordEntry(image, entry);
        PutBytes(table.IndexData, EntryOffset(recNo, table.KeyLength), entry, n);
    }
    return {};
}

} // namespace

platform::Result dbTable::ReadKeyExpr() {
    IndexData.clear();
    KeyExpr.clear();
    // The table's own handle when its opening got one; otherwise the file is opened
    // for this read alone, so that the system says why it cannot be had.
    platform::File own;
    const platform::File* file = &IndexFile.Handle();
    if (!IndexFile.IsOpen()) {
        if (platform::Result opened = own.Open(IndexFileName, platform::Access::Read, platform::Share::DenyNone);
            !opened)
            return std::move(opened.During(dbf::Texts().stepIndexRead));
        file = &own;
    }
    const std::int64_t size = file->Size();
    if (size < 0) return platform::Result::SystemFailure(IndexFileName).During(dbf::Texts().stepIndexRead);
    if (size > dbf::MaxFileOffset) return PastFormatLimit(*file).During(dbf::Texts().stepIndexRead);
    IndexData.resize(static_cast<std::size_t>(size));
    if (size > 0)
        if (platform::Result read = file->ReadAt(0, IndexData.data(), IndexData.size()); !read) {
            IndexData.clear();
            return std::move(read.During(dbf::Texts().stepIndexRead));
        }
    for (std::size_t i = 0; i < IndexData.size() && i < MaxKeyExprLength; ++i) {
        if (IndexData[i] == 0) break;
        KeyExpr.push_back(static_cast<char>(IndexData[i]));
    }
    return {};
}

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

void dbTable::ParseKeyFields(const std::string& keyExpr) {
    KeyFields.Count = 0;
    for (const std::string& item : dbf::KeyItems(keyExpr)) {
        const int fieldNo = FieldNo(item);
        if (fieldNo <= 0) continue;
        const int type = FieldType(fieldNo);
        if (type != ftCharacter && type != ftDate && type != ftNumeric) continue;
        // Items beyond the sixteenth usable field are ignored.
        if (KeyFields.Count >= MaxKeyFields) continue;
        KeyFields.FieldNos[static_cast<std::size_t>(KeyFields.Count)] = fieldNo;
        ++KeyFields.Count;
    }
}

std::string dbTable::BuildKey() const {
    std::string key;
    for (int i = 0; i < KeyFields.Count; ++i) {
        const int fieldNo = KeyFields.FieldNos[static_cast<std::size_t>(i)];
        const FieldDesc& field = Fields[static_cast<std::size_t>(fieldNo - 1)];
        // Key fields are C, D or N, whose value is the raw text without trailing blanks.
        key += dbf::FitToField(FieldBytes(fieldNo), field.type, field.length);
    }
    return key;
}

std::size_t dbTable::RecordEntry(const char* record, char* entry) const {
    char* out = entry;
    *out++ = Valid && record[0] == '*' ? '*' : ' ';
    for (int i = 0; i < KeyFields.Count; ++i) {
        const int fieldNo = KeyFields.FieldNos[static_cast<std::size_t>(i)];
        const FieldDesc& field = Fields[static_cast<std::size_t>(fieldNo - 1)];
        // The field's bytes as FieldBytes gives them, which also reports a field
        // that the table lacks.
        std::string_view bytes;
        if (Valid && ((fieldNo >= 1 && fieldNo <= FieldCount) || HasField(fieldNo)))
            bytes = std::string_view(record + field.Position() - 1, field.length);
        out = PutKeyPart(out, bytes, field);
    }
    return static_cast<std::size_t>(out - entry);
}

void dbTable::UpdateIndexEntry(bool toFile) {
    if (!HasIndex || KeyLength <= 0 || !FitsIndexFile(*this, RecNo)) return;
    const std::int32_t recNo = RecNo;
    const std::int64_t offset = EntryOffset(recNo, KeyLength);

    // Failures are ignored here: Reindex after the records makes the file whole.
    if (CompleteEntries(static_cast<std::int64_t>(IndexData.size()), KeyLength) < recNo - 1)
        platform::Drop(RebuildIndex(), platform::Dropped::RedoneLater);
    char entry[MaxEntryLength];
    const std::size_t length = RecordEntry(RecordBuffer.data(), entry);
    PutBytes(IndexData, offset, entry, length);
    if (!toFile) return;

    if (IndexFileSize < 0) IndexFileSize = IndexFile.Size();
    if (IndexFileSize < 0) return;
    if (CompleteEntries(IndexFileSize, KeyLength) < recNo - 1) {
        platform::Drop(RebuildIndex(), platform::Dropped::RedoneLater);
        IndexFileSize = IndexFile.Size();
    }
    const auto end = offset + static_cast<std::int64_t>(length);
    if (WriteBytes(IndexFile, IndexRun, offset, entry, length))
        IndexFileSize = std::max(IndexFileSize, end);
    else
        IndexFileSize = -1;
}

platform::Result dbTable::RebuildIndex() {
    const dbf::TableTexts& texts = dbf::Texts();
    if (!HasIndex) return platform::Result::Failure(IndexFileName, texts.noIndex).During(texts.stepIndexRebuild);
    if (KeyFields.Count == 0)
        return platform::Result::Failure(IndexFileName, texts.indexKeyEmpty).During(texts.stepIndexRebuild);
    // It reads the records and the index file's size, and writes the file itself.
    if (platform::Result sent = FlushBulk(); !sent) return std::move(sent.During(texts.stepIndexRebuild));
    const bool writable = !ReadOnly;
    const dbf::OpenForCall call(*this, false, 0);
    if (!call.Ok()) return call.Failure().During(texts.stepIndexRebuild);

    const bool wasEmpty = IndexData.empty();
    const std::int64_t known = CompleteEntries(static_cast<std::int64_t>(IndexData.size()), KeyLength);
    const std::vector<std::uint8_t> header = IndexHeader(KeyExpr);
    if (IndexData.size() < header.size()) IndexData.resize(header.size(), 0);
    std::copy(header.begin(), header.end(), IndexData.begin());

    // Walking the records moves the current record; it is put back afterwards.
    const auto savedBuffer = RecordBuffer;
    const std::int32_t savedRecNo = RecNo;
    const std::vector<std::string> savedMemoTexts = MemoTexts;
    const auto savedMemoFieldNos = MemoFieldNos;
    HasIndex = false;
    bool visited = false;
    // What the walk met: the index then holds the entries before it, and says so.
    const std::int32_t count = RecordCount();
    platform::Result walked = WalkRecords(*this, known + 1, count, visited);
    HasIndex = true;
    if (visited) {
        RecordBuffer = savedBuffer;
        RecNo = savedRecNo;
        MemoTexts = savedMemoTexts;
        MemoFieldNos = savedMemoFieldNos;
    }

    // A rebuilt index that did not reach its file is no index: the caller learns it.
    platform::Result ok;
    if (!ReadOnly) {
        std::int64_t onFile = 0;
        if (wasEmpty) {
            ok = IndexFile.WriteAt(0, header.data(), header.size());
        } else {
            const std::int64_t fileSize = IndexFile.Size();
            if (fileSize < 0) ok = platform::Result::SystemFailure(IndexFileName);
            onFile = CompleteEntries(fileSize, KeyLength);
        }
        const std::int64_t inMemory = CompleteEntries(static_cast<std::int64_t>(IndexData.size()), KeyLength);
        if (ok && inMemory > onFile) {
            const auto from = static_cast<std::size_t>(IndexHeaderLength + onFile * KeyLength);
            const auto to = static_cast<std::size_t>(IndexHeaderLength + inMemory * KeyLength);
            ok = IndexFile.WriteAt(static_cast<std::int64_t>(from), IndexData.data() + from, to - from);
        }
        IndexFileSize = -1;
    }
    // A writable table that now opened read-only (its index file could not be made
    // anew, as on a full disk) has its index in memory only; the file that could
    // not be made is the rebuild's failure.
    if (ok && writable && ReadOnly)
        ok = platform::Result::Failure(OpenedReadOnlyBecause.File(), OpenedReadOnlyBecause.What());
    ok = platform::FirstFailure(std::move(walked), std::move(ok));
    return std::move(ok.During(texts.stepIndexRebuild, IndexFileName));
}

platform::Result dbTable::ResetIndexFile() {
    const dbf::TableTexts& texts = dbf::Texts();
    if (platform::Result sent = FlushBulk(); !sent) return std::move(sent.During(texts.stepIndexRebuild));
    IndexData.clear();
    IndexFileSize = -1;
    // A table that cannot be written cannot write the file anew either: deleting it
    // would only lose the key expression.
    if (ReadOnly) return {};
    if (platform::DeleteFile(IndexFileName)) return {};
    if (!platform::FileExists(IndexFileName)) return {};

    std::string start = KeyExpr.substr(0, MaxKeyExprLength);
    start.push_back(EndOfFileMark);
    if (IsOpen && IndexFile.IsOpen()) return IndexFile.WriteAt(0, start.data(), start.size()).During(texts.stepIndexRebuild);
    platform::File file;
    platform::Result written = file.Open(IndexFileName, platform::Access::Write, static_cast<platform::Share>(OpenMode));
    if (written) written = file.WriteAt(0, start.data(), start.size());
    written = platform::FirstFailure(std::move(written), file.Close());
    return std::move(written.During(texts.stepIndexRebuild));
}

platform::Result dbTable::Reindex() {
    const dbf::TableTexts& texts = dbf::Texts();
    if (!HasIndex) return platform::Result::Failure(IndexFileName, texts.noIndex).During(texts.stepIndexRebuild);
    if (platform::Result reset = ResetIndexFile(); !reset) return reset;
    return RebuildIndex();
}
