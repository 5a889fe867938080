// An agenda whose last run did not finish is offered to be resumed: the window
// shows that run's choices, and the user may still change everything.
#include <optional>

#include "app/MainKonvLogic.h"
#include "app/MainKonvTexts.h"
#include "convert/History.h"
#include "convert/Resume.h"

namespace {

constexpr int OverwriteItem = 0;  // rgAkce: "přepsat existující"
constexpr int AppendItem = 1;     // rgAkce: "přidat ke stávajícím"

} // namespace

void MainKonvLogic::OfferResume() {
    const std::optional<convert::Remaining> remaining = convert::RemainingTables(convert::ReadHistory(TargetDir));
    if (!remaining) return;
    const convert::HistoryRun& run = remaining->run;
    for (const auto& step : convert::RunOrder()) view_.SetTableTicked(step.id, remaining->tables.contains(step.id));
    view_.SetWayOfTransfer(run.overwrite ? OverwriteItem : AppendItem);
    view_.SetLeaveOutDeleted(run.leaveOutDeleted);
    SetlblDataText(convert::ResumeSource(run, TargetDir));
    const auto& texts = maintexts::CoreTexts();
    view_.ShowStatusLine(texts.resumeOf + run.start + texts.resumeTicked + std::to_string(remaining->tables.size()) +
                         "), " + convert::ChoicesText(run));
}
