#include "app/MainKonvLogic.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/MainKonvTexts.h"
#include "app/WindowReporter.h"
#include "convert/Agendas.h"
#include "convert/ConvertTexts.h"
#include "convert/UnfinishedTables.h"
#include "platform/Exception.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Ui.h"
#include "support/FileNames.h"
#include "support/Text.h"

MainKonvLogic::MainKonvLogic(MainKonvView& view) : view_(view), calls_(view) {}

MainKonvLogic::~MainKonvLogic() { EndWork(); }

void MainKonvLogic::EndWork() {
    // A run that waits for an answer is let go, stops at its next record and
    // puts its table back.
    calls_.Close();
    {
        const std::lock_guard<std::mutex> lock(questionMutex_);
        stopAsked_ = true;
        questionOpen_ = false;
    }
    questionAnswered_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void MainKonvLogic::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        platform::Ui().errorBox(error.what());
    } catch (...) {
        platform::Ui().errorBox(convert::Texts().unknownError);
    }
}

// --- events from the view

void MainKonvLogic::Shown() {
    // Before the agenda list that such a folder hides, its reason.
    if (const auto problem = convert::ProgramFolderProblem(AppDir)) platform::Ui().messageBox(*problem);
    Guarded([this] { FormShow(); });
    Guarded([this] { PutBackUnfinished(); });
}

void MainKonvLogic::AgendaChosen() {
    Guarded([this] { edDataChange(); });
    Guarded([this] { PutBackUnfinished(); });
}

void MainKonvLogic::SourceFolderDoubleClicked() {
    if (!running_) Guarded([this] { lblDataDblClick(); });
}

void MainKonvLogic::CancelPressed() {
    Guarded([this] { btnCancelClick(); });
}

bool MainKonvLogic::MayClose() {
    if (!running_) return true;
    // Asked once; the run stops at its next check and puts its table back. It waits
    // there while the question is open.
    if (stopAsked_) return false;
    {
        const std::lock_guard<std::mutex> lock(questionMutex_);
        questionOpen_ = true;
    }
    const bool stop = platform::Ui().confirm(maintexts::CoreTexts().stopQuestion);
    {
        const std::lock_guard<std::mutex> lock(questionMutex_);
        if (stop) stopAsked_ = true;
        questionOpen_ = false;
    }
    questionAnswered_.notify_all();
    return false;
}

bool MainKonvLogic::StopAsked() {
    std::unique_lock<std::mutex> lock(questionMutex_);
    questionAnswered_.wait(lock, [this] { return !questionOpen_; });
    return stopAsked_;
}

// --- handlers

void MainKonvLogic::FormCreate(const void* /*Sender*/) {
    Guarded([this] {
        AppDir = support::AddBackslash(support::FileFolder(platform::ProgramFilePath()));
        TargetDir = AppDir + "DATA\\";
        TemplateDir = AppDir + "DEFAULT\\";
        SetlblDataText(TargetDir);
    });
}

void MainKonvLogic::FormShow(const void* /*Sender*/) {
    const std::string listPath = convert::AgendaListPath(AppDir);
    if (!platform::FileExists(listPath)) return;
    agendaLines_.clear();
    platform::Expected<std::vector<std::string>> lines = platform::ReadTextLines(listPath);
    const bool read = static_cast<bool>(lines);
    if (read) agendaLines_ = std::move(*lines);
    std::vector<std::string> items;
    for (const std::string& line : agendaLines_) items.push_back(AgendaItemText(line));
    view_.ShowAgendas(items);
    if (!read) throw platform::FileError(maintexts::CoreTexts().cannotReadFile + listPath);
}

void MainKonvLogic::edDataChange(const void* /*Sender*/) {
    const int chosen = view_.ChosenAgenda();
    const bool listed = chosen >= 0 && static_cast<std::size_t>(chosen) < agendaLines_.size();
    const std::string line = listed ? agendaLines_[static_cast<std::size_t>(chosen)] : std::string();
    if (const auto folder = convert::AgendaFolder(AppDir, line)) TargetDir = *folder;
    SetlblDataText(TargetDir);
}

// A table that a run which died left under way in the agenda goes back now, so
// that a user who only opens the program learns of it. Only an agenda with such a
// table needs the run's thread. What remains to resume is known after it.
void MainKonvLogic::PutBackUnfinished() {
    if (running_) return;
    if (!convert::HasUnfinishedTables(TargetDir)) return OfferResume();
    StartWork([targetDir = TargetDir, logPath = LogPath()](convert::Reporter& reporter) {
        convert::PutBackUnfinishedOnOpen(targetDir, logPath, reporter);
    }, [this] { OfferResume(); });
}

// --- the run's thread

void MainKonvLogic::StartWork(std::function<void(convert::Reporter&)> work, std::function<void()> then) {
    running_ = true;
    stopAsked_ = false;
    view_.EnableOptions(false);
    // A thread the system refuses leaves the window as it was; the handler's
    // guard shows why.
    struct Refused {
        MainKonvLogic& logic;
        bool started = false;
        ~Refused() {
            if (started) return;
            logic.view_.EnableOptions(true);
            logic.running_ = false;
        }
    } refused{*this};
    worker_ = std::thread([this, work = std::move(work), then = std::move(then)] {
        std::optional<std::string> error;
        try {
            WindowReporter reporter(*this);
            work(reporter);
        } catch (const std::exception& exception) {
            error = exception.what();
        } catch (...) {
            error = convert::Texts().unknownError;
        }
        // After everything the work reported: the window takes the end last.
        calls_.Post([this, error, then] { WorkEnded(error, then); });
    });
    refused.started = true;
}

void MainKonvLogic::WorkEnded(const std::optional<std::string>& error, const std::function<void()>& then) {
    // Posting the end was the thread's last step.
    worker_.join();
    // A stop question still open asks about work that has ended: it goes, as if
    // answered no, before anything else is shown.
    bool asking = false;
    {
        const std::lock_guard<std::mutex> lock(questionMutex_);
        asking = questionOpen_;
    }
    if (asking) platform::Ui().closeQuestion();
    if (error) {
        platform::Ui().errorBox(*error);
    } else if (then) {
        Guarded(then);
    }
    view_.EnableOptions(true);
    view_.HideProgressBar();
    running_ = false;
}

void MainKonvLogic::lblDataDblClick(const void* /*Sender*/) {
    const auto& texts = maintexts::CoreTexts();
    std::string value = lblDataText();
    if (platform::Ui().inputQuery(texts.inputTitle, texts.inputPrompt, value))
        SetlblDataText(support::AddBackslash(value));
}

void MainKonvLogic::btnCancelClick(const void* /*Sender*/) { view_.CloseWindow(); }

void MainKonvLogic::SetlblDataText(const std::string& folder) {
    sourceFolder_ = folder;
    view_.ShowSourceFolder(folder, folder + "\n" + maintexts::CoreTexts().lblDataHint);
}

std::string AgendaItemText(const std::string& line) {
    std::string shown;
    for (const char c : line) shown += c == '\t' ? std::string(4, ' ') : std::string(1, c);
    return shown;
}
