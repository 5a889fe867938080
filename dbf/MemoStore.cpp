// The memo texts that wait for the record to be written, and the bytes of a memo's
// one write.
#include "dbf/MemoStore.h"

#include <algorithm>

#include "dbf/FileMarks.h"
#include "dbf/dbTable.h"

namespace dbf {

namespace {

// The end pair that closes every memo in the file.
constexpr char EndPair[] = {EndOfFileMark, EndOfFileMark};

}  // namespace

const std::string* MemoStore::Waiting(int fieldNo) const {
    for (std::size_t k = 0; k < texts_.size() && k < fieldNos_.size(); ++k)
        if (fieldNos_[k] == fieldNo) return &texts_[k];
    return nullptr;
}

void MemoStore::Wait(int fieldNo, std::string text) {
    if (const std::string* waiting = Waiting(fieldNo)) {
        texts_[static_cast<std::size_t>(waiting - texts_.data())] = std::move(text);
        return;
    }
    // One waiting text per field, so a table's fields bound the list.
    if (texts_.size() >= fieldNos_.size()) return;
    fieldNos_[texts_.size()] = fieldNo;
    texts_.push_back(std::move(text));
}

void MemoStore::DropWaiting() {
    for (std::size_t k = 0; k < texts_.size() && k < fieldNos_.size(); ++k) fieldNos_[k] = 0;
    texts_.clear();
}

void MemoStore::Reset() {
    texts_.clear();
    fieldNos_.fill(0);
}

void MemoStore::DropLast() {
    fieldNos_[texts_.size() - 1] = 0;
    texts_.pop_back();
}

std::string_view MemoStore::Gather(std::string_view fill, const std::string& text, const std::string& key) {
    bytes_.assign(fill);
    if (key.empty())
        bytes_ += text;
    else
        bytes_ += EncodeText(text, key);
    bytes_.append(EndPair, sizeof EndPair);
    return bytes_;
}

platform::Expected<std::int64_t> MemoStore::FileSize(const TableFile& file, bool bulk) {
    if (!bulk) return file.Size();
    if (!fileSize_) {
        platform::Expected<std::int64_t> size = file.Size();
        if (!size) return size;
        fileSize_ = *size;
    }
    return *fileSize_;
}

void MemoStore::Wrote(std::int64_t end) {
    if (fileSize_) fileSize_ = std::max(*fileSize_, end);
}

}  // namespace dbf
