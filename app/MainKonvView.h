#pragma once
// What the window's logic asks of the controls on screen: the Qt view on Linux,
// the Windows view on Windows, a recorder in the tests. The controls hold what the
// user picks (ticks, the way of transfer, the chosen agenda); the logic reads them
// when it needs them and says what to show. Texts are Windows-1250.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "convert/Tables.h"

// How StatePnl's line looks: bold 10 pt black at rest, 8 pt navy while a line is
// being read, 10 pt red for the last line of a run that did not convert everything.
enum class StatusLook { Resting, Reporting, Stopped };

class MainKonvView {
public:
    // lblData: the whole folder (a view may shorten it in the middle to fit) and
    // its tooltip.
    virtual void ShowSourceFolder(const std::string& folder, const std::string& tooltip) = 0;
    // Replaces the items of edData; none is chosen afterwards.
    virtual void ShowAgendas(const std::vector<std::string>& items) = 0;
    // The chosen item of edData, -1 for none.
    virtual int ChosenAgenda() const = 0;

    virtual bool TableTicked(convert::TableId table) const = 0;
    virtual void SetTableTicked(convert::TableId table, bool ticked) = 0;
    // rgAkce's chosen item, -1 for none.
    virtual int WayOfTransfer() const = 0;
    virtual void SetWayOfTransfer(int item) = 0;
    // chbJustData's tick.
    virtual bool LeaveOutDeleted() const = 0;
    virtual void SetLeaveOutDeleted(bool ticked) = 0;
    // The items of the hidden edZpUhr.
    virtual std::vector<std::string> PayMethodItems() const = 0;

    virtual void ShowStatusLine(const std::string& line) = 0;
    virtual void SetStatusLook(StatusLook look) = 0;
    // The current table's progress under the status line; hidden while none is shown.
    virtual void ShowProgressBar(std::int32_t done, std::int32_t total) = 0;
    virtual void HideProgressBar() = 0;
    // The options, the agenda list, the folder label and Spustit.
    virtual void EnableOptions(bool enabled) = 0;
    // Asks the window to close, as its title bar would.
    virtual void CloseWindow() = 0;
    // Called from another thread: runs the call on the window's thread after the
    // events already waiting there, calls in the order they came. A window that
    // has gone drops it.
    virtual void RunOnWindowThread(std::function<void()> call) = 0;

protected:
    ~MainKonvView() = default;
};
