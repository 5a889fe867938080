/*
 * Builds a modeless dialog by hand on an empty template and sits between it and the logic.
 * Creation runs synchronously: WM_INITDIALOG stores the object in the window, then makes the
 * controls, the icons and the place, and after that the constructor starts the logic. From then on
 * notifications go through HandleMessage and OnCommand to the logic, which answers through the
 * view methods at the end. The window handle marks life: it is set at WM_INITDIALOG and cleared at
 * WM_DESTROY. The status panel holds its full line as window text, and each change of line or font
 * recomputes the shortened form and the tooltip. Calls from the run's thread arrive as posted
 * messages.
 */
#include "app/win32/MainKonv.h"

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

#include "app/MainKonvTexts.h"
#include "app/StatusLineFit.h"
#include "app/win32/DialogTemplate.h"
#include "app/win32/WinControls.h"
#include "app/win32/WinText.h"
#include "convert/Job.h"

namespace {

// Control identifiers: Enter and Esc reach Spustit and Konec through the dialog's
// own IDOK and IDCANCEL.
enum ControlId : int {
    IdBtnAkce = IDOK,
    IdBtnCancel = IDCANCEL,
    IdLblData = 100,
    IdEdData,
    IdStatePnl,
    // Keep this last: the radio buttons take IdFirstRadio + i, so here 103 and 104, and an
    // identifier added after it would collide with them.
    IdFirstRadio,
};

constexpr COLORREF Maroon = RGB(128, 0, 0);
constexpr COLORREF Navy = RGB(0, 0, 128);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr int DropDownHeight = 160;  // a drop-down list's height includes its open list
// The program's icon among its resources (konverze.rc.in).
constexpr int ProgramIconId = 1;
// StatePnl's line keeps a pixel from the panel's sides and from the bar's top.
constexpr int PanelClearance = 1;

// WS_VISIBLE is left out, so the window stays hidden after creation until Show.
constexpr DWORD WindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The windows of this kind that are open, for the keyboard handling of the
// message loop.
std::set<HWND>& OpenWindows() {
    // Holds handles only, no ownership: WM_INITDIALOG inserts a window and WM_DESTROY erases it,
    // so a handle in the set belongs to a window not yet destroyed.
    static std::set<HWND> windows;
    return windows;
}

} // namespace

// The logic gets the view while hwnd_ and the fonts are not yet initialised, as they are declared
// after it; the view can be used only once the dialog exists, from FormCreate on.
TMainKonvDlg::TMainKonvDlg() : logic(static_cast<MainKonvView&>(*this)) {
    const std::vector<WORD> dialog = EmptyDialogTemplate(WindowStyle, WS_EX_APPWINDOW, CaptionText(maintexts::Caption));
    CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialog.data()),
                               nullptr, DialogProc, reinterpret_cast<LPARAM>(this));
    // WM_INITDIALOG has been handled before the create call returns, so hwnd_ is already set here.
    // It is still null if the dialog was not created, which makes it the test for failure.
    if (!hwnd_) throw std::runtime_error("CreateDialogIndirectParamW failed");
    logic.FormCreate(hwnd_);
}

// The order matters. The logic ends its work while the window still exists; DestroyWindow then
// sends WM_DESTROY back into this object, which must still be whole; the fonts go last, when no
// control uses them any more. A window the user has closed has left hwnd_ null, so it is not
// destroyed twice.
TMainKonvDlg::~TMainKonvDlg() {
    logic.EndWork();
    if (hwnd_) DestroyWindow(hwnd_);
    for (HFONT font : {font_, boldFont_, panelFont_})
        if (font) DeleteObject(font);
}

void TMainKonvDlg::Show() {
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
}

// The set is ordered by handle value, so with several windows open this is the lowest handle, not
// the first or latest opened.
HWND TMainKonvDlg::OpenWindow() { return OpenWindows().empty() ? nullptr : *OpenWindows().begin(); }

// On true the message has already been translated and dispatched by IsDialogMessageW, so the
// caller must not dispatch it again; ProcessWindowMessages skips to the next one.
bool TMainKonvDlg::DialogMessage(MSG& message) {
    // A copy: the message may close a window.
    const std::set<HWND> windows = OpenWindows();
    for (HWND window : windows)
        if (IsDialogMessageW(window, &message)) return true;
    return false;
}

// Finds the object behind a window. WM_INITDIALOG carries it in lParam, as the constructor passed
// it, and DWLP_USER keeps it for the messages that follow.
INT_PTR CALLBACK TMainKonvDlg::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<TMainKonvDlg*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        // Set before the steps below: CreateControls uses hwnd_ as the parent, and PlaceWindow
        // reads its styles.
        self->hwnd_ = hwnd;
        OpenWindows().insert(hwnd);
        self->CreateControls();
        self->SetIcons();
        self->PlaceWindow();
        // The first control of the focus order takes the focus.
        return TRUE;
    }
    auto* self = reinterpret_cast<TMainKonvDlg*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    // A message that arrives ahead of WM_INITDIALOG finds DWLP_USER still zero and gets the
    // default handling.
    return self ? self->HandleMessage(message, wParam, lParam) : FALSE;
}

// TRUE tells the dialog manager that the message is dealt with, FALSE leaves it the default
// handling. WM_CTLCOLORSTATIC is an exception: its result is the brush itself.
INT_PTR TMainKonvDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return TRUE;
        case WM_SHOWWINDOW:
            // Shown by the program; restoring from the task bar is no new show.
            if (wParam && lParam == 0) logic.Shown();
            return FALSE;
        case WM_RUNCALL: {
            // Takes over the call that RunOnWindowThread released into the message, so it is freed
            // after running, even when it throws.
            const std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(lParam));
            (*call)();
            return TRUE;
        }
        case WM_DRAWITEM:
            if (wParam != static_cast<WPARAM>(IdStatePnl)) return FALSE;
            DrawStatePnl(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_CTLCOLORSTATIC: {
            const auto control = reinterpret_cast<HWND>(lParam);
            const auto dc = reinterpret_cast<HDC>(wParam);
            // The other static controls keep their default colours; only the source folder's label
            // is drawn in maroon.
            if (control != lblData) return FALSE;
            SetTextColor(dc, Maroon);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_CLOSE:
            // Esc, Konec and the title bar all end here; during a run they ask
            // whether to stop it, and the window stays open.
            if (logic.MayClose()) DestroyWindow(hwnd_);
            // Also returned when the logic refuses, so that the default handling never acts on the
            // close itself.
            return TRUE;
        // From here on IsOpen is false, RunOnWindowThread drops its calls and the destructor has
        // no window left to destroy.
        case WM_DESTROY:
            OpenWindows().erase(hwnd_);
            hwnd_ = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}

// Control notifications, sorted by control and then by code, because a control reports more than
// the one event wanted here. Controls made without an identifier have 0 and end in the default
// branch: the logic reads the check boxes when it needs them.
void TMainKonvDlg::OnCommand(int id, int code, HWND control) {
    switch (id) {
        case IdBtnAkce:
            if (code == BN_CLICKED) logic.BtnAkceClick(control);
            return;
        case IdBtnCancel:
            // Esc comes here too, as the dialog manager turns it into a click of IDCANCEL.
            if (code == BN_CLICKED) logic.CancelPressed();
            return;
        case IdLblData:
            // A static control reports double clicks only with SS_NOTIFY, which CreateControls
            // gives lblData.
            if (code == STN_DBLCLK) logic.SourceFolderDoubleClicked();
            return;
        case IdEdData:
            // Sent for the user's choice only; the CB_SETCURSEL in ShowAgendas does not raise it.
            if (code == CBN_SELCHANGE) logic.AgendaChosen();
            return;
        default:
            return;
    }
}

// From design pixels, laid out for 96 dpi, to screen pixels, rounded to the nearest: 100 stays 100
// at 96 dpi and becomes 150 at 144.
int TMainKonvDlg::Scaled(int pixels) const { return MulDiv(pixels, dpi_, 96); }

// Takes the rectangle in design pixels and scales it here, so callers must not scale it first.
// WS_CHILD is added, but WS_VISIBLE is the caller's choice. The font is only lent to the control
// and stays owned by this object.
HWND TMainKonvDlg::AddControl(const wchar_t* windowClass, const std::wstring& text, DWORD style,
                              const layout::Rect& rect, HFONT font, int id) {
    HWND control = CreateWindowExW(0, windowClass, text.c_str(), WS_CHILD | style, Scaled(rect.left), Scaled(rect.top),
                                   Scaled(rect.width), Scaled(rect.height), hwnd_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void TMainKonvDlg::CreateControls() {
    using namespace maintexts;
    // The dpi comes first: the fonts and each Scaled call below depend on it.
    dpi_ = ScreenDpi();
    font_ = DesignFont(dpi_, 8, false);
    boldFont_ = DesignFont(dpi_, 8, true);
    panelFont_ = DesignFont(dpi_, 10, true);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

    constexpr DWORD visible = WS_VISIBLE;
    // Controls that take no focus first; then the focus order, which a dialog
    // takes from the order of creation.
    Label2 = AddControl(L"STATIC", CaptionText(maintexts::Label2), visible | SS_LEFT | SS_NOPREFIX, layout::Label2,
                        boldFont_);
    Label1 = AddControl(L"STATIC", CaptionText(maintexts::Label1), visible | SS_LEFT | SS_NOPREFIX, layout::Label1,
                        font_);
    // SS_NOTIFY lets the label receive the mouse, which both its double click and its tooltip
    // need.
    lblData = AddControl(L"STATIC", L"", visible | SS_RIGHT | SS_NOPREFIX | SS_NOTIFY, layout::lblData, font_, IdLblData);
    // Drawn by the window: a long line is shortened, and the line makes room for the bar.
    StatePnl = AddControl(L"STATIC", L" ", visible | SS_OWNERDRAW | SS_NOTIFY | WS_CLIPCHILDREN, layout::StatePnl,
                          panelFont_, IdStatePnl);
    // A lowered inner bevel.
    SetWindowLongPtrW(StatePnl, GWL_EXSTYLE, GetWindowLongPtrW(StatePnl, GWL_EXSTYLE) | WS_EX_STATICEDGE);
    // A changed edge style counts only after SWP_FRAMECHANGED; without it the client area measured
    // below would still be the one without the bevel.
    SetWindowPos(StatePnl, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The bar's place is given in the panel's outer rectangle, as the Qt view has
    // it; the child's coordinates start inside the edge.
    RECT panel{};
    GetWindowRect(StatePnl, &panel);
    POINT inside{0, 0};
    ClientToScreen(StatePnl, &inside);
    // Worked out from the panel's real size in screen pixels, so the bar bypasses AddControl,
    // which would scale it again. With an edge one pixel wide, a bar placed at 5 in the outer
    // rectangle gets 4 as its child coordinate. It starts hidden; ShowProgressBar shows it.
    const layout::Rect bar = layout::StateProgressIn(panel.right - panel.left, panel.bottom - panel.top);
    StateProgress = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | PBS_SMOOTH, bar.left - (inside.x - panel.left),
                                    bar.top - (inside.y - panel.top), bar.width, bar.height, StatePnl, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);

    rgAkce = AddControl(L"BUTTON", CaptionText(maintexts::rgAkce), visible | BS_GROUPBOX, layout::rgAkce, font_);
    const char* items[] = {rgAkceOverwrite, rgAkceAppend};
    TEXTMETRICW metrics = FontMetrics(hwnd_, font_);
    for (int i = 0; i < 2; ++i) {
        // RadioItem works in design pixels, so the font's height is turned back from screen
        // pixels: 16 at 120 dpi gives 13. AddControl scales the finished cell again.
        const layout::Rect cell = layout::RadioItem(i, 2, layout::rgAkceColumns, layout::rgAkce.width,
                                                    layout::rgAkce.height, MulDiv(metrics.tmHeight, 96, dpi_));
        const layout::Rect at{layout::rgAkce.left + cell.left, layout::rgAkce.top + cell.top, cell.width, cell.height};
        // One stop for the group: Tab reaches its chosen item, the arrows move in it.
        const DWORD group = i == 0 ? WS_GROUP | WS_TABSTOP : 0;
        rgAkceItems[static_cast<std::size_t>(i)] =
            AddControl(L"BUTTON", CaptionText(items[i]), visible | BS_AUTORADIOBUTTON | group, at, font_, IdFirstRadio + i);
    }
    // WS_GROUP here closes the radio buttons' group; without it the arrow keys would run on from
    // the radio buttons to this button.
    BtnAkce = AddControl(L"BUTTON", CaptionText(maintexts::BtnAkce), visible | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON,
                         layout::BtnAkce, boldFont_, IdBtnAkce);
    btnCancel = AddControl(L"BUTTON", CaptionText(maintexts::btnCancel), visible | WS_TABSTOP | BS_PUSHBUTTON,
                           layout::btnCancel, font_, IdBtnCancel);
    GroupBox1 = AddControl(L"BUTTON", CaptionText(maintexts::GroupBox1), visible | WS_GROUP | BS_GROUPBOX,
                           layout::GroupBox1, font_);
    // The boxes are children of the dialog, not of GroupBox1, so the group's corner is added to
    // their design places. TableBoxSlot stores each handle in its own member, and TableBox gives
    // null for a table until this loop has reached it.
    for (const auto& design : layout::TableBoxes) {
        const layout::Rect at{layout::GroupBox1.left + design.rect.left, layout::GroupBox1.top + design.rect.top,
                              design.rect.width, design.rect.height};
        HWND box = AddControl(L"BUTTON", CaptionText(design.caption), visible | WS_TABSTOP | BS_AUTOCHECKBOX, at, font_);
        SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
        TableBoxSlot(design.table) = box;
    }
    chbJustData = AddControl(L"BUTTON", CaptionText(maintexts::chbJustData), visible | WS_TABSTOP | BS_AUTOCHECKBOX,
                             layout::chbJustData, font_);
    SendMessageW(chbJustData, BM_SETCHECK, BST_CHECKED, 0);
    layout::Rect list = layout::edData;
    list.height = DropDownHeight;
    edData = AddControl(L"COMBOBOX", L"", visible | WS_GROUP | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, list, font_,
                        IdEdData);
    list = layout::edZpUhr;
    list.height = DropDownHeight;
    // Created without WS_VISIBLE: it serves as a store for the names that PayMethodItems reads
    // back.
    edZpUhr = AddControl(L"COMBOBOX", L"", WS_VSCROLL | CBS_DROPDOWNLIST, list, font_);
    for (const std::string& item : convert::DefaultPayMethods())
        SendMessageW(edZpUhr, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ScreenText(item).c_str()));

    // Owned by the dialog, so it is destroyed together with it.
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    // Wide enough for the hint; the folder and the hint stand on lines of their own.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scaled(400));
    // Empty for now: ShowSourceFolder and UpdateStatePnl put in the texts of lblData and StatePnl
    // later, while the hint of edZpUhr stays fixed.
    AddTool(tooltip_, hwnd_, lblData, L"");
    AddTool(tooltip_, hwnd_, edZpUhr, CaptionText(edZpUhrHint));
    AddTool(tooltip_, hwnd_, StatePnl, L"");
}

void TMainKonvDlg::SetIcons() {
    const struct {
        WPARAM which;
        int width, height;
    } icons[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
    for (const auto& icon : icons) {
        // Shared: the system keeps it for as long as the program runs.
        const HANDLE image = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIconId), IMAGE_ICON,
                                        GetSystemMetrics(icon.width), GetSystemMetrics(icon.height), LR_SHARED);
        // A size that cannot be loaded is passed over, and the window keeps its default icon for
        // it.
        if (image) SendMessageW(hwnd_, WM_SETICON, icon.which, reinterpret_cast<LPARAM>(image));
    }
}

// The design gives the size of the client area, while SetWindowPos wants the outer size. The frame
// and caption are therefore added according to the styles the window really has; FALSE stands for
// no menu.
void TMainKonvDlg::PlaceWindow() {
    RECT outer{0, 0, Scaled(layout::ClientWidth), Scaled(layout::ClientHeight)};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, Scaled(layout::DesignLeft), Scaled(layout::DesignTop), outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- what the conversion reads of the window

int TMainKonvDlg::rgAkceItemIndex() const {
    for (std::size_t i = 0; i < rgAkceItems.size(); ++i)
        if (SendMessageW(rgAkceItems[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return static_cast<int>(i);
    // No item is checked; callers get -1 instead of an index.
    return -1;
}

// The one mapping from table to check box. It returns a reference so that CreateControls can fill
// the member through it; Uhrady, and any value without a case, ends at uhrChb.
HWND& TMainKonvDlg::TableBoxSlot(convert::TableId table) {
    using convert::TableId;
    switch (table) {
        case TableId::Adresy: return adrChB;
        case TableId::Uzivatele: return usrchb;
        case TableId::Doklady: return HdrChb;
        case TableId::DokladyArchiv: return hdrArcChb;
        case TableId::Pohyby: return HstchB;
        case TableId::PohybyArchiv: return HstArcCHB;
        case TableId::Uhrady: break;
    }
    return uhrChb;
}

HWND TMainKonvDlg::TableBox(convert::TableId table) const {
    // The cast only shares the mapping with const callers: the handle is read and copied out,
    // never changed.
    return const_cast<TMainKonvDlg*>(this)->TableBoxSlot(table);
}

COLORREF TMainKonvDlg::StatePnlColor() const {
    switch (look_) {
        case StatusLook::Reporting: return Navy;
        case StatusLook::Stopped: return Red;
        case StatusLook::Resting: break;
    }
    return Black;
}

std::wstring TMainKonvDlg::ShownStatusLine() const {
    RECT area{};
    GetClientRect(StatePnl, &area);
    const int width = area.right - area.left - 2 * PanelClearance;
    const std::wstring line = StatePnlText();
    const std::u16string fitted = FittedStatusLine(
        std::u16string(line.begin(), line.end()), u"...", [this, width](const std::u16string& candidate) {
            return TextWidth(StatePnl, std::wstring(candidate.begin(), candidate.end())) <= width;
        });
    return std::wstring(fitted.begin(), fitted.end());
}

std::wstring TMainKonvDlg::StatePnlText() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(StatePnl)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(StatePnl, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Call it after the panel's text or font has been set, as it reads both back from the control. The
// tooltip is filled only if the drawn line differs from the whole one.
void TMainKonvDlg::UpdateStatePnl() {
    const std::wstring line = StatePnlText();
    statePnlTooltip_ = ShownStatusLine() == line ? std::wstring() : line;
    SetToolText(tooltip_, hwnd_, StatePnl, statePnlTooltip_);
    InvalidateRect(StatePnl, nullptr, TRUE);
}

void TMainKonvDlg::DrawStatePnl(const DRAWITEMSTRUCT& item) const {
    const HDC dc = item.hDC;
    RECT area = item.rcItem;
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    // An owner-drawn control must select its font itself. WM_GETFONT returns the one SetStatusLook
    // set last, the same in which ShownStatusLine measures.
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(StatePnl, WM_GETFONT, 0, 0)));
    SetTextColor(dc, StatePnlColor());
    SetBkMode(dc, TRANSPARENT);
    const std::wstring shown = ShownStatusLine();
    if (IsWindowVisible(StateProgress)) {
        // The lowest the line's ink may reach lies a pixel clear of the bar.
        RECT bar{};
        GetWindowRect(StateProgress, &bar);
        // From screen coordinates to the panel's own; the 2 makes the rectangle count as two
        // points.
        MapWindowPoints(nullptr, StatePnl, reinterpret_cast<POINT*>(&bar), 2);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        const UINT align = SetTextAlign(dc, TA_BASELINE | TA_CENTER);
        // With the bar's top at 20 and a descent of 3, the baseline lies at 16: the letters reach
        // down to row 18 at most, and row 19 stays free.
        TextOutW(dc, (area.left + area.right) / 2, bar.top - PanelClearance - metrics.tmDescent, shown.c_str(),
                 static_cast<int>(shown.size()));
        SetTextAlign(dc, align);
    } else {
        DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &area,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The device context is lent for this one drawing, so it goes back with its former font, as
    // the text alignment did above.
    SelectObject(dc, previous);
}

// --- the view the logic sees

void TMainKonvDlg::ShowSourceFolder(const std::string& folder, const std::string& tooltip) {
    RECT label1{};
    GetWindowRect(Label1, &label1);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&label1), 2);
    // The limit follows from where Label1 really ends on the screen: its right edge is turned back
    // into design pixels for the layout, and the answer is scaled again.
    const int widest = Scaled(layout::LblDataWidest(MulDiv(label1.right, 96, dpi_)));
    // A long folder is shortened in the middle rather than run over Label1; the
    // tooltip has it whole.
    const std::wstring shown = ElideMiddle(lblData, ScreenText(folder), widest);
    SetWindowTextW(lblData, shown.c_str());
    lblDataTooltip_ = ScreenText(tooltip);
    SetToolText(tooltip_, hwnd_, lblData, lblDataTooltip_);
    // Sized to its text and anchored at its right edge, so it grows to the left.
    const int width = folder.empty() ? Scaled(layout::lblData.width) : std::min(widest, TextWidth(lblData, shown));
    // The right edge stays fixed and the left one is derived from it: an edge at 300 with a text
    // 120 wide puts the label at 180. An empty folder gets the design width.
    SetWindowPos(lblData, nullptr, Scaled(layout::lblData.right()) - width, Scaled(layout::lblData.top), width,
                 Scaled(layout::lblData.height), SWP_NOZORDER | SWP_NOACTIVATE);
    // The label may have shrunk, and the strip it covered before belongs to the dialog, so the
    // whole window is repainted.
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void TMainKonvDlg::ShowAgendas(const std::vector<std::string>& items) {
    SendMessageW(edData, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items)
        SendMessageW(edData, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ScreenText(item).c_str()));
    // No agenda is chosen after a refill, so ChosenAgenda gives -1 until one is picked.
    SendMessageW(edData, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

int TMainKonvDlg::ChosenAgenda() const {
    const LRESULT chosen = SendMessageW(edData, CB_GETCURSEL, 0, 0);
    return chosen == CB_ERR ? -1 : static_cast<int>(chosen);
}

bool TMainKonvDlg::TableTicked(convert::TableId table) const {
    return SendMessageW(TableBox(table), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TMainKonvDlg::SetTableTicked(convert::TableId table, bool ticked) {
    SendMessageW(TableBox(table), BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

int TMainKonvDlg::WayOfTransfer() const { return rgAkceItemIndex(); }

// BM_SETCHECK does not clear the neighbours as a click does, so each button is set explicitly. An
// item outside the list, such as -1, leaves none checked.
void TMainKonvDlg::SetWayOfTransfer(int item) {
    for (std::size_t i = 0; i < rgAkceItems.size(); ++i)
        SendMessageW(rgAkceItems[i], BM_SETCHECK, static_cast<int>(i) == item ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TMainKonvDlg::LeaveOutDeleted() const { return SendMessageW(chbJustData, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TMainKonvDlg::SetLeaveOutDeleted(bool ticked) {
    SendMessageW(chbJustData, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::vector<std::string> TMainKonvDlg::PayMethodItems() const {
    std::vector<std::string> items;
    const auto count = static_cast<int>(SendMessageW(edZpUhr, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) items.push_back(CoreText(ComboItem(edZpUhr, i)));
    return items;
}

void TMainKonvDlg::ShowStatusLine(const std::string& line) {
    // The panel's window text is the only copy of the whole line, so it has to be set before
    // UpdateStatePnl reads it.
    SetWindowTextW(StatePnl, ScreenText(line).c_str());
    UpdateStatePnl();
}

void TMainKonvDlg::SetStatusLook(StatusLook look) {
    look_ = look;
    // While a line is read: bold 8 pt.
    HFONT font = look == StatusLook::Reporting ? boldFont_ : panelFont_;
    // Before UpdateStatePnl, as the new font changes how much of the line fits.
    SendMessageW(StatePnl, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    UpdateStatePnl();
}

void TMainKonvDlg::ShowProgressBar(std::int32_t done, std::int32_t total) {
    // At least 1, so that an empty table still gives the bar a valid range. The position is held
    // inside it: 120 of 100 shows 100, and 5 of 0 shows 1 of 1.
    const std::int32_t range = std::max(total, 1);
    SendMessageW(StateProgress, PBM_SETRANGE32, 0, range);
    SendMessageW(StateProgress, PBM_SETPOS, static_cast<WPARAM>(std::clamp(done, 0, range)), 0);
    // While the bar is already showing, the line has moved up before, so the panel is not redrawn
    // at every step.
    if (IsWindowVisible(StateProgress)) return;
    ShowWindow(StateProgress, SW_SHOWNA);
    // The line moves up to make room for the bar.
    InvalidateRect(StatePnl, nullptr, TRUE);
}

void TMainKonvDlg::HideProgressBar() {
    if (!IsWindowVisible(StateProgress)) return;
    ShowWindow(StateProgress, SW_HIDE);
    InvalidateRect(StatePnl, nullptr, TRUE);
}

// Switches the options off for a run and on again after it. btnCancel is not in the list, so the
// run can still be stopped.
void TMainKonvDlg::EnableOptions(bool enabled) {
    std::vector<HWND> options{GroupBox1, rgAkce, chbJustData, edData, BtnAkce, lblData};
    options.insert(options.end(), rgAkceItems.begin(), rgAkceItems.end());
    for (const auto& design : layout::TableBoxes) options.push_back(TableBox(design.table));
    // Read before anything is disabled, while the focus is still where the user left it.
    const HWND focus = GetFocus();
    const bool focusIsOption = std::find(options.begin(), options.end(), focus) != options.end();
    // A disabled control keeps no focus: Konec takes it for the run and gives it back.
    if (!enabled && focusIsOption) {
        focusBeforeRun_ = focus;
        // WM_NEXTDLGCTL rather than SetFocus, so that the dialog manager also moves the default
        // button's frame.
        SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(btnCancel), TRUE);
    }
    // Stands between the two focus steps: the focus leaves an option before it is disabled and
    // returns only once it is enabled.
    for (HWND control : options) EnableWindow(control, enabled);
    if (enabled && focusBeforeRun_) {
        // Given back only if it still rests on btnCancel; a user who has moved it meanwhile keeps
        // the new place. The remembered control is forgotten either way.
        if (GetFocus() == btnCancel) SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focusBeforeRun_), TRUE);
        focusBeforeRun_ = nullptr;
    }
}

// Takes the same way as the title bar, so MayClose is asked here too. It returns once that is
// handled, and the window may then be gone.
void TMainKonvDlg::CloseWindow() { SendMessageW(hwnd_, WM_CLOSE, 0, 0); }

// Posts the call and returns without waiting for it to run. The pointer travels in lParam and
// ownership passes to the message only if the posting succeeds; otherwise carried frees the call
// here, without running it.
void TMainKonvDlg::RunOnWindowThread(std::function<void()> call) {
    // The window proc takes the call over; a window that has gone drops it.
    auto carried = std::make_unique<std::function<void()>>(std::move(call));
    if (hwnd_ && PostMessageW(hwnd_, WM_RUNCALL, 0, reinterpret_cast<LPARAM>(carried.get()))) carried.release();
}
