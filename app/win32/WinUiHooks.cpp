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

int Box(const std::string& text, const std::wstring& caption, UINT type) {
    return MessageBoxW(Owner(), ScreenText(text).c_str(), caption.c_str(), type | MB_SETFOREGROUND);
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
    ui.processMessages = ProcessWindowMessages;
    ui.messageBox = [appCaption](const std::string& text) { Box(text, appCaption, MB_OK); };
    ui.warningBox = [](const std::string& text, const std::string& caption) {
        Box(text, ScreenText(caption), MB_OK | MB_ICONWARNING);
    };
    ui.errorBox = [appCaption](const std::string& text) { Box(text, appCaption, MB_OK | MB_ICONERROR); };
    ui.confirm = [appCaption](const std::string& text) {
        return Box(text, appCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    };
    ui.inputQuery = [](const std::string& title, const std::string& prompt, std::string& value) {
        return InputQuery(Owner(), title, prompt, value);
    };
    ui.beep = [] { MessageBeep(MB_OK); };
}
