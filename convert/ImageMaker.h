#pragma once
// The record images of a conversion whose every field is copied in place, made on
// a thread of their own a batch ahead of the posting: while the walk takes the old
// records of one batch and the table posts the images of the last, the thread
// makes the images of the one between. The images are the same bytes that Fill
// gives in the table's own record, in the same order; only the time they are made
// differs. Memory stays at two batches, whatever the table's size.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "convert/FieldCopy.h"

namespace convert {

class FieldSlots;

class ImageMaker {
public:
    static constexpr std::int32_t BatchRecords = 1024;

    // The images start as the target's blank record of imageSize bytes; fields must
    // be AllInPlace. The thread starts here.
    ImageMaker(const FieldSlots& fields, std::size_t oldSize, std::size_t imageSize);
    // Waits for the batch under way and ends the thread.
    ~ImageMaker();
    ImageMaker(const ImageMaker&) = delete;
    ImageMaker& operator=(const ImageMaker&) = delete;

    // Images made, ready to post in their order.
    struct Made {
        const char* images = nullptr;
        std::int32_t count = 0;
        std::int64_t mended = 0;  // numbers made to fit
    };

    // Takes a copy of the old record. When it completes a batch, the batch goes to
    // the thread and the batch made before it comes back (count 0 when none). The
    // images given stay valid until the next call.
    Made Add(OldRecord record);
    // After the last record: the batches still to post, one per call, in order;
    // count 0 when none is left.
    Made Drain();

private:
    struct Batch {
        std::vector<std::uint8_t> old;
        std::vector<char> images;
        std::int32_t count = 0;
        std::int64_t mended = 0;
    };

    void Make(Batch& batch) const;
    void Work();
    // Hands the batch to the thread, or waits for the one it has; the failure of
    // making it comes out here, on the caller's thread.
    void Hand(Batch& batch);
    Made Wait();

    const FieldSlots& fields_;
    const std::size_t oldSize_;
    const std::size_t imageSize_;
    std::vector<char> blank_;
    Batch batches_[2];
    int filling_ = 0;         // the batch taking old records
    bool handedOut_ = false;  // the other one is with the thread, or made and not yet given back

    std::mutex mutex_;
    std::condition_variable changed_;
    Batch* job_ = nullptr;
    bool quit_ = false;
    std::exception_ptr failure_;
    std::thread thread_;
};

} // namespace convert
