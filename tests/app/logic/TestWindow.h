#pragma once
// The window's logic over a view that records what it is told and answers what a
// test sets, built as the real views are built: the view holds its logic.
//
// A test has no event loop of its own: the events that start work on the run's
// thread (a press of Spustit, the window shown, an agenda chosen) return here only
// once the window has taken the work's end, having handled the calls from the
// run's thread meanwhile, as a window's event loop does.
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/MainKonvLogic.h"
#include "app/MainKonvView.h"
#include "convert/Job.h"
#include "convert/Tables.h"

class TestWindow : public MainKonvView {
public:
    // Created as the program creates its window: FormCreate has run.
    TestWindow();
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    MainKonvLogic logic;

    // What the user picked, as the window starts: every table ticked, no way of
    // transfer, deleted records left out, the payment methods of the design.
    std::map<convert::TableId, bool> ticks;
    int way = -1;
    bool leaveOutDeleted = true;
    std::vector<std::string> payMethods = convert::DefaultPayMethods();
    int chosenAgenda = -1;

    // What the logic showed.
    std::string folder;
    std::string folderTooltip;
    std::vector<std::string> agendas;
    std::string statusLine = " ";
    StatusLook look = StatusLook::Resting;
    std::vector<StatusLook> looks;  // each look, in turn
    bool progressShown = false;
    std::int32_t progressDone = 0;
    std::int32_t progressTotal = 0;
    bool optionsEnabled = true;
    bool closed = false;

    // The window's input while work goes on: called after each call from the
    // run's thread and whenever none came for a couple of milliseconds.
    std::function<void()> onInput;

    void UntickAll();

    // The user's events, passed to the logic.
    void Shown();
    void AgendaChosen();
    void SourceFolderDoubleClicked() { logic.SourceFolderDoubleClicked(); }
    void BtnAkceClick();
    void CancelPressed() { logic.CancelPressed(); }
    bool RunUnderWay() const { return logic.RunUnderWay(); }

    // MainKonvView
    void ShowSourceFolder(const std::string& shownFolder, const std::string& tooltip) override;
    void ShowAgendas(const std::vector<std::string>& items) override;
    int ChosenAgenda() const override { return chosenAgenda; }
    bool TableTicked(convert::TableId table) const override { return ticks.at(table); }
    void SetTableTicked(convert::TableId table, bool ticked) override { ticks[table] = ticked; }
    int WayOfTransfer() const override { return way; }
    void SetWayOfTransfer(int item) override { way = item; }
    bool LeaveOutDeleted() const override { return leaveOutDeleted; }
    void SetLeaveOutDeleted(bool ticked) override { leaveOutDeleted = ticked; }
    std::vector<std::string> PayMethodItems() const override { return payMethods; }
    void ShowStatusLine(const std::string& line) override { statusLine = line; }
    void SetStatusLook(StatusLook newLook) override {
        look = newLook;
        looks.push_back(newLook);
    }
    void ShowProgressBar(std::int32_t done, std::int32_t total) override;
    void HideProgressBar() override { progressShown = false; }
    void EnableOptions(bool enabled) override { optionsEnabled = enabled; }
    // As a title bar closes a window: only when the logic lets it.
    void CloseWindow() override;
    void RunOnWindowThread(std::function<void()> call) override;

    // Runs the calls that have come from other threads so far.
    void HandleCalls();

private:
    // Handles the calls from the run's thread until no work is under way. An
    // event handled meanwhile that starts no work returns to this loop.
    void HandleEventsWhileWorking();

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> calls_;
    bool handling_ = false;
};
