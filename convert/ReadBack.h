#pragma once
// The check of a converted table. While the converter posts its records, their
// images and memo texts are digested as posted; once the table is closed and its
// index rebuilt, the files are bound anew, read only, and the new records read back
// from them: the header's count against the file's size, each group of records and
// of memo texts against its digest, and each record's index entry against the key
// that the record read back gives.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Digest.h"

class dbTable;

namespace convert {

class ControlTotals;
struct WrittenFingerprint;

class PostedRecords {
public:
    // Records per digest: where a check fails, it names a group this large.
    static constexpr std::int32_t PerDigest = 256;

    // Before the first record, on the opened table.
    void Start(const dbTable& target);
    // Around each Post: the memo texts waiting before it, the record image after it.
    void BeforePost(const dbTable& target);
    void AfterPost(const dbTable& target);
    // Instead of the two above, for records posted as images made beforehand, with
    // no memo texts: the digests of their groups as the images were made (the last
    // of them over fewer records when `records` is not a whole number of groups).
    // The records taken so far must be a whole number of groups.
    void TakeGroups(std::int32_t records, const support::Digest* groups);

    std::int32_t Before() const { return before_; }
    std::int32_t Count() const { return count_; }
    std::uint16_t RecordLength() const { return recordLength_; }
    const std::vector<int>& MemoFields() const { return memoFields_; }
    // The digests of group g (from 0) of the posted records.
    std::uint64_t RecordDigest(std::size_t g) const;
    std::uint64_t MemoDigest(std::size_t g) const;

private:
    // The group of records posted so far is complete: its digests are kept.
    void CloseGroup();

    std::int32_t before_ = 0;
    std::int32_t count_ = 0;
    std::uint16_t recordLength_ = 0;
    std::vector<int> memoFields_;
    support::Digest records_;
    support::Digest memos_;
    std::vector<std::uint64_t> recordDigests_;
    std::vector<std::uint64_t> memoDigests_;
};

// What did not agree; empty when everything did.
struct ReadBackResult {
    std::string mismatch;
    bool stopped = false;  // ended by a stop before it was done
    bool Agrees() const { return mismatch.empty() && !stopped; }
};

// Reads the table at the path back through a binding of its own and compares it
// with what was posted. stopRequested, when given, is asked before each group of
// records; true ends the check there, stopped. Given `fingerprints`, the SHA-256
// of the table's files as the check's binding holds them is made on a thread of
// its own while the records are compared, and goes there when the check agrees:
// "NAME.DBF:<hex> NAME.DBT:<hex> NAME.idx:<hex>". Given `totals`, every record
// read back goes to their table's side, also past a group that does not agree, and
// totals that do not agree are named after whatever else did not.
// Given `written` (WrittenPrint), the data file's fingerprint is that one when the
// file holds the header that was hashed and ends with the records' end byte; the
// file is hashed only otherwise.
ReadBackResult ReadBack(const std::string& targetPath, const PostedRecords& posted,
                        const std::function<bool()>& stopRequested = {}, std::string* fingerprints = nullptr,
                        ControlTotals* totals = nullptr, const WrittenFingerprint* written = nullptr);

// " - kontrola: N záznamů přečteno zpět a shoduje se".
std::string CheckedLine(std::int32_t count);

// The digest of one record's memo texts as the table holds them for it: each
// non-blank text with its field number, in the order of the fields.
void AddMemoText(support::Digest& digest, int fieldNo, std::string_view text);

} // namespace convert
