#include "convert/OldFileFingerprint.h"

#include <utility>

#include "platform/FileTime.h"
#include "platform/Locale.h"

namespace convert {
namespace {

constexpr std::size_t TailBlock = 256 * 1024;
// The bytes taken go to the hashing thread this many at a time.
constexpr std::size_t HandBytes = 1024 * 1024;

} // namespace

OldFileFingerprint::OldFileFingerprint(bool taking) : taking_(taking) {
    if (taking_) hashing_.emplace([this](const std::vector<char>& block, int) { sha_.Add(block.data(), block.size()); });
}

void OldFileFingerprint::Take(std::int64_t offset, const void* bytes, std::size_t n) {
    if (!taking_ || offset != next_ || n == 0) return;
    next_ += static_cast<std::int64_t>(n);
    // Gathered into larger copies, so that the hashing thread is woken less often.
    if (pending_.empty()) {
        pending_ = hashing_->Spare();
        pending_.clear();
    }
    const char* const from = static_cast<const char*>(bytes);
    pending_.insert(pending_.end(), from, from + n);
    if (pending_.size() >= HandBytes) hashing_->Hand(std::exchange(pending_, {}));
}

void OldFileFingerprint::TakeInPlace(std::int64_t offset, const void* bytes, std::size_t n) {
    if (!taking_ || offset != next_ || n == 0) return;
    next_ += static_cast<std::int64_t>(n);
    sha_.Add(bytes, n);
}

OldFileSeen OldFileFingerprint::Finish(const platform::File& file, const std::string& name) {
    OldFileSeen seen;
    seen.name = name;
    if (const platform::Expected<std::int64_t> size = file.Size()) seen.size = *size;
    if (const auto changed = platform::LastWriteTime(file.Path()))
        seen.changed = platform::ShortDateText(*changed) + " " + platform::LongTimeText(*changed);
    if (!taking_) return seen;
    // What was taken is hashed before the rest.
    if (!pending_.empty()) hashing_->Hand(std::exchange(pending_, {}));
    hashing_->Finish();
    std::vector<char> block(TailBlock);
    for (;;) {
        const platform::Expected<std::size_t> read = file.ReadSomeAt(next_, block.data(), block.size());
        // A file that cannot be read to its end has no fingerprint to keep.
        if (!read) return seen;
        if (*read == 0) break;
        sha_.Add(block.data(), *read);
        next_ += static_cast<std::int64_t>(*read);
    }
    seen.fingerprint = sha_.FinishHex();
    return seen;
}

} // namespace convert
