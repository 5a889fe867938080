#pragma once
// Answers a modal dialog or message box of this thread while it is open: the test
// names the dialog's caption and what to do with it, then calls what opens it.
#include <functional>
#include <string>

#include "app/win32/WinApi.h"

class DialogDriver {
public:
    // Acts once on the first dialog of this thread with the caption.
    DialogDriver(std::wstring caption, std::function<void(HWND dialog)> action);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    bool Acted() const { return acted_; }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);

    std::wstring caption_;
    std::function<void(HWND)> action_;
    UINT_PTR timer_ = 0;
    bool acted_ = false;
};

// A control's text.
std::wstring TextOf(HWND control);
