#pragma once
// The table's current record: its number, its bytes, the numbers that had to be
// mended to fit their fields, and the progress that positioning on it shows
// (dbTableRecords.cpp).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "dbf/FormatLimits.h"

namespace dbf {

class CurrentRecord {
public:
    CurrentRecord() { bytes_.fill(' '); }

    // The current record's number from 1; 0 when there is none.
    std::int32_t RecNo() const { return recNo_; }
    void SetRecNo(std::int32_t recNo) { recNo_ = recNo; }

    char* Bytes() { return bytes_.data(); }
    const char* Bytes() const { return bytes_.data(); }
    const std::array<char, MaxRecordLength>& Buffer() const { return bytes_; }
    // The record's own `length` bytes become blanks: nothing reads the buffer past them.
    void Blank(std::size_t length) { std::fill_n(bytes_.begin(), std::min(length, bytes_.size()), ' '); }
    bool Deleted() const { return bytes_[0] == '*'; }
    void MarkDeleted(bool deleted) { bytes_[0] = deleted ? '*' : ' '; }

    // Numbers that did not fit their fields as given and were stored mended (fewer
    // decimals, or the '*' fill), since the table object was made.
    std::int64_t Mended() const { return mended_; }
    void CountMended(std::int64_t numbers) { mended_ += numbers; }

    bool ShowsProgress() const { return showProgress_; }
    void SetShowProgress(bool show) { showProgress_ = show; }
    std::int32_t ProgressPercent() const { return progressPercent_; }
    // Bound anew: no progress shown, none asked for.
    void ResetProgress() {
        showProgress_ = false;
        progressPercent_ = 0;
    }
    // Set while GoTo or Post holds the table opened for itself.
    bool OpenedForCall() const { return openedForCall_; }
    void SetOpenedForCall(bool opened) { openedForCall_ = opened; }
    // The indicator's percent on reaching record recNo of `count`, when it is asked
    // for and changed, unless the table was opened for the call.
    void ShowProgressAt(std::int32_t recNo, std::int32_t count, const std::function<void(int percent)>& indicator) {
        if (!showProgress_ || count == 0) return;
        const auto percent = static_cast<std::int32_t>((std::int64_t{recNo} * 200 + count) / (std::int64_t{count} * 2));
        if (percent != progressPercent_ && !openedForCall_ && indicator) indicator(percent);
        progressPercent_ = percent;
    }

private:
    std::int32_t recNo_ = 0;
    std::array<char, MaxRecordLength> bytes_{};
    std::int64_t mended_ = 0;
    bool showProgress_ = false;
    std::int32_t progressPercent_ = 0;
    bool openedForCall_ = false;
};

}  // namespace dbf
