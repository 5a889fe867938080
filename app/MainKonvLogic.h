#pragma once
// What the main window decides, once for both views: its folders, the agenda list,
// the source folder, the run with its status line and log, progress, the stop
// question and the end of a run. It knows no toolkit: it reads and shows through a
// MainKonvView and asks the user through the platform's UI hooks. Texts held for
// the core (folders, log lines) are Windows-1250; folders are Windows paths ending
// in a backslash.
//
// Each view holds one as a member and passes its events in; the logic calls the
// view back, never the other way round. The core's work runs on a thread of its
// own: the window's thread only shows what the run reports and answers what it
// asks, so the window takes input through every step of a run.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/MainKonvView.h"
#include "app/WindowCalls.h"
#include "convert/Job.h"
#include "convert/Reporter.h"
#include "convert/Tables.h"

class MainKonvLogic {
public:
    // Created on the window's thread. The view is only stored here: a view may
    // pass itself while it is being built.
    explicit MainKonvLogic(MainKonvView& view);
    // A run still under way is asked to stop and waited for (EndWork).
    ~MainKonvLogic();
    MainKonvLogic(const MainKonvLogic&) = delete;
    MainKonvLogic& operator=(const MainKonvLogic&) = delete;

    std::string AppDir;
    std::string TargetDir;
    std::string TemplateDir;

    // Handlers; Sender is the control that raised the event (not looked at). The
    // views call FormCreate and BtnAkceClick, which let no exception out (its
    // message goes to the error box); BtnAkceClick drops a press during a run. The
    // others run through the events below.
    void FormCreate(const void* Sender = nullptr);
    void FormShow(const void* Sender = nullptr);
    void edDataChange(const void* Sender = nullptr);
    void lblDataDblClick(const void* Sender = nullptr);
    void btnCancelClick(const void* Sender = nullptr);
    void BtnAkceClick(const void* Sender = nullptr);

    // Events as a view passes them in. None lets an exception out: its message goes
    // to the error box and the window stays open, ready for another run.
    void Shown();
    void AgendaChosen();
    void SourceFolderDoubleClicked();  // nothing during a run
    void CancelPressed();
    // Whether the window may close now (Konec, Esc, the title bar). During a run it
    // asks once whether to stop, and the window stays open.
    bool MayClose();

    // What a run says, from the run's thread (or the window's): each is shown on
    // the window's thread. ShowState shows a line in StatePnl (count -1 shows the
    // text, otherwise the count line of a converter; the run writes it into
    // import.log), then waits 200 ms; ShowMessage waits until the box is closed.
    void ShowState(std::int32_t count, const std::string& text);
    void ShowMessage(const std::string& text);
    void Beep();
    // The current table's progress, a converted table's cleared tick, and the
    // run's end (in red when not every table was converted).
    void ShowProgress(std::int32_t done, std::int32_t total);
    void TableFinished(convert::TableId table);
    void ShowRunEnd(bool complete);
    // A run that refused to start: its reason (the box's words, on one line) takes
    // the status line in red, so that the last run's end is not taken for this
    // one's; no log is written or opened.
    void ShowRunRefused(const std::string& why);
    // Whether records that the agenda's history shows in their tables already are
    // added again: asked on the window's thread while the run waits; a window that
    // is going answers cancel.
    convert::AddAgain AskAddAgain(const std::string& tables);
    // From the window's press of Spustit until the window has taken the run's end.
    bool RunUnderWay() const { return running_; }
    // For a view that is going: nothing more reaches it, and a run under way is
    // asked to stop (its table goes back) and waited for. A view calls it first
    // thing in its destructor.
    void EndWork();
    // Whether the user asked the run to stop, from the run's thread. While the
    // window asks it, the run waits here for the answer, so that the answer applies
    // to what the user saw.
    bool StopAsked();

    // The source folder of the old files: what lblData shows.
    std::string lblDataText() const { return sourceFolder_; }
    void SetlblDataText(const std::string& folder);
    // The agenda lines of zavody.ini, as edData lists them.
    const std::vector<std::string>& AgendaLines() const { return agendaLines_; }
    // The folders, the way of transfer, chbJustData and the payment methods of
    // edZpUhr as a job for the core.
    convert::Job MakeJob() const;
    std::string LogPath() const { return AppDir + "import.log"; }

private:
    // Runs a handler; its exception's message goes to the error box.
    void Guarded(const std::function<void()>& handler);
    void PutBackUnfinished();
    // When the agenda's last run did not finish: the tables that remain ticked, its
    // way of transfer, deleted records and old files' folder set, and the status
    // line says so.
    void OfferResume();
    // Starts the work on the run's thread with the options closed to input. Its
    // end comes back to the window's thread: an exception's message goes to the
    // error box, otherwise `then` runs; then the options take input again.
    void StartWork(std::function<void(convert::Reporter&)> work, std::function<void()> then);
    void WorkEnded(const std::optional<std::string>& error, const std::function<void()>& then);

    MainKonvView& view_;
    WindowCalls calls_;
    std::thread worker_;
    bool running_ = false;
    std::atomic<bool> stopAsked_{false};
    std::mutex questionMutex_;
    std::condition_variable questionAnswered_;
    bool questionOpen_ = false;  // under questionMutex_
    // The run came to its last line (ShowRunEnd): its log is this run's.
    std::atomic<bool> runEnded_{false};
    std::string sourceFolder_;
    std::vector<std::string> agendaLines_;
};

// How edData shows an agenda line: a TAB has no width in a list item, so a few
// blanks keep the items apart.
std::string AgendaItemText(const std::string& line);
