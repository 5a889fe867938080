// Memo fields: texts wait in the table's MemoStore until WriteRecord hands them to
// WriteMemo, which puts them into the .dbt file in 512-byte blocks; ReadMemo reads
// them back.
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

// Reads the memo starting at the block, or a failure of a read.
platform::Expected<std::string> ReadMemoBytes(const dbf::TableFile& file, std::int32_t blockNo) {
    std::string text;
    if (blockNo < 0) return text;
    std::int64_t pos = static_cast<std::int64_t>(blockNo) * MemoBlockSize;
    std::size_t lastBlockStart = 0;
    char block[MemoBlockSize];
    while (pos <= dbf::MaxFileOffset) {
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(MemoBlockSize, dbf::MaxFileOffset + 1 - pos));
        platform::Expected<std::size_t> got = file.ReadSomeAt(pos, block, wanted);
        if (!got) return std::move(got).Status();
        if (*got == 0) break;
        // Scan from one byte back: the end pair may straddle two blocks.
        const std::size_t scanFrom = text.empty() ? 0 : text.size() - 1;
        lastBlockStart = text.size();
        text.append(block, *got);
        const std::size_t end = text.find("\x1A\x1A", scanFrom);
        if (end != std::string::npos) {
            text.resize(end);
            return text;
        }
        if (*got < wanted) break;
        pos += static_cast<std::int64_t>(*got);
    }
    // The file ended without the end pair: the last block read ends at its first end byte.
    const std::size_t end = text.find(EndOfFileMark, lastBlockStart);
    if (end != std::string::npos) text.resize(end);
    return text;
}

// Zero bytes closed by an end pair: the gap before a memo's new place is the last
// bytes of it (at least the end pair, at most a block).
constexpr std::array<char, MemoBlockSize> GapBytes = [] {
    std::array<char, MemoBlockSize> bytes{};
    bytes[MemoBlockSize - 2] = EndOfFileMark;
    bytes[MemoBlockSize - 1] = EndOfFileMark;
    return bytes;
}();

} // namespace

void dbTable::SetMemoText(int fieldNo, std::string text) { memo_.Wait(fieldNo, std::move(text)); }

platform::Result dbTable::WriteMemoBytes(std::int64_t pos, std::string_view bytes) {
    platform::Result written = WriteBytes(binding_.Memo(), bulk_.MemoRun(), pos, bytes.data(), bytes.size());
    if (written && bulk_.On()) memo_.Wrote(pos + static_cast<std::int64_t>(bytes.size()));
    return written;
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
    dbf::TableFile& memoFile = binding_.Memo();
    if (!memoFile.IsOpen()) return platform::Result::Failure(MemoFileName(), texts.noMemoFile).During(texts.stepMemo);
    const std::string& key = settings_.ScrambleKey;

    // The memo's bytes: the text and its end pair.
    const auto memoBytes = static_cast<std::int64_t>(text.size()) + 2;

    if (blockNo != 0) {
        // Short enough for one block: written over the start of the old memo.
        const std::int64_t pos = static_cast<std::int64_t>(blockNo) * MemoBlockSize;
        if (pos + memoBytes > largestOffset_) return PastFormatLimit(memoFile).During(texts.stepMemo);
        return WriteMemoBytes(pos, memo_.Gather({}, text, key)).During(texts.stepMemo);
    }

    // A new place at the next block boundary: the gap up to it becomes zero bytes
    // closed by an end pair, and the memo follows; all of it in one write.
    platform::Expected<std::int64_t> memoSize = memo_.FileSize(memoFile, bulk_.On());
    if (!memoSize) return std::move(memoSize).Status().During(texts.stepMemo);
    const std::int64_t size = *memoSize;
    const std::int64_t boundary = size - size % MemoBlockSize + MemoBlockSize;
    const std::int64_t fillStart = std::min(size, boundary - 2);
    if (boundary + memoBytes > largestOffset_) return PastFormatLimit(memoFile).During(texts.stepMemo);
    const auto newBlock = static_cast<std::int32_t>(boundary / MemoBlockSize);
    // A field too short for the block's number would point nowhere: the memo would
    // be lost while the record reads as written.
    const std::string blockText = std::to_string(newBlock);
    if (blockText.size() > binding_.Layout().Field(fieldNo).length)
        return platform::Result::Failure(MemoFileName(), texts.memoPlaceTooLong).During(texts.stepMemo);
    const auto gap = static_cast<std::size_t>(boundary - fillStart);
    const std::string_view fill(GapBytes.data() + GapBytes.size() - gap, gap);
    if (platform::Result written = WriteMemoBytes(fillStart, memo_.Gather(fill, text, key)); !written)
        return std::move(written.During(texts.stepMemo));

    PutFieldText(fieldNo, blockText);
    MemoFileHeader& header = memo_.Header();
    header.SetNextFreeBlock(newBlock + static_cast<std::int32_t>(memoBytes / MemoBlockSize) + 1);
    if (bulk_.On()) {
        bulk_.MemoHeaderChanged();
        return {};
    }
    return memoFile.WriteAt(0, header.data(), MemoFileHeader::NextFreeBlockBytes).During(texts.stepMemo);
}

std::string dbTable::ReadMemo(int fieldNo, std::int32_t blockNo) {
    if (const std::string* waiting = WaitingMemoText(fieldNo)) return *waiting;

    const dbf::OpenForCall call(*this, false, 0);
    if (!call.Ok()) return {};
    // What is read must be on disk; a failed flush stays with the table, and its
    // EndBulk and Close give it.
    platform::Drop(FlushBulk(), platform::Dropped::MetAgain);
    // A text that cannot be read whole is given as none.
    platform::Expected<std::string> text = ReadMemoBytes(binding_.Memo(), blockNo);
    if (!text) ReportError(dbf::Texts().readingMemo);
    return DecodeText(std::move(text).ValueOr({}), settings_.ScrambleKey);
}
