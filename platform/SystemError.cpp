/*
 * Turns the calling thread's current error code into text, with one body for Windows and one for
 * other systems, both ending in a conversion to Windows-1250. The code is read before anything
 * else, since any later call could overwrite it.
 */
#include "platform/SystemError.h"

#include "platform/Encoding.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace platform {

#ifdef _WIN32

std::string LastSystemErrorText() {
    const DWORD code = GetLastError();
    if (code == 0) return {};
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = n ? std::wstring(text, n) : std::wstring();
    // FormatMessageW allocated this buffer, so it goes back through LocalFree once message holds
    // its own copy.
    if (text) LocalFree(text);
    // System messages usually end in a full stop and CR LF: "Access is denied.\r\n" becomes
    // "Access is denied".
    while (!message.empty() && (message.back() == L'\r' || message.back() == L'\n' || message.back() == L'.'))
        message.pop_back();
    return Cp1250FromWide(message);
}

#else

std::string LastSystemErrorText() {
    const int code = errno;
    if (code == 0) return {};
    char buffer[256] = {};
    // The GNU form may give its own string instead of filling the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return Cp1250FromUtf8(text ? text : buffer);
}

#endif

} // namespace platform
