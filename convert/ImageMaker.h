#pragma once
// The record images of a conversion whose every field is copied in place, made in
// batches on threads of their own ahead of the posting: while the walk takes the
// old records of one batch and the table posts the images of the oldest, the
// threads make the batches between. The batches come back in the order they were
// filled, and the images are the same bytes that Fill gives in the table's own
// record, in the same order; only the time and the thread they are made on differ.
// With each batch come the digests of its images in groups, for the read-back
// check, made on the same thread. Memory stays at a few batches per thread,
// whatever the table's size.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "convert/FieldCopy.h"
#include "support/Digest.h"

namespace convert {

class FieldSlots;

class ImageMaker {
public:
    static constexpr std::int32_t BatchRecords = 1024;

    // The threads a conversion's images are made on: one on a machine with one or
    // two processors (as before threads were counted), otherwise as many as leave
    // the walk, the control totals and the fingerprints a processor each, at most 8.
    static int Threads();

    // The images start as the target's blank record of imageSize bytes; fields must
    // be AllInPlace. Given digestEvery, the images of each batch are digested in
    // groups of that many, from the batch's first (a divisor of BatchRecords). The
    // threads start here; when not one can be had, this throws std::system_error.
    ImageMaker(const FieldSlots& fields, std::size_t oldSize, std::size_t imageSize, int threads = Threads(),
               std::int32_t digestEvery = 0);
    // The same with the fill of one image given apart: FieldSlots::FillImage, or
    // what a test puts in its place. A failure it throws comes out of Add or Drain.
    using Fill = std::function<void(char* image, OldRecord record, std::int64_t& mended)>;
    ImageMaker(Fill fill, std::size_t oldSize, std::size_t imageSize, int threads = Threads(),
               std::int32_t digestEvery = 0);
    // Waits for the batches under way and ends the threads.
    ~ImageMaker();
    ImageMaker(const ImageMaker&) = delete;
    ImageMaker& operator=(const ImageMaker&) = delete;

    // Images made, ready to post in their order.
    struct Made {
        const char* images = nullptr;
        std::int32_t count = 0;
        std::int64_t mended = 0;  // numbers made to fit
        // The digests of the groups of images, the last one of a short batch over
        // fewer images; none unless asked for.
        const support::Digest* groups = nullptr;
        std::int32_t groupCount = 0;
    };

    // Takes a copy of the old record. When it completes a batch, the batch goes to
    // the threads, and the oldest batch made comes back when it is ready (count 0
    // when none is). The images given stay valid until the next call.
    Made Add(OldRecord record, std::int32_t recNo = 0);
    // After the last record: the batches still to post, one per call, in order;
    // count 0 when none is left.
    Made Drain();

    int ThreadCount() const { return static_cast<int>(threads_.size()); }

    // Work that must see every batch's images in their order, once made and before
    // the batch is given out (the fingerprint of the table's data file as written):
    // done on a thread of its own. Set before the first Add; a failure it throws
    // comes out of Add or Drain as a failure of making the batch does.
    using InOrder = std::function<void(const char* images, std::int32_t count)>;
    void SetInOrder(InOrder work);
    // Work on each batch's old records where they lie, on the thread that makes its
    // images (`worker` its number, from 0 to ThreadCount(); a thread takes its
    // batches in their order): the old side of the control totals. With the records'
    // numbers in the old file (as Add was given them) and the place of the first
    // among all records added. Set before the first Add.
    using BatchWork = std::function<void(int worker, const std::uint8_t* olds, const std::int32_t* recNos,
                                         std::int32_t count, std::int64_t first)>;
    void SetBatchWork(BatchWork work) { batchWork_ = std::move(work); }

private:
    // Every this many records added, a batch made meanwhile is given out.
    static constexpr std::int32_t GiveEvery = 128;
    enum class State { Filling, Queued, Made, Passed };
    struct Batch {
        std::vector<std::uint8_t> old;
        std::vector<char> images;
        std::vector<support::Digest> groups;
        std::vector<std::int32_t> recNos;
        std::int64_t first = 0;  // the place of its first record among all added
        std::int32_t count = 0;
        std::int64_t mended = 0;
        State state = State::Filling;
        std::exception_ptr failure;
    };

    void Make(Batch& batch, int worker) const;
    void Work(int worker);
    void PassInOrder();
    // The batch being filled goes to the threads; the next one is filled from then on.
    void Queue();
    // The oldest batch out, once made (waiting for it when `wait`); count 0 when
    // none is out or it is not made yet. Its failure comes out here, on the caller's
    // thread.
    Made GiveOldest(bool wait);

    const Fill fill_;
    const std::size_t oldSize_;
    const std::size_t imageSize_;
    const std::int32_t digestEvery_;
    std::vector<char> blank_;
    std::vector<Batch> batches_;
    std::size_t filling_ = 0;  // the batch taking old records
    std::size_t oldest_ = 0;   // the oldest batch with the threads or made, when out_ > 0
    std::size_t out_ = 0;      // batches with the threads or made, not given back yet

    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable made_;
    std::deque<Batch*> queue_;
    bool quit_ = false;
    std::vector<std::thread> threads_;
    InOrder inOrder_;
    BatchWork batchWork_;
    std::int64_t added_ = 0;  // records added before the batch being filled
    std::thread inOrderThread_;
};

} // namespace convert
