#pragma once
// The table's memo texts: those waiting for the current record to be written, the
// copy of the memo file's header block, and what a memo's one write gathers
// (dbTableMemo.cpp).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/FormatLimits.h"
#include "dbf/MemoFileHeader.h"
#include "dbf/TableFile.h"

namespace dbf {

class MemoStore {
public:
    // The text waiting for the field, nullptr when none waits.
    const std::string* Waiting(int fieldNo) const;
    // The field's text waits until the record is written: one per field, the
    // latest replacing an earlier one.
    void Wait(int fieldNo, std::string text);
    // The texts waiting are dropped unwritten.
    void DropWaiting();
    // Bound anew: nothing waits.
    void Reset();
    bool NoneWaiting() const { return texts_.empty(); }
    // The text set last, and its field; written first.
    int LastFieldNo() const { return fieldNos_[texts_.size() - 1]; }
    const std::string& LastText() const { return texts_.back(); }
    void DropLast();
    // In the order their fields were first set.
    const std::vector<std::string>& Texts() const { return texts_; }

    // The table's copy of the memo file's header block.
    MemoFileHeader& Header() { return header_; }
    const MemoFileHeader& Header() const { return header_; }

    // The memo as the file stores it, after the fill before it: the text (scrambled
    // with `key` when it is not empty) and the end pair, gathered in a buffer that
    // keeps its room from memo to memo.
    std::string_view Gather(std::string_view fill, const std::string& text, const std::string& key);

    // The memo file's size: asked each time record by record, as another program
    // may extend the file; in bulk mode known from the table's own writes.
    platform::Expected<std::int64_t> FileSize(const TableFile& file, bool bulk);
    // A write in bulk mode that reached `end`.
    void Wrote(std::int64_t end);
    void ForgetFileSize() { fileSize_.reset(); }

private:
    std::array<std::int32_t, MaxFields> fieldNos_{};  // fieldNos_[k] is the field of texts_[k]
    std::vector<std::string> texts_;
    MemoFileHeader header_{};
    // Where a memo's bytes are gathered for its one write.
    std::string bytes_;
    // The memo file's size with its run, none when it must be asked; kept in bulk
    // mode only.
    std::optional<std::int64_t> fileSize_;
};

}  // namespace dbf
