#pragma once
// The program's one window on Windows: a plain dialog of standard controls over
// the window's logic. It creates the controls at their design places, passes their
// notifications to the logic and shows what the logic says; what the window
// decides lives in MainKonvLogic.
#include "app/win32/WinApi.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/MainKonvLayout.h"
#include "app/MainKonvLogic.h"
#include "app/MainKonvView.h"
#include "convert/Tables.h"

class TMainKonvDlg : private MainKonvView {
public:
    // Creates the window, hidden, with its controls in their design state; then
    // FormCreate runs.
    TMainKonvDlg();
    ~TMainKonvDlg();
    TMainKonvDlg(const TMainKonvDlg&) = delete;
    TMainKonvDlg& operator=(const TMainKonvDlg&) = delete;

    // Shows the window in its normal state; FormShow runs as it appears.
    void Show();
    HWND Handle() const { return hwnd_; }
    // False once the window has been closed.
    bool IsOpen() const { return hwnd_ != nullptr; }

    // Controls, in their declaration order; the table check boxes stand in
    // GroupBox1, and rgAkce is a group box with one radio button per item.
    HWND Label2 = nullptr;
    HWND Label1 = nullptr;
    HWND lblData = nullptr;  // the source folder of the old files
    HWND rgAkce = nullptr;
    std::array<HWND, 2> rgAkceItems{};
    HWND BtnAkce = nullptr;
    HWND StatePnl = nullptr;
    HWND btnCancel = nullptr;
    HWND GroupBox1 = nullptr;
    HWND adrChB = nullptr;
    HWND usrchb = nullptr;
    HWND uhrChb = nullptr;
    HWND HdrChb = nullptr;
    HWND HstchB = nullptr;
    HWND hdrArcChb = nullptr;
    HWND HstArcCHB = nullptr;
    HWND chbJustData = nullptr;
    HWND edData = nullptr;
    HWND edZpUhr = nullptr;  // never shown: the list of payment-method names
    // Inside the foot of StatePnl: how far the current table is, during a run.
    HWND StateProgress = nullptr;

    // What the window decides; it shows what it decides through this view.
    MainKonvLogic logic;

    // What the conversion reads of the window, in Windows-1250.
    int rgAkceItemIndex() const;
    // The check box that ticks the table for a run.
    HWND TableBox(convert::TableId table) const;
    // StatePnl's text colour, as its look asks.
    COLORREF StatePnlColor() const;
    // lblData's whole folder and hint, as its tooltip shows them.
    std::wstring lblDataTooltip() const { return lblDataTooltip_; }
    // StatePnl's line as the panel draws it (shortened when it is too long), and
    // its tooltip: the whole line when it is shortened, else nothing.
    std::wstring ShownStatusLine() const;
    std::wstring StatePnlTooltip() const { return statePnlTooltip_; }

    // Passes a message to the open main windows' keyboard handling (Tab, Enter,
    // Esc, arrows); true when one of them took it.
    static bool DialogMessage(MSG& message);
    // A main window that is open, or none.
    static HWND OpenWindow();
    // The message that carries a call from the run's thread, in lParam.
    static constexpr UINT WM_RUNCALL = WM_APP + 1;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    HWND AddControl(const wchar_t* windowClass, const std::wstring& text, DWORD style, const layout::Rect& rect,
                    HFONT font, int id = 0);
    // The program's icon from its resources, in the title bar and the task bar.
    void SetIcons();
    void PlaceWindow();
    void OnCommand(int id, int code, HWND control);
    HWND& TableBoxSlot(convert::TableId table);
    std::wstring StatePnlText() const;
    // After a new line or font: the tooltip, and the panel drawn again.
    void UpdateStatePnl();
    void DrawStatePnl(const DRAWITEMSTRUCT& item) const;
    int Scaled(int pixels) const;

    // MainKonvView
    void ShowSourceFolder(const std::string& folder, const std::string& tooltip) override;
    void ShowAgendas(const std::vector<std::string>& items) override;
    int ChosenAgenda() const override;
    bool TableTicked(convert::TableId table) const override;
    void SetTableTicked(convert::TableId table, bool ticked) override;
    int WayOfTransfer() const override;
    void SetWayOfTransfer(int item) override;
    bool LeaveOutDeleted() const override;
    void SetLeaveOutDeleted(bool ticked) override;
    std::vector<std::string> PayMethodItems() const override;
    void ShowStatusLine(const std::string& line) override;
    void SetStatusLook(StatusLook look) override;
    void ShowProgressBar(std::int32_t done, std::int32_t total) override;
    void HideProgressBar() override;
    void EnableOptions(bool enabled) override;
    void CloseWindow() override;
    void RunOnWindowThread(std::function<void()> call) override;

    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    int dpi_ = 96;
    HFONT font_ = nullptr;       // "MS Sans Serif" 8 pt
    HFONT boldFont_ = nullptr;   // the same, bold
    HFONT panelFont_ = nullptr;  // StatePnl at rest: bold 10 pt
    StatusLook look_ = StatusLook::Resting;
    std::wstring lblDataTooltip_;
    std::wstring statePnlTooltip_;
    HWND focusBeforeRun_ = nullptr;  // given back when the options take input again
};
