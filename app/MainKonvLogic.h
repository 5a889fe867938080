#pragma once
// What the main window decides, once for both views: its folders, the agenda list,
// the source folder, the run with its status line and log, progress, the stop
// question and the end of a run. It knows no toolkit: it reads and shows through a
// MainKonvView and asks the user through the platform's UI hooks. Texts held for
// the core (folders, log lines) are Windows-1250; folders are Windows paths ending
// in a backslash.
#include <cstdint>
#include <string>
#include <vector>

#include "app/MainKonvView.h"
#include "convert/Job.h"
#include "convert/Tables.h"

class MainKonvLogic {
public:
    // The view is only stored here: a view may pass itself while it is being built.
    explicit MainKonvLogic(MainKonvView& view);

    std::string AppDir;
    std::string TargetDir;
    std::string TemplateDir;

    // Handlers; Sender is the control that raised the event (not looked at).
    void FormCreate(const void* Sender = nullptr);
    void FormShow(const void* Sender = nullptr);
    void edDataChange(const void* Sender = nullptr);
    void lblDataDblClick(const void* Sender = nullptr);
    void btnCancelClick(const void* Sender = nullptr);
    void BtnAkceClick(const void* Sender = nullptr);

    // Events as a view passes them in. None lets an exception out: its message goes
    // to the error box and the window stays open, ready for another run.
    void Created();
    void Shown();
    void AgendaChosen();
    void SourceFolderDoubleClicked();  // nothing during a run
    void RunPressed();                 // a press during a run is dropped
    void CancelPressed();
    // Whether the window may close now (Konec, Esc, the title bar). During a run it
    // asks once whether to stop, and the window stays open.
    bool MayClose();

    // Shows a line in StatePnl and appends it to import.log: count -1 shows the
    // text, otherwise the count line of a converter.
    void ShowState(std::int32_t count, const std::string& text);
    // What a run shows while it goes: the current table's progress, a converted
    // table's cleared tick, and its end (in red when not every table was converted).
    void ShowProgress(std::int32_t done, std::int32_t total);
    void TableFinished(convert::TableId table);
    void ShowRunEnd(bool complete);
    bool RunUnderWay() const { return running_; }
    bool StopAsked() const { return stopAsked_; }

    // The converters of the core, each asked for with the window's job.
    void ImportAdr();
    void ImportUsr();
    void ImportHdr(bool archive);
    void ImportHst(bool archive);
    void ImportUhr();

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
    template <typename Handler>
    void Guarded(Handler&& handler);
    void PutBackUnfinished();

    MainKonvView& view_;
    bool running_ = false;
    bool stopAsked_ = false;
    std::string sourceFolder_;
    std::vector<std::string> agendaLines_;
};

// How edData shows an agenda line: a TAB has no width in a list item, so a few
// blanks keep the items apart.
std::string AgendaItemText(const std::string& line);
