#pragma once
// Results dropped on purpose. A failure's reason is passed on to what the user
// sees unless losing it is right; where it is, the drop says why with one of the
// reasons below, so that every dropped result can be found (search for "Drop(")
// and questioned one by one.
#include "platform/Result.h"

namespace platform {

enum class Dropped {
    // A clean-up after a failure whose own reason is already on its way to the
    // user: the clean-up's failure would only hide it.
    AfterFailure,
    // Closing a file that was only read: nothing of it is lost.
    OnlyRead,
    // A handle given up where no caller is left to learn of it (a destructor, a
    // handle taken over or bound anew). Where a closing matters, the owner closes
    // explicitly first and passes the failure on.
    NoOneToTell,
    // Work that a later step does again whole and checks, so that its own
    // failure here changes nothing (the index upkeep that the rebuild and the
    // read-back check make whole).
    RedoneLater,
    // A failure that stays in effect and that the caller's next operation meets
    // and reports (a bulk write that failed, a table left closed).
    MetAgain,
    // A line of the run's log that cannot be written in the middle of a run (the
    // log was started fresh, so it is the run's own): the status line or standard
    // output still shows it.
    ShownElsewhere,
    // The module error report's own log, which has nowhere to report itself.
    ErrorReport,
    // What the call would have given is never used (the old file's index list,
    // which is only held).
    NothingDependsOnIt,
    // Tidying that leaves nothing wrong when it cannot be done (an empty folder
    // that stays, a left-over temporary file that the next run deletes).
    Tidying,
};

// Drops the result for the reason given.
inline void Drop(const Result&, Dropped) {}

} // namespace platform
