#pragma once
// The window's logic over a view that records what it is told and answers what a
// test sets, built as the real views are built: the view and the logic in one.
#include <map>
#include <string>
#include <vector>

#include "app/MainKonvLogic.h"
#include "app/MainKonvView.h"
#include "convert/Job.h"
#include "convert/Tables.h"

class TestWindow : public MainKonvView, public MainKonvLogic {
public:
    // Created as the program creates its window: FormCreate has run.
    TestWindow();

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
    bool progressShown = false;
    std::int32_t progressDone = 0;
    std::int32_t progressTotal = 0;
    bool optionsEnabled = true;
    bool closed = false;

    void UntickAll();

    // MainKonvView
    void ShowSourceFolder(const std::string& shownFolder, const std::string& tooltip) override;
    void ShowAgendas(const std::vector<std::string>& items) override;
    int ChosenAgenda() const override { return chosenAgenda; }
    bool TableTicked(convert::TableId table) const override { return ticks.at(table); }
    void SetTableTicked(convert::TableId table, bool ticked) override { ticks[table] = ticked; }
    int WayOfTransfer() const override { return way; }
    bool LeaveOutDeleted() const override { return leaveOutDeleted; }
    std::vector<std::string> PayMethodItems() const override { return payMethods; }
    void ShowStatusLine(const std::string& line) override { statusLine = line; }
    void SetStatusLook(StatusLook newLook) override { look = newLook; }
    void ShowProgressBar(std::int32_t done, std::int32_t total) override;
    void HideProgressBar() override { progressShown = false; }
    void EnableOptions(bool enabled) override { optionsEnabled = enabled; }
    // As a title bar closes a window: only when the logic lets it.
    void CloseWindow() override;
};
