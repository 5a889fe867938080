/*
 * Sizes, measures and shortens text for the dialogs, and wraps the messages that set tooltips and
 * read combo lists. The functions keep no state between calls, and a device context taken from a
 * window is released before the function returns. ElideMiddle relies on TextWidth, so its result
 * fits only the font the control holds at that moment.
 */
#include "app/win32/WinControls.h"

#include <vector>

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

HFONT DesignFont(int dpi, int pointSize, bool bold) {
    // The negative height asks for the size of the characters without internal leading: 8 pt at 96
    // dpi gives -11. The caller owns the font and must delete it.
    return CreateFontW(-MulDiv(pointSize, dpi, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       EASTEUROPE_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
}

TEXTMETRICW FontMetrics(HWND window, HFONT font) {
    TEXTMETRICW metrics{};
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, font);
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return metrics;
}

int TextWidth(HWND control, const std::wstring& text) {
    HDC dc = GetDC(control);
    // A fresh device context holds the system font, so the control's own is selected before
    // measuring.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return size.cx;
}

std::wstring ElideMiddle(HWND control, const std::wstring& text, int width) {
    if (TextWidth(control, text) <= width) return text;
    // Characters go from the middle, the head keeping the extra one.
    std::wstring head = text.substr(0, (text.size() + 1) / 2);
    std::wstring tail = text.substr(head.size());
    std::wstring shown = head + L"..." + tail;
    // "ABCDE" shrinks through "ABC...DE", "AB...DE", "AB...E", "A...E" and "A..." to "...", which
    // is returned even if it is still too wide.
    while (!(head.empty() && tail.empty()) && TextWidth(control, shown) > width) {
        if (tail.size() >= head.size() && !tail.empty())
            tail.erase(0, 1);
        else
            head.pop_back();
        shown = head + L"..." + tail;
    }
    return shown;
}

namespace {

TTTOOLINFOW ToolInfo(HWND parent, HWND control, const std::wstring& text) {
    TTTOOLINFOW info{};
    // The size that every version of the common controls takes.
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    // The control's handle identifies the tool, and the tooltip watches its mouse messages itself.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = parent;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    // Only a pointer is stored, so the text must outlive the message that uses this structure.
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    return info;
}

} // namespace

void AddTool(HWND tooltip, HWND parent, HWND control, const std::wstring& text) {
    TTTOOLINFOW info = ToolInfo(parent, control, text);
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void SetToolText(HWND tooltip, HWND parent, HWND control, const std::wstring& text) {
    // The tool is found by parent and control, which must match those given to AddTool.
    TTTOOLINFOW info = ToolInfo(parent, control, text);
    SendMessageW(tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

std::wstring ComboItem(HWND combo, int index) {
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // An index outside the list, such as -1 for no selection, gives an empty text.
    if (length == CB_ERR) return {};
    // The reported length leaves out the terminating null, hence one more element.
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return text.data();
}
