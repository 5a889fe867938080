// The conversion run behind "Spustit" and its status line with the import log.
#include <set>

#include "app/MainKonvLogic.h"
#include "app/MainKonvTexts.h"
#include "convert/Agendas.h"
#include "convert/ConvertTexts.h"
#include "convert/Run.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Ui.h"
#include "support/Timing.h"

namespace {

constexpr int StateWaitMs = 200;
constexpr int OverwriteItem = 0;  // rgAkce: "přepsat existující"

} // namespace

void MainKonvLogic::BtnAkceClick(const void* /*Sender*/) {
    // The window takes input during a run: a press that arrives then is dropped.
    if (running_) return;
    Guarded([this] {
        if (view_.WayOfTransfer() < 0) {
            platform::Ui().messageBox(maintexts::CoreTexts().chooseWay);
            return;
        }
        std::set<convert::TableId> chosen;
        for (const auto& step : convert::RunOrder())
            if (view_.TableTicked(step.id)) chosen.insert(step.id);

        const std::string logPath = LogPath();
        runEnded_ = false;
        StartWork([job = MakeJob(), chosen, logPath](convert::Reporter& reporter) {
            convert::Run(job, chosen, logPath, reporter);
        }, [this, logPath] {
            // A run refused at its start wrote no log: what lies there is another run's.
            if (!runEnded_ || !platform::FileExists(logPath)) return;
            // Without a text viewer the user still learns where the log is.
            if (!platform::Ui().startProgram("NotePad.exe " + logPath))
                platform::Ui().messageBox(maintexts::CoreTexts().noLogViewer + platform::ShownPath(logPath));
        });
    });
}

void MainKonvLogic::ShowState(std::int32_t count, const std::string& text) {
    const std::string line = count == -1 ? text : convert::CountLine(count);
    calls_.Post([this, line] {
        view_.SetStatusLook(StatusLook::Reporting);
        view_.HideProgressBar();
        view_.ShowStatusLine(line);
    });
    support::Delay(StateWaitMs);
    calls_.Post([this] { view_.SetStatusLook(StatusLook::Resting); });
}

void MainKonvLogic::ShowMessage(const std::string& text) {
    calls_.Call([text] { platform::Ui().messageBox(text); });
}

void MainKonvLogic::Beep() {
    calls_.Post([] { platform::Ui().beep(); });
}

void MainKonvLogic::ShowProgress(std::int32_t done, std::int32_t total) {
    calls_.Post([this, done, total] { view_.ShowProgressBar(done, total); });
}

// With its tick cleared, a finished table is not chosen again by the next press; after a stopped
// run only the tables not yet done stay ticked.
void MainKonvLogic::TableFinished(convert::TableId table) {
    calls_.Post([this, table] { view_.SetTableTicked(table, false); });
}

void MainKonvLogic::ShowRunEnd(bool complete) {
    runEnded_ = true;
    if (!complete) calls_.Post([this] { view_.SetStatusLook(StatusLook::Stopped); });
}

void MainKonvLogic::ShowRunRefused(const std::string& why) {
    std::string line = why;
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    calls_.Post([this, line] {
        view_.HideProgressBar();
        view_.ShowStatusLine(line);
        view_.SetStatusLook(StatusLook::Stopped);
    });
}

convert::AddAgain MainKonvLogic::AskAddAgain(const std::string& tables) {
    auto answer = platform::Answer::Cancel;
    const std::string question = tables + maintexts::CoreTexts().addAgainQuestion;
    calls_.Call([&answer, &question] { answer = platform::Ui().yesNoCancel(question); });
    switch (answer) {
        case platform::Answer::Yes: return convert::AddAgain::Yes;
        case platform::Answer::No: return convert::AddAgain::OthersOnly;
        case platform::Answer::Cancel: break;
    }
    return convert::AddAgain::Cancel;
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
    // The agenda chosen in the list, when its folder is the one the run goes to.
    const int chosen = view_.ChosenAgenda();
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < agendaLines_.size()) {
        const std::string& line = agendaLines_[static_cast<std::size_t>(chosen)];
        if (convert::AgendaFolder(AppDir, line) == TargetDir) job.agendaName = convert::AgendaTitle(line);
    }
    return job;
}
