/*
 * Sets up the common controls and the user-interface hooks, shows the main dialog and pumps this
 * thread's messages until it closes; a standard exception ends in an error box and exit code 1.
 */
#include <exception>

#include "app/win32/MainKonv.h"
#include "app/win32/WinApi.h"
#include "app/win32/WinUiHooks.h"
#include "platform/Ui.h"

int main() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    InstallWinUiHooks();
    try {
        TMainKonvDlg MainKonvDlg;
        MainKonvDlg.Show();
        // Closing the main window ends the program.
        MSG message;
        // GetMessageW gives 0 for WM_QUIT and -1 on failure; both end the loop.
        while (MainKonvDlg.IsOpen() && GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (TMainKonvDlg::DialogMessage(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    } catch (const std::exception& error) {
        platform::Ui().errorBox(error.what());
        return 1;
    }
    return 0;
}
