#include "app/MainKonvLogic.h"

#include <exception>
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

MainKonvLogic::MainKonvLogic(MainKonvView& view) : view_(view) {}

template <typename Handler>
void MainKonvLogic::Guarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        platform::Ui().errorBox(error.what());
    } catch (...) {
        platform::Ui().errorBox(convert::Texts().unknownError);
    }
}

// --- events from the view

void MainKonvLogic::Created() {
    Guarded([this] { FormCreate(); });
}

void MainKonvLogic::Shown() {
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

void MainKonvLogic::RunPressed() {
    // The run's waits process input: a press that arrives during a run is dropped.
    if (running_) return;
    struct UnderWay {
        MainKonvLogic& logic;
        explicit UnderWay(MainKonvLogic& l) : logic(l) {
            logic.running_ = true;
            logic.stopAsked_ = false;
            logic.view_.EnableOptions(false);
        }
        ~UnderWay() {
            logic.view_.EnableOptions(true);
            logic.view_.HideProgressBar();
            logic.running_ = false;
        }
    } underWay(*this);
    Guarded([this] { BtnAkceClick(); });
}

bool MainKonvLogic::MayClose() {
    if (!running_) return true;
    // Asked once; the run stops between two records and puts its table back.
    if (!stopAsked_ && platform::Ui().confirm(maintexts::CoreTexts().stopQuestion)) stopAsked_ = true;
    return false;
}

// --- handlers

void MainKonvLogic::FormCreate(const void* /*Sender*/) {
    AppDir = support::AddBackslash(support::FileFolder(platform::ProgramFilePath()));
    TargetDir = AppDir + "DATA\\";
    TemplateDir = AppDir + "DEFAULT\\";
    SetlblDataText(TargetDir);
}

void MainKonvLogic::FormShow(const void* /*Sender*/) {
    const std::string listPath = convert::AgendaListPath(AppDir);
    if (!platform::FileExists(listPath)) return;
    agendaLines_.clear();
    std::vector<std::string> lines;
    const bool read = static_cast<bool>(platform::ReadTextLines(listPath, lines));
    if (read) agendaLines_ = std::move(lines);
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
// that a user who only opens the program learns of it.
void MainKonvLogic::PutBackUnfinished() {
    WindowReporter reporter(*this);
    convert::PutBackUnfinishedOnOpen(TargetDir, reporter);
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
