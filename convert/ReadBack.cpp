#include "convert/ReadBack.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

#include "convert/ControlTotals.h"
#include "convert/WrittenPrint.h"
#include "convert/ConvertTexts.h"
#include "dbf/FileMarks.h"
#include "dbf/FormatLimits.h"
#include "dbf/NumberText.h"
#include "dbf/RecordPlacement.h"
#include "dbf/dbTable.h"
#include "platform/Machine.h"
#include "platform/Sha256.h"
#include "support/FileNames.h"
#include "support/Trim.h"

namespace convert {
namespace {

std::string FileOf(const std::string& path) { return support::BareFileName(path); }

// "ADRESY.DBT nelze přečíst", then the system's words for why when it gave any.
std::string Unreadable(const std::string& path, const platform::Result& why) {
    std::string text = FileOf(path) + Texts().checkUnreadable;
    if (!why.What().empty()) text += ": " + why.What();
    return text;
}

std::string GroupText(const std::string& what, std::int32_t first, std::int32_t last, const std::string& file) {
    const auto& texts = Texts();
    return what + Decimal(first) + texts.checkTo + Decimal(last) + texts.checkIn + file;
}

// The header's count and the file's size against the records that were posted.
std::string HeaderMismatch(const dbTable& check, const PostedRecords& posted) {
    const auto& texts = Texts();
    TableHeader header;
    const platform::Expected<std::int64_t> measured = check.DataFile().Size();
    if (!measured) return Unreadable(check.FileName(), measured.Status());
    const std::int64_t size = *measured;
    if (platform::Result read = check.DataFile().ReadAt(0, &header, sizeof header); !read)
        return Unreadable(check.FileName(), read);
    const std::int32_t expected = posted.Before() + posted.Count();
    const std::int32_t inFile = dbf::RecordsInFile(size, header);
    const std::int64_t end = dbf::RecordOffset(header, std::int64_t{expected} + 1);
    bool agrees = header.RecordCount() == expected && inFile == expected &&
                  header.RecordLength() == posted.RecordLength() && (size == end || size == end + 1);
    if (agrees && size == end + 1) {
        char last = 0;
        agrees = check.DataFile().ReadAt(end, &last, 1) && last == EndOfFileMark;
    }
    if (agrees) return {};
    return texts.checkHeader + FileOf(check.FileName()) + texts.checkHeaderSays + Decimal(header.RecordCount()) +
           texts.records + texts.checkExpected + Decimal(expected) + texts.checkFileHolds + Decimal(inFile);
}

// The key entry that a record image read back gives, against the index file as it
// was bound.
bool IndexEntryAgrees(const dbTable& check, const char* image, std::int32_t recNo) {
    char entry[dbTable::MaxEntryLength];
    const std::size_t length = check.RecordEntry(image, entry);
    const std::int64_t at = IndexHeaderLength + static_cast<std::int64_t>(recNo - 1) * check.KeyLength();
    if (at + static_cast<std::int64_t>(length) > static_cast<std::int64_t>(check.IndexData().size())) return false;
    return std::memcmp(entry, check.IndexData().data() + at, length) == 0;
}

// Where a memo field lies in the check's record images, as FieldBytes finds it.
struct MemoField {
    int fieldNo = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
    bool present = false;
};

std::vector<MemoField> MemoFieldsOf(const dbTable& check, const std::vector<int>& fieldNos) {
    std::vector<MemoField> fields;
    for (const int f : fieldNos) {
        MemoField field{.fieldNo = f};
        if (check.Valid() && f >= 1 && f <= check.FieldCount()) {
            const FieldDesc& desc = check.Fields()[static_cast<std::size_t>(f - 1)];
            field = {f, static_cast<std::size_t>(desc.Position() - 1), desc.length, true};
        }
        fields.push_back(field);
    }
    return fields;
}

// The memo file read in large windows: the texts of the appended records follow
// each other, so one read serves many of them (a read per block would cost more
// than writing them did). A text ends at its end pair, as the table reads it.
class MemoWindow {
public:
    explicit MemoWindow(const platform::File& file) : file_(file) {}

    // The text that starts at the block, or the failure of a read. The text stays
    // valid until the next call.
    platform::Expected<std::string_view> Text(std::int32_t block) {
        // Most texts lie whole in the window: they are given where they lie.
        const std::int64_t pos = std::int64_t{block} * MemoBlockSize;
        if (pos >= start_ && pos < start_ + static_cast<std::int64_t>(bytes_.size())) {
            const std::string_view rest(bytes_.data() + (pos - start_), bytes_.size() - static_cast<std::size_t>(pos - start_));
            const std::size_t end = rest.find("\x1A\x1A");
            if (end != std::string_view::npos) return rest.substr(0, end);
        }
        if (platform::Result gathered = Gather(pos); !gathered) return gathered;
        return std::string_view(long_);
    }

private:
    static constexpr std::size_t WindowBytes = 1024 * 1024;

    // The text from pos gathered window by window into long_: one that reaches past
    // the window, or one that the file ends without an end pair.
    platform::Result Gather(std::int64_t pos) {
        std::string& text = long_;
        text.clear();
        for (;;) {
            if (pos < start_ || pos >= start_ + static_cast<std::int64_t>(bytes_.size())) {
                if (platform::Result loaded = Load(pos); !loaded) return loaded;
                if (bytes_.empty()) return {};
            }
            const std::string_view rest(bytes_.data() + (pos - start_), bytes_.size() - static_cast<std::size_t>(pos - start_));
            // The pair may straddle two windows.
            if (!text.empty() && text.back() == EndOfFileMark && rest.front() == EndOfFileMark) {
                text.pop_back();
                return {};
            }
            const std::size_t end = rest.find("\x1A\x1A");
            if (end != std::string_view::npos) {
                text.append(rest.substr(0, end));
                return {};
            }
            text.append(rest);
            pos += static_cast<std::int64_t>(rest.size());
            if (!full_) break;
        }
        // The file ended without the end pair: the last block ends at its first end byte.
        const std::size_t lastBlock = text.empty() ? 0 : (text.size() - 1) / MemoBlockSize * MemoBlockSize;
        const std::size_t end = text.find(EndOfFileMark, lastBlock);
        if (end != std::string::npos) text.resize(end);
        return {};
    }

    platform::Result Load(std::int64_t pos) {
        bytes_.resize(WindowBytes);
        platform::Expected<std::size_t> got = file_.ReadSomeAt(pos, bytes_.data(), bytes_.size());
        if (!got) {
            bytes_.clear();
            return std::move(got).Status();
        }
        bytes_.resize(*got);
        start_ = pos;
        full_ = bytes_.size() == WindowBytes;
        return {};
    }

    const platform::File& file_;
    std::int64_t start_ = 0;
    bool full_ = false;
    std::string bytes_;
    std::string long_;
};

// The SHA-256 of the table's files as the check's binding holds them, named as
// the run names the table's files: the data and memo files through its own
// handles, each on a thread of its own while the check goes on (on the check's
// thread when no other can be had), the index file as it was read whole.
class FingerprintsBeside {
public:
    FingerprintsBeside(const dbTable& check, bool wanted, const PostedRecords& posted, const WrittenFingerprint* written)
        : check_(check) {
        if (!wanted) return;
        if (written && AsWritten(check, posted, *written))
            data_.hex = written->hex;
        else
            Start(data_, check.DataFile());
        if (check.MemoFile().IsOpen()) Start(memo_, check.MemoFile());
    }
    ~FingerprintsBeside() {
        for (Print* print : {&data_, &memo_})
            if (print->thread.joinable()) print->thread.join();
    }
    FingerprintsBeside(const FingerprintsBeside&) = delete;
    FingerprintsBeside& operator=(const FingerprintsBeside&) = delete;

    std::string Take() {
        const std::string data = FileOf(check_.FileName());
        std::string prints = data + ":" + Hex(data_);
        if (memo_.file) prints += " " + support::ChangeExtension(data, ".DBT") + ":" + Hex(memo_);
        if (check_.HasIndex()) {
            platform::Sha256 sha;
            sha.Add(check_.IndexData().data(), check_.IndexData().size());
            prints += " " + support::ChangeExtension(data, ".idx") + ":" + sha.FinishHex();
        }
        return prints;
    }

private:
    // Whether the data file holds the header that was hashed as it was written, then
    // the records posted (which the check compares), then the end byte, and no more.
    static bool AsWritten(const dbTable& check, const PostedRecords& posted, const WrittenFingerprint& written) {
        const TableHeader& header = check.Header();
        if (posted.Before() != 0 || header.HeaderLength() != written.header.size()) return false;
        std::string head(written.header.size(), '\0');
        if (!check.DataFile().ReadAt(0, head.data(), head.size()) || head != written.header) return false;
        // The header's count agrees with the file's size, and a byte past the records
        // is the end byte (HeaderMismatch): only whether there is one is left.
        const std::int64_t end = dbf::RecordOffset(header, std::int64_t{posted.Count()} + 1);
        const platform::Expected<std::int64_t> size = check.DataFile().Size();
        return size && *size == end + 1;
    }

    struct Print {
        const platform::File* file = nullptr;
        std::string hex;
        std::thread thread;
    };
    static void Start(Print& print, const platform::File& file) {
        print.file = &file;
        try {
            print.thread =
                std::thread([&print] { print.hex = platform::FingerprintOfFile(*print.file).ValueOr({}).hex; });
        } catch (const std::system_error&) {
        }
    }
    static const std::string& Hex(Print& print) {
        if (print.thread.joinable())
            print.thread.join();
        else if (print.file && print.hex.empty())
            print.hex = platform::FingerprintOfFile(*print.file).ValueOr({}).hex;
        return print.hex;
    }

    const dbTable& check_;
    Print data_;
    Print memo_;
};

// The table's side of the control totals: the records read back through the
// check's binding, in large reads of their own, while the check compares them.
// A large table is taken in a few parts, each on a thread of its own (on the
// check's thread when no other can be had), and the parts are added in order; on
// a machine with more than two processors, in more and smaller parts.
class TotalsBeside {
public:
    TotalsBeside(const dbTable& check, const PostedRecords& posted, ControlTotals* totals)
        : check_(check), posted_(posted), totals_(totals) {
        if (!totals_) return;
        const std::int32_t count = posted.Count();
        // As many parts as before on a machine with one or two processors; where there
        // are more, as many as leave the check's parts a processor each.
        const int processors = platform::UsableProcessors();
        const int most = processors <= 2 ? MostParts : std::clamp(processors - 4, MostParts, MostPartsBeside);
        const std::int32_t parts = std::clamp(count / (processors <= 2 ? RecordsPerPart : RecordsPerPartBeside), 1, most);
        for (std::int32_t p = 0; p < parts; ++p)
            parts_.push_back({.first = static_cast<std::int32_t>(std::int64_t{count} * p / parts),
                              .end = static_cast<std::int32_t>(std::int64_t{count} * (p + 1) / parts),
                              .side = totals_->NewTableSide(),
                              .failure = {},
                              .thread = {}});
        for (Part& part : parts_) {
            try {
                part.thread = std::thread([this, &part] { Read(part); });
            } catch (const std::system_error&) {
            }
        }
    }
    ~TotalsBeside() {
        stop_ = true;
        for (Part& part : parts_)
            if (part.thread.joinable()) part.thread.join();
    }
    TotalsBeside(const TotalsBeside&) = delete;
    TotalsBeside& operator=(const TotalsBeside&) = delete;

    // What the totals found: the totals that do not agree, or the file that could
    // not be read; empty when they agree (or none are kept).
    std::string Mismatch(const std::string& targetPath) {
        if (!totals_) return {};
        for (Part& part : parts_) {
            if (part.thread.joinable())
                part.thread.join();
            else
                Read(part);
            if (!part.failure) return Unreadable(targetPath, part.failure);
        }
        for (const Part& part : parts_) totals_->TakeTableSide(*part.side);
        parts_.clear();
        totals_->FinishOld();
        return totals_->Agree() ? std::string() : totals_->Disagreement();
    }

private:
    static constexpr std::size_t ReadBytes = 1024 * 1024;
    static constexpr std::int32_t RecordsPerPart = 200000;
    static constexpr std::int32_t MostParts = 3;
    static constexpr std::int32_t RecordsPerPartBeside = 50000;
    static constexpr std::int32_t MostPartsBeside = 10;

    struct Part {
        std::int32_t first = 0;  // among the records posted, from 0
        std::int32_t end = 0;
        std::unique_ptr<ControlTotals::TableSide> side;
        platform::Result failure;
        std::thread thread;
    };

    void Read(Part& part) {
        const std::size_t length = posted_.RecordLength();
        const auto perRead = static_cast<std::int32_t>(std::max<std::size_t>(1, ReadBytes / std::max<std::size_t>(length, 1)));
        std::vector<char> block(static_cast<std::size_t>(perRead) * length);
        for (std::int32_t done = part.first; done < part.end && !stop_; done += perRead) {
            const std::int32_t n = std::min(perRead, part.end - done);
            part.failure = check_.DataFile().ReadAt(dbf::RecordOffset(check_.Header(), posted_.Before() + done + 1),
                                                  block.data(), static_cast<std::size_t>(n) * length);
            if (!part.failure) return;
            DecodeImages(block.data(), static_cast<std::size_t>(n), length, check_.Settings().ScrambleKey);
            for (std::int32_t i = 0; i < n; ++i)
                totals_->AddNew(*part.side, block.data() + static_cast<std::size_t>(i) * length, done + i);
        }
    }

    const dbTable& check_;
    const PostedRecords& posted_;
    ControlTotals* const totals_;
    std::atomic<bool> stop_{false};
    std::vector<Part> parts_;
};

// What a run of groups found: the first group that did not agree, or could not
// be read, and what the check says of it.
struct Finding {
    std::int32_t group = -1;
    std::string what;
    bool differs = false;  // the bytes differ (the totals' finding follows); otherwise a read failed
    bool stopped = false;  // ended before the groups were done, asked to
    bool Found() const { return group >= 0; }
};

// A large table's groups are checked in parts on threads of their own: one part on
// a machine with one or two processors or for a small table, otherwise up to
// eight, each of at least 64 groups.
int CheckParts(std::int32_t groups) {
    const int processors = platform::UsableProcessors();
    if (processors <= 2) return 1;
    constexpr std::int32_t LeastGroups = 64;
    return std::clamp(std::min(processors - 2, static_cast<int>(groups / LeastGroups)), 1, 8);
}

// The groups of the records posted, each against its digests and index entries.
class GroupCheck {
public:
    GroupCheck(const dbTable& check, const PostedRecords& posted, const std::string& targetPath)
        : check_(check),
          posted_(posted),
          targetPath_(targetPath),
          length_(posted.RecordLength()),
          checkIndex_(check.HasIndex() && check.KeyLength() > 0),
          memoFields_(MemoFieldsOf(check, posted.MemoFields())) {}

    std::int32_t Count() const { return (posted_.Count() + PostedRecords::PerDigest - 1) / PostedRecords::PerDigest; }

    // Groups first to end (from 0), until the first that does not agree, or until
    // `stop` (asked before each group) says so.
    template <class Stop>
    Finding Check(std::int32_t firstGroup, std::int32_t endGroup, Stop&& stop) const {
        const auto& texts = Texts();
        const std::string& key = check_.Settings().ScrambleKey;
        MemoWindow memoFile(check_.MemoFile());
        std::vector<char> block(static_cast<std::size_t>(PostedRecords::PerDigest) * length_);
        for (std::int32_t g = firstGroup; g < endGroup; ++g) {
            if (stop()) return {.group = -1, .what = {}, .differs = false, .stopped = true};
            const std::int32_t done = g * PostedRecords::PerDigest;
            const std::int32_t n = std::min(PostedRecords::PerDigest, posted_.Count() - done);
            const std::int32_t first = posted_.Before() + done + 1;
            const std::int32_t last = first + n - 1;
            const std::size_t bytes = static_cast<std::size_t>(n) * length_;
            if (platform::Result read =
                    check_.DataFile().ReadAt(dbf::RecordOffset(check_.Header(), first), block.data(), bytes);
                !read)
                return {g, Unreadable(targetPath_, read), false};
            // The records as the table holds them: scrambled on disk when the settings say so.
            DecodeImages(block.data(), static_cast<std::size_t>(n), length_, key);
            support::Digest records;
            support::Digest memos;
            for (std::int32_t i = 0; i < n; ++i) {
                const char* image = block.data() + static_cast<std::size_t>(i) * length_;
                records.Add(image, length_);
                for (const MemoField& f : memoFields_) {
                    const std::string_view place =
                        f.present ? std::string_view(image + f.offset, f.length) : std::string_view();
                    const std::int32_t memoBlock = dbf::WholeNumberOrZero(place);
                    if (memoBlock <= 0) continue;
                    // A memo file that the check could not open was never read: its opening is the reason.
                    const platform::Expected<std::string_view> memo = memoFile.Text(memoBlock);
                    if (!memo)
                        return {g,
                                Unreadable(check_.MemoFileName(),
                                           check_.MemoFile().IsOpen() ? memo.Status() : check_.OpenedWithoutBecause()),
                                false};
                    if (key.empty())
                        AddMemoText(memos, f.fieldNo, *memo);
                    else
                        AddMemoText(memos, f.fieldNo, DecodeText(std::string(*memo), key));
                }
            }
            if (records.Value() != posted_.RecordDigest(static_cast<std::size_t>(g)))
                return {g, GroupText(texts.checkRecords, first, last, FileOf(targetPath_)), true};
            if (memos.Value() != posted_.MemoDigest(static_cast<std::size_t>(g)))
                return {g, GroupText(texts.checkMemo, first, last, FileOf(check_.MemoFileName())), true};
            if (!checkIndex_) continue;
            for (std::int32_t i = 0; i < n; ++i) {
                const char* image = block.data() + static_cast<std::size_t>(i) * length_;
                if (!IndexEntryAgrees(check_, image, first + i))
                    return {g, texts.checkIndex + Decimal(first + i) + texts.checkIn + FileOf(check_.IndexFileName()),
                            true};
            }
        }
        return {};
    }

    // Every group, in `parts` runs of groups side by side (a part that gets no
    // thread is checked on this one); none when stopRequested said stop meanwhile.
    std::optional<std::vector<Finding>> InParts(int parts, const std::function<bool()>& stopRequested) const {
        const std::int32_t count = Count();
        std::vector<Finding> found(static_cast<std::size_t>(parts));
        std::atomic<bool> abort{false};
        std::mutex mutex;
        std::condition_variable ended;
        int running = 0;
        std::vector<std::thread> threads;
        std::vector<int> own;  // the parts left to this thread
        const auto bound = [&](int p) { return static_cast<std::int32_t>(std::int64_t{count} * p / parts); };
        for (int p = 0; p < parts; ++p) {
            try {
                {
                    const std::lock_guard lock(mutex);
                    ++running;
                }
                threads.emplace_back([&, p] {
                    found[static_cast<std::size_t>(p)] = Check(bound(p), bound(p + 1), [&abort] { return abort.load(); });
                    const std::lock_guard lock(mutex);
                    --running;
                    ended.notify_all();
                });
            } catch (const std::system_error&) {
                const std::lock_guard lock(mutex);
                --running;
                own.push_back(p);
            }
        }
        bool stopped = false;
        for (const int p : own) {
            found[static_cast<std::size_t>(p)] =
                Check(bound(p), bound(p + 1), [&] { return abort || (stopRequested && stopRequested()); });
            if (found[static_cast<std::size_t>(p)].stopped) {
                stopped = true;
                break;
            }
        }
        // The user's stop is asked while the parts run, as often as between groups
        // on a single thread it would be at the least.
        constexpr auto AskEvery = std::chrono::milliseconds(20);
        std::unique_lock lock(mutex);
        while (running > 0 && !stopped) {
            if (ended.wait_for(lock, AskEvery, [&] { return running == 0; })) break;
            lock.unlock();
            stopped = stopRequested && stopRequested();
            lock.lock();
        }
        if (stopped) abort = true;
        lock.unlock();
        for (std::thread& thread : threads) thread.join();
        if (stopped) return std::nullopt;
        return found;
    }

private:
    const dbTable& check_;
    const PostedRecords& posted_;
    const std::string& targetPath_;
    const std::size_t length_;
    const bool checkIndex_;
    const std::vector<MemoField> memoFields_;
};

// The check's own finding and the totals', in that order.
std::string Both(const std::string& check, const std::string& totals) {
    if (check.empty() || totals.empty()) return check + totals;
    return check + "; " + totals;
}

} // namespace

void AddMemoText(support::Digest& digest, int fieldNo, std::string_view text) {
    // A blank text is never written (the field keeps no block).
    if (support::TrimsToNothing(text)) return;
    digest.Add(&fieldNo, sizeof fieldNo);
    digest.Add(text);
}

void PostedRecords::Start(const dbTable& target) {
    *this = PostedRecords{};
    before_ = target.Header().RecordCount();
    recordLength_ = target.Header().RecordLength();
    for (int f = 1; f <= target.FieldCount(); ++f)
        if (target.Fields()[static_cast<std::size_t>(f - 1)].type == 'M') memoFields_.push_back(f);
}

void PostedRecords::BeforePost(const dbTable& target) {
    for (const int f : memoFields_)
        if (const std::string* text = target.WaitingMemoText(f)) AddMemoText(memos_, f, *text);
}

void PostedRecords::AfterPost(const dbTable& target) {
    records_.Add(target.RecordBuffer().data(), recordLength_);
    if (++count_ % PerDigest == 0) CloseGroup();
}

void PostedRecords::TakeGroups(std::int32_t records, const support::Digest* groups) {
    for (std::int32_t done = 0; done < records; done += PerDigest, ++groups) {
        const std::int32_t n = std::min(PerDigest, records - done);
        records_ = *groups;
        count_ += n;
        if (n == PerDigest) CloseGroup();
    }
}

void PostedRecords::CloseGroup() {
    recordDigests_.push_back(records_.Value());
    memoDigests_.push_back(memos_.Value());
    records_ = {};
    memos_ = {};
}

std::uint64_t PostedRecords::RecordDigest(std::size_t g) const {
    return g < recordDigests_.size() ? recordDigests_[g] : records_.Value();
}

std::uint64_t PostedRecords::MemoDigest(std::size_t g) const {
    return g < memoDigests_.size() ? memoDigests_[g] : memos_.Value();
}

ReadBackResult ReadBack(const std::string& targetPath, const PostedRecords& posted,
                        const std::function<bool()>& stopRequested, std::string* fingerprints, ControlTotals* totals,
                        const WrittenFingerprint* written) {
    dbTable check;
    check.SetReadOnlyBinding(true);
    platform::Result opened = check.Init(targetPath, false);
    if (opened) opened = check.Open();
    if (!opened) return {Unreadable(opened.File().empty() ? targetPath : opened.File(), opened)};
    if (std::string header = HeaderMismatch(check, posted); !header.empty()) return {header};
    FingerprintsBeside prints(check, fingerprints != nullptr, posted, written);
    TotalsBeside sums(check, posted, totals);
    // A group that does not agree is named first, then what the totals found.
    const auto differs = [&](const std::string& where) -> ReadBackResult {
        return {Both(where, sums.Mismatch(targetPath))};
    };

    const GroupCheck groups(check, posted, targetPath);
    const std::int32_t count = groups.Count();
    const int parts = CheckParts(count);
    Finding found;
    if (parts <= 1) {
        // Group by group on the run's thread, asking about a stop before each.
        found = groups.Check(0, count, [&] { return stopRequested && stopRequested(); });
        if (found.stopped) return {.mismatch = {}, .stopped = true};
    } else {
        // In parts on threads of their own; the run's thread asks about a stop
        // meanwhile. The first group that does not agree is the one named.
        const std::optional<std::vector<Finding>> each = groups.InParts(parts, stopRequested);
        if (!each) return {.mismatch = {}, .stopped = true};
        for (const Finding& part : *each)
            if (part.Found()) {
                found = part;
                break;
            }
    }
    if (found.Found()) return found.differs ? differs(found.what) : ReadBackResult{found.what};
    if (std::string totalled = sums.Mismatch(targetPath); !totalled.empty()) return {totalled};
    if (fingerprints) *fingerprints = prints.Take();
    return {};
}

std::string CheckedLine(std::int32_t count) {
    const auto& texts = Texts();
    return texts.checkLine + Decimal(count) + texts.checkAgrees;
}

} // namespace convert
