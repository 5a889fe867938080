#include "app/win32/WinUiHooks.h"

#include <string>

#include "app/MainKonvTexts.h"
#include "app/win32/InputDialog.h"
#include "app/win32/MainKonv.h"
#include "app/win32/WinText.h"
#include "platform/Ui.h"

namespace {

// Boxes and the input dialog belong to the window the user works in (the main
// window while the program is in the background), which they block meanwhile.
HWND Owner() {
    HWND active = GetActiveWindow();
    return active ? active : TMainKonvDlg::OpenWindow();
}

// MessageBoxW puts its box in the middle of the screen; it belongs in the middle
// of the main window, kept on the screen: moved as it is first activated.
thread_local HHOOK boxHook = nullptr;
thread_local HWND boxCentre = nullptr;

LRESULT CALLBACK CentreBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code != HCBT_ACTIVATE) return CallNextHookEx(boxHook, code, wParam, lParam);
    UnhookWindowsHookEx(boxHook);
    boxHook = nullptr;
    const auto box = reinterpret_cast<HWND>(wParam);
    RECT boxRect{}, around{};
    GetWindowRect(box, &boxRect);
    GetWindowRect(boxCentre, &around);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(boxCentre, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const int width = boxRect.right - boxRect.left;
    const int height = boxRect.bottom - boxRect.top;
    const auto within = [](int value, int low, int high) { return value > high ? high : value < low ? low : value; };
    const int left = within((around.left + around.right - width) / 2, work.left, work.right - width);
    const int top = within((around.top + around.bottom - height) / 2, work.top, work.bottom - height);
    SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

int Box(const std::string& text, const std::wstring& caption, UINT type) {
    boxCentre = TMainKonvDlg::OpenWindow();
    if (boxCentre && IsWindowVisible(boxCentre) && !IsIconic(boxCentre))
        boxHook = SetWindowsHookExW(WH_CBT, CentreBox, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxW(Owner(), ScreenText(text).c_str(), caption.c_str(), type | MB_SETFOREGROUND);
    // The box may have been refused before it showed.
    if (boxHook) {
        UnhookWindowsHookEx(boxHook);
        boxHook = nullptr;
    }
    return answer;
}

// The question of this thread that is open: the one message box with a No button.
BOOL CALLBACK AnswerNo(HWND window, LPARAM) {
    wchar_t windowClass[16] = {};
    GetClassNameW(window, windowClass, 16);
    HWND no = GetDlgItem(window, IDNO);
    if (std::wstring(windowClass) != L"#32770" || !no) return TRUE;
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), reinterpret_cast<LPARAM>(no));
    return FALSE;
}

} // namespace

void ProcessWindowMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // The end of the program is the message loop's business: left for it.
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (TMainKonvDlg::DialogMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void InstallWinUiHooks() {
    auto& ui = platform::Ui();
    const std::wstring appCaption = CaptionText(maintexts::Caption);
    ui.messageBox = [appCaption](const std::string& text) { Box(text, appCaption, MB_OK); };
    ui.warningBox = [](const std::string& text, const std::string& caption) {
        Box(text, ScreenText(caption), MB_OK | MB_ICONWARNING);
    };
    ui.errorBox = [appCaption](const std::string& text) { Box(text, appCaption, MB_OK | MB_ICONERROR); };
    ui.confirm = [appCaption](const std::string& text) {
        return Box(text, appCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    };
    ui.closeQuestion = [] { EnumThreadWindows(GetCurrentThreadId(), AnswerNo, 0); };
    ui.yesNoCancel = [appCaption](const std::string& text) {
        const int answer = Box(text, appCaption, MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
        return answer == IDYES ? platform::Answer::Yes : answer == IDNO ? platform::Answer::No : platform::Answer::Cancel;
    };
    ui.inputQuery = [](const std::string& title, const std::string& prompt, std::string& value) {
        return InputQuery(Owner(), title, prompt, value);
    };
    ui.beep = [] { MessageBeep(MB_OK); };
}
