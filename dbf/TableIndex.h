#pragma once
// The table's own index file and its copy in memory: the key that its expression
// names, and one entry per record (dbTableIndex.cpp). It never sees the current
// record: entries are made from the record images it is given, and the rebuild
// reads the records through a walk of its own.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dbf/TableBinding.h"
#include "dbf/TableFile.h"
#include "platform/Result.h"

constexpr int MaxKeyFields = 16;

// The key fields, in the order of the key expression.
struct KeyFieldList {
    std::int32_t Count = 0;
    std::array<std::int32_t, MaxKeyFields> FieldNos{};
};

namespace dbf {

// What the rebuild reads the records through.
struct RecordWalk {
    // Read in large blocks while the table is open.
    const TableFile& data;
    bool open;
    const TableHeader& header;
    const std::string& scrambleKey;
    // The limit that the index file keeps to, and the file it is told of.
    std::int64_t largestOffset;
    const TableFile& indexFile;
    // Asked before each block; true ends the walk, stopped.
    const std::function<bool()>& stopRequested;
    // The progress that positioning on the record shows.
    std::function<void(std::int32_t recNo)> progress;
    // A record that a block did not bring whole, read as positioning on it reads
    // it, into the image given (a failure ends the walk).
    std::function<platform::Result(std::int32_t recNo, char* image)> readRecord;
    // The entry of a record image, written to `entry`; its length.
    std::function<std::size_t(const char* image, char* entry)> entryOf;
};

class TableIndex {
public:
    // The longest entry: the deletion mark and sixteen key fields of 255 bytes.
    static constexpr std::size_t MaxEntryLength = 1 + MaxKeyFields * 255;
    // The rebuild reads the records in blocks of about this many bytes.
    static constexpr std::size_t RebuildBlockBytes = 256 * 1024;

    // Bound anew: no key, no index kept.
    void Unbind();
    // The index file beside the data file at the path; nothing of it read yet.
    void Name(const std::string& dataPath);
    // Whether the table keeps the index file up.
    bool Kept() const { return kept_; }
    void Keep(bool keep) { kept_ = keep; }
    // Why the index file found at binding cannot be kept up.
    void Unreadable(platform::Result why) { unreadable_ = std::move(why); }
    const platform::Result& ReadFailure() const { return unreadable_; }

    const std::string& FileName() const { return fileName_; }
    const std::vector<std::uint8_t>& Data() const { return data_; }
    const std::string& KeyExpr() const { return keyExpr_; }
    std::int32_t KeyLength() const { return keyLength_; }
    const KeyFieldList& KeyFields() const { return keyFields_; }

    // Reads the whole index file into memory and the key expression from it,
    // through `open` when it is open, or else a handle of its own.
    platform::Result ReadKeyExpr(const TableFile& open, std::int64_t largestOffset);
    void ParseKeyFields(const std::string& keyExpr, const TableLayout& layout);
    // The entry length of the key fields.
    void MeasureKey(const TableLayout& layout);
    // The entry of a record image: its deletion mark, then each key field's part;
    // `missing` counts the key fields that the table lacks (their parts are blank).
    std::size_t Entry(const char* record, char* entry, const TableLayout& layout, bool valid, int& missing) const;

    // Whether record recNo's entry lies within the limit of the format.
    bool Fits(std::int32_t recNo, std::int64_t largestOffset) const;
    std::int64_t EntryOffset(std::int32_t recNo) const;
    // Complete entries held in memory.
    std::int64_t EntriesInMemory() const;
    // Complete entries in a file of the size.
    std::int64_t EntriesIn(std::int64_t size) const;
    // The entry at its offset in memory, zero bytes filling a gap before it.
    void PutEntry(std::int64_t offset, const char* entry, std::size_t n);

    // The size of the open index file as last learnt: asked when unknown, none
    // when it cannot be learnt (it is asked again at the next entry).
    const std::optional<std::int64_t>& FileSize(const TableFile& file);
    void LearnFileSize(const TableFile& file);
    bool KnowsFileSize() const { return fileSize_.has_value(); }
    // An entry written up to `end` of the file whose size is known.
    void Grew(std::int64_t end) { fileSize_ = std::max(*fileSize_, end); }
    void ForgetFileSize() { fileSize_.reset(); }

    // The rebuild: the header at the start of the copy in memory, then the entries
    // that it lacks from record `first` to `count`, then the file brought to the
    // copy (unless the table is read only). An empty copy gets the whole file:
    // `wasEmpty` says so.
    void PutHeader();
    platform::Result Walk(std::int64_t first, std::int32_t count, const RecordWalk& walk);
    platform::Result WriteRebuilt(TableFile& file, bool wasEmpty);
    // The entries gone from memory; the file's start made anew where it cannot be
    // deleted (through `open` when the table holds it open).
    void DropEntries();
    platform::Result ResetFile(TableFile& open, bool tableOpen, std::uint16_t openMode);

private:
    std::string fileName_;
    bool kept_ = false;
    platform::Result unreadable_;          // why binding could not read the index file it found
    std::vector<std::uint8_t> data_;       // the whole index file in memory
    std::string keyExpr_;                  // at most 120 characters
    std::int32_t keyLength_ = 0;
    KeyFieldList keyFields_;
    // Size of the open index file as last learnt; none when it must be asked again.
    // Spares the entry upkeep of Post a size query per record.
    std::optional<std::int64_t> fileSize_;
};

}  // namespace dbf
