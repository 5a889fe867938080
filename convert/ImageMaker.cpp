#include "convert/ImageMaker.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "convert/FieldSlots.h"
#include "platform/Machine.h"

namespace convert {

int ImageMaker::Threads() {
    const int processors = platform::UsableProcessors();
    if (processors <= 2) return 1;
    return std::clamp(processors - 2, 1, 8);
}

ImageMaker::ImageMaker(const FieldSlots& fields, std::size_t oldSize, std::size_t imageSize, int threads,
                       std::int32_t digestEvery)
    : ImageMaker([&fields](char* image, OldRecord record, std::int64_t& mended) { fields.FillImage(image, record, mended); },
                 oldSize, imageSize, threads, digestEvery) {}

ImageMaker::ImageMaker(Fill fill, std::size_t oldSize, std::size_t imageSize, int threads, std::int32_t digestEvery)
    : fill_(std::move(fill)),
      oldSize_(oldSize),
      imageSize_(imageSize),
      digestEvery_(digestEvery),
      blank_(imageSize, ' '),
      // One batch filled, one given out, and two for each thread: one it makes,
      // one made and waiting its turn.
      batches_(2 * static_cast<std::size_t>(std::max(threads, 1)) + 2) {
    for (Batch& batch : batches_) {
        batch.old.resize(oldSize_ * BatchRecords);
        batch.images.resize(imageSize_ * BatchRecords);
        batch.recNos.resize(BatchRecords);
        if (digestEvery_ > 0) batch.groups.resize(static_cast<std::size_t>((BatchRecords + digestEvery_ - 1) / digestEvery_));
    }
    // The threads read the slots and the batches handed to them; the slots hold
    // the regional settings they were bound with.
    for (int t = 0; t < std::max(threads, 1); ++t) {
        try {
            threads_.emplace_back([this, t] { Work(t); });
        } catch (const std::system_error&) {
            // Fewer threads make the same images, later; none is the caller's to handle.
            if (threads_.empty()) throw;
            break;
        }
    }
}

ImageMaker::~ImageMaker() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    queued_.notify_all();
    made_.notify_all();
    for (std::thread& thread : threads_) thread.join();
    if (inOrderThread_.joinable()) inOrderThread_.join();
}

void ImageMaker::SetInOrder(InOrder work) {
    inOrder_ = std::move(work);
    inOrderThread_ = std::thread([this] { PassInOrder(); });
}

// Batch after batch in the order they were filled: each slot of the ring holds the
// next batch once it is made, since a slot is filled again only after its batch was
// passed and given out.
void ImageMaker::PassInOrder() {
    for (std::size_t slot = 0;; slot = (slot + 1) % batches_.size()) {
        Batch& batch = batches_[slot];
        {
            std::unique_lock lock(mutex_);
            made_.wait(lock, [&] { return quit_ || batch.state == State::Made; });
            if (quit_) return;
        }
        std::exception_ptr failure;
        if (!batch.failure) {
            try {
                inOrder_(batch.images.data(), batch.count);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        {
            const std::lock_guard lock(mutex_);
            if (failure) batch.failure = failure;
            batch.state = State::Passed;
        }
        made_.notify_all();
    }
}

ImageMaker::Made ImageMaker::Add(OldRecord record, std::int32_t recNo) {
    Batch& batch = batches_[filling_];
    std::memcpy(batch.old.data() + oldSize_ * static_cast<std::size_t>(batch.count), record, oldSize_);
    batch.recNos[static_cast<std::size_t>(batch.count)] = recNo;
    if (++batch.count < BatchRecords) {
        // Now and then between batches, a batch made meanwhile goes to be posted.
        if (batch.count % GiveEvery == 0) return GiveOldest(false);
        return {};
    }
    Queue();
    // The batch filled next must not be the one given out last: with every other
    // batch out, the oldest is waited for.
    return GiveOldest(out_ + 2 >= batches_.size());
}

ImageMaker::Made ImageMaker::Drain() {
    if (batches_[filling_].count > 0) Queue();
    return GiveOldest(true);
}

void ImageMaker::Make(Batch& batch, int worker) const {
    batch.mended = 0;
    if (batchWork_) batchWork_(worker, batch.old.data(), batch.recNos.data(), batch.count, batch.first);
    for (std::int32_t i = 0; i < batch.count; ++i) {
        char* const image = batch.images.data() + imageSize_ * static_cast<std::size_t>(i);
        std::memcpy(image, blank_.data(), imageSize_);
        fill_(image, batch.old.data() + oldSize_ * static_cast<std::size_t>(i), batch.mended);
    }
    if (digestEvery_ <= 0) return;
    for (std::int32_t first = 0, g = 0; first < batch.count; first += digestEvery_, ++g) {
        support::Digest digest;
        const std::int32_t n = std::min(digestEvery_, batch.count - first);
        for (std::int32_t i = first; i < first + n; ++i)
            digest.Add(batch.images.data() + imageSize_ * static_cast<std::size_t>(i), imageSize_);
        batch.groups[static_cast<std::size_t>(g)] = digest;
    }
}

void ImageMaker::Work(int worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return !queue_.empty() || quit_; });
        if (quit_) return;
        Batch* const batch = queue_.front();
        queue_.pop_front();
        lock.unlock();
        std::exception_ptr failure;
        try {
            Make(*batch, worker);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        batch->failure = failure;
        batch->state = State::Made;
        made_.notify_all();
    }
}

void ImageMaker::Queue() {
    Batch& batch = batches_[filling_];
    {
        const std::lock_guard lock(mutex_);
        batch.state = State::Queued;
        batch.first = added_;
        queue_.push_back(&batch);
    }
    queued_.notify_one();
    added_ += batch.count;
    ++out_;
    filling_ = (filling_ + 1) % batches_.size();
    batches_[filling_].count = 0;
}

ImageMaker::Made ImageMaker::GiveOldest(bool wait) {
    if (out_ == 0) return {};
    Batch& batch = batches_[oldest_];
    {
        std::unique_lock lock(mutex_);
        const State ready = inOrder_ ? State::Passed : State::Made;
        if (wait)
            made_.wait(lock, [&batch, ready] { return batch.state == ready; });
        else if (batch.state != ready)
            return {};
        batch.state = State::Filling;
    }
    --out_;
    oldest_ = (oldest_ + 1) % batches_.size();
    if (batch.failure) std::rethrow_exception(std::exchange(batch.failure, nullptr));
    const auto groups = digestEvery_ > 0 ? (batch.count + digestEvery_ - 1) / digestEvery_ : 0;
    return {batch.images.data(), batch.count, batch.mended, batch.groups.data(), groups};
}

} // namespace convert
