#pragma once
// Small services of the standard controls that both of this program's dialogs use.
#include "app/win32/WinApi.h"

#include <string>

// The screen's dots per inch (96 unless the user enlarged the texts).
int ScreenDpi();
// The design font "MS Sans Serif" at the size; where the system lacks it (or its
// Central European letters), the font mapper takes the nearest sans serif face.
HFONT DesignFont(int dpi, int pointSize, bool bold);
TEXTMETRICW FontMetrics(HWND window, HFONT font);
// The width of a text in a control's font, in pixels.
int TextWidth(HWND control, const std::wstring& text);
// The text shortened in its middle ("D:\A\...\DATA\") until it fits the width.
std::wstring ElideMiddle(HWND control, const std::wstring& text, int width);

// A tooltip for a control, and a new text for it.
void AddTool(HWND tooltip, HWND parent, HWND control, const std::wstring& text);
void SetToolText(HWND tooltip, HWND parent, HWND control, const std::wstring& text);

// An item of a combo box's list.
std::wstring ComboItem(HWND combo, int index);
