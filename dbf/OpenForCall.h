#pragma once
// Opens a closed table for one operation and closes it again when the operation
// ends, by return or by exception. A table that was open stays open.
#include <cstdint>

#include "dbf/dbTable.h"
#include "support/Timing.h"

namespace dbf {

class OpenForCall {
public:
    // markCall: the operation keeps OpenedForCall set while it holds the table
    // (GoTo, Post). networkWaitMs: the wait before opening in network mode.
    OpenForCall(dbTable& table, bool markCall, std::int32_t networkWaitMs) : table_(table), markCall_(markCall) {
        if (table_.IsOpen()) return;
        if (markCall_) table_.record_.SetOpenedForCall(true);
        if (table_.settings_.NetworkMode && networkWaitMs > 0) support::BusyWait(networkWaitMs);
        failure_ = table_.Open();
        if (!failure_) {
            if (markCall_) table_.record_.SetOpenedForCall(false);
            ok_ = false;
            return;
        }
        opened_ = true;
    }
    // A closing that fails here has nobody to tell: the operation's own result
    // stands (the runs of bulk mode went out before, or their failure was given).
    ~OpenForCall() {
        if (opened_ && table_.Close() && markCall_) table_.record_.SetOpenedForCall(false);
    }
    OpenForCall(const OpenForCall&) = delete;
    OpenForCall& operator=(const OpenForCall&) = delete;

    bool Ok() const { return ok_; }
    bool Opened() const { return opened_; }
    // Why the table could not be opened.
    platform::Result Failure() const { return failure_; }

private:
    dbTable& table_;
    bool markCall_;
    bool ok_ = true;
    bool opened_ = false;
    platform::Result failure_;
};

}  // namespace dbf
