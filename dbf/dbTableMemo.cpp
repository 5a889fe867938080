// Memo fields: texts wait in MemoTexts until WriteRecord hands them to WriteMemo,
// which puts them into the .dbt file in 512-byte blocks; ReadMemo reads them back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dbf/dbTable.h"
#include "dbf/OpenForCall.h"
#include "dbf/RecordPlacement.h"
#include "dbf/FileMarks.h"
#include "dbf/Texts.h"
#include "support/ByteOrder.h"
#include "support/FileNames.h"
#include "support/Trim.h"
#include "platform/Dropped.h"

namespace {

// A text of this length and its two end bytes fill one block exactly.
constexpr std::size_t OneBlockText = MemoBlockSize - 2;

// Reads the memo starting at the block; false when a read failed (text then holds
// what was read).
bool ReadMemoBytes(const dbf::TableFile& file, std::int32_t blockNo, std::string& text) {
    text.clear();
    if (blockNo < 0) return true;
    std::int64_t pos = static_cast<std::int64_t>(blockNo) * MemoBlockSize;
    std::size_t lastBlockStart = 0;
    char block[MemoBlockSize];
    while (pos <= dbf::MaxFileOffset) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(MemoBlockSize, dbf::MaxFileOffset + 1 - pos));
        const std::int64_t got = file.ReadSomeAt(pos, block, wanted);
        if (got < 0) return false;
        if (got == 0) break;
        // Scan from one byte back: the end pair may straddle two blocks.
        const std::size_t scanFrom = text.empty() ? 0 : text.size() - 1;
        lastBlockStart = text.size();
        text.append(block, static_cast<std::size_t>(got));
        const std::size_t end = text.find("\x1A\x1A", scanFrom);
        if (end != std::string::npos) {
            text.resize(end);
            return true;
        }
        if (static_cast<std::size_t>(got) < wanted) break;
        pos += got;
    }
    // The file ended without the end pair: the last block read ends at its first end byte.
    const std::size_t end = text.find(EndOfFileMark, lastBlockStart);
    if (end != std::string::npos) text.resize(end);
    return true;
}

// The memo file's size: asked each time record by record, as another program may
// extend the file; in bulk mode known from the table's own writes.
std::int64_t MemoSize(dbTable& table) {
    if (!table.Bulk) return table.MemoFile.Size();
    if (table.MemoFileSize < 0) table.MemoFileSize = table.MemoFile.Size();
    return table.MemoFileSize;
}

// Zero bytes closed by an end pair: the gap before a memo's new place is the last
// bytes of it (at least the end pair, at most a block).
constexpr std::array<char, MemoBlockSize> GapBytes = [] {
    std::array<char, MemoBlockSize> bytes{};
    bytes[MemoBlockSize - 2] = EndOfFileMark;
    bytes[MemoBlockSize - 1] = EndOfFileMark;
    return bytes;
}();
constexpr std::string_view EndPair(GapBytes.data() + MemoBlockSize - 2, 2);

platform::Result WriteMemoBytes(dbTable& table, std::int64_t pos, std::string_view bytes) {
    platform::Result written = table.WriteBytes(table.MemoFile, table.MemoRun, pos, bytes.data(), bytes.size());
    if (written && table.Bulk && table.MemoFileSize >= 0)
        table.MemoFileSize = std::max(table.MemoFileSize, pos + static_cast<std::int64_t>(bytes.size()));
    return written;
}

// The memo as the file stores it, after the fill before it: the text (scrambled
// when the settings have a key) and the end pair, gathered in the table's buffer,
// which keeps its room from memo to memo.
std::string_view GatherMemoBytes(dbTable& table, std::string_view fill, const std::string& text) {
    std::string& bytes = table.MemoBytes;
    bytes.assign(fill);
    const std::string& key = table.Settings.ScrambleKey;
    if (key.empty())
        bytes += text;
    else
        bytes += EncodeText(text, key);
    bytes += EndPair;
    return bytes;
}

} // namespace

std::string dbTable::MemoFileName() const { return support::ChangeExtension(FileName, ".dbt"); }

std::int32_t dbTable::NextFreeBlock() const { return MemoHeader.NextFreeBlock(); }

void dbTable::SetNextFreeBlock(std::int32_t block) { MemoHeader.SetNextFreeBlock(block); }

void dbTable::SetMemoText(int fieldNo, std::string text) {
    if (const std::string* waiting = WaitingMemoText(fieldNo)) {
        MemoTexts[static_cast<std::size_t>(waiting - MemoTexts.data())] = std::move(text);
        return;
    }
    // One waiting text per field, so a table's fields bound the list.
    if (MemoTexts.size() >= MemoFieldNos.size()) return;
    MemoFieldNos[MemoTexts.size()] = fieldNo;
    MemoTexts.push_back(std::move(text));
}

platform::Result dbTable::WriteMemo(int fieldNo, std::int32_t blockNo, const std::string& text) {
    const dbf::TableTexts& texts = dbf::Texts();
    if (!HasField(fieldNo)) return {};
    if (support::TrimsToNothing(text)) {
        if (blockNo != 0) PutFieldText(fieldNo, "");
        return {};
    }
    // A negative number names no block of the file; such a field gets a new place.
    if (text.size() > OneBlockText || blockNo < 0) blockNo = 0;
    if (!MemoFile.IsOpen()) return platform::Result::Failure(MemoFileName(), texts.noMemoFile).During(texts.stepMemo);

    // The memo's bytes: the text and its end pair.
    const auto memoBytes = static_cast<std::int64_t>(text.size()) + 2;

    if (blockNo != 0) {
        // Short enough for one block: written over the start of the old memo.
        const std::int64_t pos = static_cast<std::int64_t>(blockNo) * MemoBlockSize;
        if (pos + memoBytes > LargestOffset) return PastFormatLimit(MemoFile).During(texts.stepMemo);
        return WriteMemoBytes(*this, pos, GatherMemoBytes(*this, {}, text)).During(texts.stepMemo);
    }

    // A new place at the next block boundary: the gap up to it becomes zero bytes
    // closed by an end pair, and the memo follows; all of it in one write.
    const std::int64_t size = MemoSize(*this);
    // The open memo file's path is the memo file's name.
    if (size < 0) return platform::Result::SystemFailure(MemoFile.Path()).During(texts.stepMemo);
    const std::int64_t boundary = size - size % MemoBlockSize + MemoBlockSize;
    const std::int64_t fillStart = std::min(size, boundary - 2);
    if (boundary + memoBytes > LargestOffset) return PastFormatLimit(MemoFile).During(texts.stepMemo);
    const auto newBlock = static_cast<std::int32_t>(boundary / MemoBlockSize);
    // A field too short for the block's number would point nowhere: the memo would
    // be lost while the record reads as written.
    const std::string blockText = std::to_string(newBlock);
    if (blockText.size() > Fields[fieldNo - 1].length)
        return platform::Result::Failure(MemoFileName(), texts.memoPlaceTooLong).During(texts.stepMemo);
    const auto gap = static_cast<std::size_t>(boundary - fillStart);
    const std::string_view fill(GapBytes.data() + GapBytes.size() - gap, gap);
    if (platform::Result written = WriteMemoBytes(*this, fillStart, GatherMemoBytes(*this, fill, text)); !written)
        return std::move(written.During(texts.stepMemo));

    PutFieldText(fieldNo, blockText);
    SetNextFreeBlock(newBlock + static_cast<std::int32_t>(memoBytes / MemoBlockSize) + 1);
    if (Bulk) {
        MemoHeaderPending = true;
        return {};
    }
    return MemoFile.WriteAt(0, MemoHeader.data(), MemoFileHeader::NextFreeBlockBytes).During(texts.stepMemo);
}

platform::Result dbTable::PastFormatLimit(const platform::File& file) const {
    const dbf::TableTexts& texts = dbf::Texts();
    return platform::Result::Failure(file.Path(), texts.formatLimit + std::to_string(LargestOffset) + texts.formatLimitEnd);
}

std::string dbTable::ReadMemo(int fieldNo, std::int32_t blockNo) {
    if (const std::string* waiting = WaitingMemoText(fieldNo)) return *waiting;

    const dbf::OpenForCall call(*this, false, 0);
    if (!call.Ok()) return {};
    // What is read must be on disk; a failed flush stays with the table, and its
    // EndBulk and Close give it.
    platform::Drop(FlushBulk(), platform::Dropped::MetAgain);
    std::string text;
    if (!ReadMemoBytes(MemoFile, blockNo, text)) ReportError(dbf::Texts().readingMemo);
    return DecodeText(text, Settings.ScrambleKey);
}
