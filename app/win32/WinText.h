#pragma once
// The core's Windows-1250 texts meet the Windows API's UTF-16 here only.
#include <string>

#include "platform/Encoding.h"

inline std::wstring ScreenText(const std::string& cp1250) { return platform::WideFromCp1250(cp1250); }

// The window's captions are written in the source as UTF-8.
inline std::wstring CaptionText(const char* utf8) { return ScreenText(platform::Cp1250FromUtf8(utf8)); }

inline std::string CoreText(const std::wstring& text) { return platform::Cp1250FromWide(text); }
