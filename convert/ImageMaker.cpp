#include "convert/ImageMaker.h"

#include <cstring>

#include "convert/FieldSlots.h"

namespace convert {

ImageMaker::ImageMaker(const FieldSlots& fields, std::size_t oldSize, std::size_t imageSize)
    : fields_(fields), oldSize_(oldSize), imageSize_(imageSize), blank_(imageSize, ' ') {
    for (Batch& batch : batches_) {
        batch.old.resize(oldSize_ * BatchRecords);
        batch.images.resize(imageSize_ * BatchRecords);
    }
    // The thread reads the slots and the batches handed to it; the slots hold the
    // regional settings they were bound with.
    thread_ = std::thread([this] { Work(); });
}

ImageMaker::~ImageMaker() {
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

ImageMaker::Made ImageMaker::Add(OldRecord record) {
    Batch& batch = batches_[filling_];
    std::memcpy(batch.old.data() + oldSize_ * static_cast<std::size_t>(batch.count), record, oldSize_);
    if (++batch.count < BatchRecords) return {};
    const Made made = handedOut_ ? Wait() : Made{};
    Hand(batch);
    filling_ = 1 - filling_;
    batches_[filling_].count = 0;
    return made;
}

ImageMaker::Made ImageMaker::Drain() {
    if (handedOut_) return Wait();
    // The last batch, short of full, is made here: nothing is left to overlap it with.
    Batch& batch = batches_[filling_];
    if (batch.count == 0) return {};
    Make(batch);
    const Made made{batch.images.data(), batch.count, batch.mended};
    batch.count = 0;
    return made;
}

void ImageMaker::Make(Batch& batch) const {
    batch.mended = 0;
    for (std::int32_t i = 0; i < batch.count; ++i) {
        char* const image = batch.images.data() + imageSize_ * static_cast<std::size_t>(i);
        std::memcpy(image, blank_.data(), imageSize_);
        fields_.FillImage(image, batch.old.data() + oldSize_ * static_cast<std::size_t>(i), batch.mended);
    }
}

void ImageMaker::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return job_ != nullptr || quit_; });
        if (!job_) return;
        Batch* const batch = job_;
        lock.unlock();
        std::exception_ptr failure;
        try {
            Make(*batch);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failure_ = failure;
        job_ = nullptr;
        changed_.notify_all();
    }
}

void ImageMaker::Hand(Batch& batch) {
    {
        const std::lock_guard lock(mutex_);
        job_ = &batch;
    }
    changed_.notify_all();
    handedOut_ = true;
}

ImageMaker::Made ImageMaker::Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return job_ == nullptr; });
    handedOut_ = false;
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    const Batch& batch = batches_[1 - filling_];
    return {batch.images.data(), batch.count, batch.mended};
}

} // namespace convert
