#pragma once
// The only place where Windows-1250 meets Unicode: the screen and host file names.
#include <string>
#include <string_view>

namespace platform {

// Every byte maps to one character; the five bytes that Windows-1250 leaves
// undefined (0x81 0x83 0x88 0x90 0x98) map to the C1 controls of the same number,
// so any byte string survives Utf8FromCp1250 followed by Cp1250FromUtf8.
std::string Utf8FromCp1250(std::string_view cp1250);

// Characters that Windows-1250 cannot hold become '?'. Malformed UTF-8 also gives '?'.
std::string Cp1250FromUtf8(std::string_view utf8);

// The same mapping for the host's wide-character interfaces (UTF-16 on Windows),
// so file names, the program path and locale texts convert exactly as the screen's.
std::wstring WideFromCp1250(std::string_view cp1250);
// A surrogate pair counts as one character and, like any other that Windows-1250
// cannot hold, becomes '?'.
std::string Cp1250FromWide(std::wstring_view wide);

// Whether the host's text comes through the conversions above unchanged: false
// when some of its characters have no byte in Windows-1250 (they would become '?'),
// or when it is malformed. A host name that fails this names no file the program
// can reach.
bool Cp1250Holds(std::string_view utf8);
bool Cp1250Holds(std::wstring_view wide);

// Upper case by the letters of Windows-1250 (š -> Š, ř -> Ř, í -> Í, a-z -> A-Z).
std::string UpperCp1250(std::string_view cp1250);

// Upper case of a-z only, as field names are compared.
std::string UpperAscii(std::string_view text);
// The two texts are equal once a-z are upper-cased in both.
bool EqualUpperAscii(std::string_view a, std::string_view b);

} // namespace platform
