/*
 * Each line is offered to the log before the next reporter gets to show it.
 */
#include "convert/RunLog.h"

#include "platform/Dropped.h"
#include "support/Files.h"

namespace convert {

void LoggedReporter::ShowState(const std::string& line) {
    platform::Drop(support::AppendLine(line, logPath_), platform::Dropped::ShownElsewhere);
    next_.ShowState(line);
}

} // namespace convert
