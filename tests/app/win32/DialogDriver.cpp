/*
 * Finds an open dialog by polling: a timer calls OnTimer every 20 ms, which searches this thread's
 * top-level windows for the caption and hands the match to the action. The timer callback gets no
 * pointer to its driver, so active carries it. Therefore only one driver may live at a time, on
 * the thread that opens the dialog.
 */
#include "DialogDriver.h"

#include <vector>

namespace {

DialogDriver* active = nullptr;

struct Search {
    const std::wstring* caption;
    HWND found = nullptr;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    // #32770 is the system's window class for dialogs, message boxes included.
    if (std::wstring(className) == L"#32770" && IsWindowVisible(window) && TextOf(window) == *search->caption) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

std::wstring TextOf(HWND control) {
    // The length leaves out the closing null, hence one more; an empty text still gets a buffer of
    // one.
    std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1);
    GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
    return text.data();
}

DialogDriver::DialogDriver(std::wstring caption, std::function<void(HWND)> action)
    : caption_(std::move(caption)), action_(std::move(action)) {
    active = this;
    // A thread timer fires in whatever message loop runs, the dialog's own included.
    timer_ = SetTimer(nullptr, 0, 20, OnTimer);
}

DialogDriver::~DialogDriver() {
    KillTimer(nullptr, timer_);
    active = nullptr;
}

void CALLBACK DialogDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (!active || active->acted_) return;
    Search search{&active->caption_};
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return;
    // Set before the action, which may handle messages and so let the timer fire again while the
    // dialog is still open.
    active->acted_ = true;
    active->action_(search.found);
}
