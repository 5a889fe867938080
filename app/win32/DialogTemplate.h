#pragma once
// An empty dialog template in memory: the dialogs of this program create their
// controls themselves, at pixel places, instead of in dialog units.
#include "app/win32/WinApi.h"

#include <string>
#include <vector>

// The words of a DLGTEMPLATE with no items, no menu, the standard dialog class and
// the title; a vector's storage is aligned as the template must be.
inline std::vector<WORD> EmptyDialogTemplate(DWORD style, DWORD exStyle, const std::wstring& title) {
    std::vector<WORD> words;
    const auto add = [&words](DWORD value) {
        words.push_back(LOWORD(value));
        words.push_back(HIWORD(value));
    };
    add(style);
    add(exStyle);
    words.insert(words.end(), {0, 0, 0, 0, 0, 0, 0});  // no items; x, y, cx, cy; no menu; the dialog class
    words.insert(words.end(), title.begin(), title.end());
    words.push_back(0);
    return words;
}
