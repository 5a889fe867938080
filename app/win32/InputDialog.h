#pragma once
// The modal input dialog: a title, a prompt, one edit field of at most 255
// characters, OK and Storno. Texts are Windows-1250.
#include "app/win32/WinApi.h"

#include <string>

// value holds the start text and, on OK, the entered text; false for Storno, Esc
// or the title bar.
bool InputQuery(HWND owner, const std::string& title, const std::string& prompt, std::string& value);

// Characters the edit field takes.
inline constexpr int InputMaxLength = 255;
