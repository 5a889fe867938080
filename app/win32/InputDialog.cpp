/*
 * Asks for one line of text in a modal Windows dialog built in memory, without a resource.
 * InputQuery packs the texts, the resolution and the font into a Query and passes its address to
 * the dialog procedure, which creates the controls, checks the text on OK and writes it back into
 * the same Query. The caller's value changes only after an accepted OK. Sizes are kept for 96 dots
 * per inch and scaled when controls and window are placed.
 */
#include "app/win32/InputDialog.h"

#include <vector>

#include "app/MainKonvLayout.h"
#include "app/MainKonvTexts.h"
#include "app/win32/DialogTemplate.h"
#include "app/win32/WinControls.h"
#include "app/win32/WinText.h"
#include "platform/Ui.h"

namespace {

// Pixels at 96 dots per inch in the dialog's client area.
constexpr int ClientWidth = 300;
constexpr int ClientHeight = 92;
// The fields leave 8 pixels on either side (8 + 284 + 8 = 300). The buttons stand centred as a
// pair: 70 + 75 + 10 between them + 75 + 70 = 300.
constexpr layout::Rect Prompt{8, 8, 284, 13};
constexpr layout::Rect Edit{8, 26, 284, 21};
constexpr layout::Rect OkButton{70, 58, 75, 25};
constexpr layout::Rect CancelButton{155, 58, 75, 25};
constexpr int IdEdit = 100;

// Lives on InputQuery's stack for the whole modal call; value carries the start text in and the
// accepted text out.
struct Query {
    std::wstring prompt;
    std::wstring value;
    int dpi = 96;
    HFONT font = nullptr;
};

void Add(HWND dialog, const Query& query, const wchar_t* windowClass, const std::wstring& text, DWORD style,
         const layout::Rect& rect, int id) {
    // The class name is compared as a wstring, because comparing two wchar_t pointers would
    // compare addresses. MulDiv rounds to the nearest pixel: at 144 dots per inch a width of 284
    // becomes 426, and 75 becomes 113.
    HWND control = CreateWindowExW(windowClass == std::wstring(L"EDIT") ? WS_EX_CLIENTEDGE : 0, windowClass,
                                   text.c_str(), WS_CHILD | WS_VISIBLE | style, MulDiv(rect.left, query.dpi, 96),
                                   MulDiv(rect.top, query.dpi, 96), MulDiv(rect.width, query.dpi, 96),
                                   MulDiv(rect.height, query.dpi, 96), dialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // A new control starts with the system font, so each one has to be given the dialog's font.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(query.font), FALSE);
}

// Centred over its owner, or over the screen without one.
void Place(HWND dialog, const Query& query) {
    RECT outer{0, 0, MulDiv(ClientWidth, query.dpi, 96), MulDiv(ClientHeight, query.dpi, 96)};
    // Grows the client size by caption and frame, moving left and top below zero; only the
    // differences are used afterwards.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (HWND owner = GetWindow(dialog, GW_OWNER)) GetWindowRect(owner, &around);
    // Half the sum of opposite edges is the owner's middle: with edges at 100 and 700 and a width
    // of 306, the left edge is (800 - 306) / 2 = 247.
    SetWindowPos(dialog, nullptr, (around.left + around.right - width) / 2, (around.top + around.bottom - height) / 2,
                 width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK QueryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Still null for messages that come before WM_INITDIALOG; those take the default branch, which
    // does not touch it.
    auto* query = reinterpret_cast<Query*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            query = reinterpret_cast<Query*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(query->font), FALSE);
            // The order of creation is also the Tab order: edit, OK, Cancel.
            Add(dialog, *query, L"STATIC", query->prompt, SS_LEFT | SS_NOPREFIX, Prompt, 0);
            Add(dialog, *query, L"EDIT", query->value, WS_TABSTOP | ES_AUTOHSCROLL, Edit, IdEdit);
            Add(dialog, *query, L"BUTTON", CaptionText(maintexts::InputOk), WS_TABSTOP | BS_DEFPUSHBUTTON, OkButton,
                IDOK);
            Add(dialog, *query, L"BUTTON", CaptionText(maintexts::InputCancel), WS_TABSTOP | BS_PUSHBUTTON,
                CancelButton, IDCANCEL);
            HWND edit = GetDlgItem(dialog, IdEdit);
            // Limits only what the user enters; a longer start text already in the field stays
            // whole.
            SendMessageW(edit, EM_SETLIMITTEXT, InputMaxLength, 0);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            Place(dialog, *query);
            SetFocus(edit);
            // TRUE would let the dialog manager set the focus itself, overriding SetFocus.
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            // Enter arrives as IDOK too, through the default button, and Esc or the title bar's
            // close button as IDCANCEL.
            if (LOWORD(wParam) == IDOK) {
                HWND edit = GetDlgItem(dialog, IdEdit);
                // One more for the terminating zero, so an empty field still gets a buffer of one
                // character.
                std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1);
                GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
                // A folder whose name the core cannot hold is refused with its
                // reason; the dialog stays open for another.
                if (!platform::Cp1250Holds(std::wstring_view(text.data()))) {
                    platform::Ui().warningBox(maintexts::InputNotHeld(CoreText(text.data())),
                                              platform::Cp1250FromUtf8(maintexts::Caption));
                    return TRUE;
                }
                query->value = text.data();
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

} // namespace

bool InputQuery(HWND owner, const std::string& title, const std::string& prompt, std::string& value) {
    Query query{ScreenText(prompt), ScreenText(value), ScreenDpi(), nullptr};
    // Created here and not owned by the controls, so it is deleted below, only after the modal
    // call has returned and the dialog is gone.
    query.font = DesignFont(query.dpi, 8, false);
    const std::vector<WORD> dialog =
        EmptyDialogTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, ScreenText(title));
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                                   reinterpret_cast<const DLGTEMPLATE*>(dialog.data()), owner,
                                                   QueryProc, reinterpret_cast<LPARAM>(&query));
    DeleteObject(query.font);
    // Covers Cancel as well as a dialog that could not be created, where the result is not IDOK
    // either; value stays as it was.
    if (result != IDOK) return false;
    value = CoreText(query.value);
    return true;
}
