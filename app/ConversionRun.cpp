// The conversion run behind "Spustit" and its status line with the import log.
#include <set>

#include "app/MainKonvLogic.h"
#include "app/MainKonvTexts.h"
#include "app/WindowReporter.h"
#include "convert/ConvertTexts.h"
#include "convert/Converters.h"
#include "convert/Run.h"
#include "platform/File.h"
#include "platform/Ui.h"
#include "support/Files.h"
#include "support/Timing.h"

namespace {

constexpr int StateWaitMs = 200;
constexpr int OverwriteItem = 0;  // rgAkce: "přepsat existující"

} // namespace

void MainKonvLogic::BtnAkceClick(const void* /*Sender*/) {
    if (view_.WayOfTransfer() < 0) {
        platform::Ui().messageBox(maintexts::CoreTexts().chooseWay);
        return;
    }
    std::set<convert::TableId> chosen;
    for (const auto& step : convert::RunOrder())
        if (view_.TableTicked(step.id)) chosen.insert(step.id);

    WindowReporter reporter(*this);
    convert::Run(MakeJob(), chosen, LogPath(), reporter);
    if (!platform::FileExists(LogPath())) return;
    // Without a text viewer the user still learns where the log is.
    if (!platform::Ui().startProgram("NotePad.exe " + LogPath()))
        platform::Ui().messageBox(maintexts::CoreTexts().noLogViewer + LogPath());
}

void MainKonvLogic::ShowState(std::int32_t count, const std::string& text) {
    view_.SetStatusLook(StatusLook::Reporting);
    // The panel returns to its resting look even when the wait is cut short.
    struct RestLook {
        MainKonvView& view;
        ~RestLook() { view.SetStatusLook(StatusLook::Resting); }
    } restLook{view_};

    const std::string line = convert::StateLine(count, text);
    view_.HideProgressBar();
    view_.ShowStatusLine(line);
    // A line that cannot be written is lost from the log; the window still shows it.
    (void)support::AppendLine(line, LogPath());
    support::Delay(StateWaitMs);
}

void MainKonvLogic::ShowProgress(std::int32_t done, std::int32_t total) { view_.ShowProgressBar(done, total); }

void MainKonvLogic::TableFinished(convert::TableId table) { view_.SetTableTicked(table, false); }

void MainKonvLogic::ShowRunEnd(bool complete) {
    if (!complete) view_.SetStatusLook(StatusLook::Stopped);
}

convert::Job MainKonvLogic::MakeJob() const {
    convert::Job job;
    job.TargetDir = TargetDir;
    job.TemplateDir = TemplateDir;
    job.SourceDir = lblDataText();
    // Any item but the first counts as append.
    job.overwrite = view_.WayOfTransfer() == OverwriteItem;
    job.leaveOutDeleted = view_.LeaveOutDeleted();
    job.payMethods = view_.PayMethodItems();
    return job;
}

// --- the converters, asked for with the window's job

void MainKonvLogic::ImportAdr() {
    WindowReporter reporter(*this);
    convert::ImportAdr(MakeJob(), reporter);
}

void MainKonvLogic::ImportUsr() {
    WindowReporter reporter(*this);
    convert::ImportUsr(MakeJob(), reporter);
}

void MainKonvLogic::ImportHdr(bool archive) {
    WindowReporter reporter(*this);
    convert::ImportHdr(MakeJob(), reporter, archive);
}

void MainKonvLogic::ImportHst(bool archive) {
    WindowReporter reporter(*this);
    convert::ImportHst(MakeJob(), reporter, archive);
}

void MainKonvLogic::ImportUhr() {
    WindowReporter reporter(*this);
    convert::ImportUhr(MakeJob(), reporter);
}
