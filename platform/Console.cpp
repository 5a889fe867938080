/*
 * Turns what the host hands a console program into Windows-1250 text and absolute Windows paths,
 * and such text back into UTF-8 for display. The argument, path and terminal functions exist
 * twice, once for _WIN32 and once for POSIX, and the preprocessor picks one set.
 * WindowsPathFromArgument expects text already in Windows-1250, as ConsoleArguments gives it.
 */
#include "platform/Console.h"

#include <filesystem>

#include "platform/Encoding.h"
#include "platform/Path.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace platform {

#ifdef _WIN32

std::vector<std::string> ConsoleArguments(int, char**, std::vector<bool>* held) {
    std::vector<std::string> args;
    if (held) held->clear();
    int count = 0;
    // The array is a single block that LocalFree releases below. If the split fails, the caller
    // gets an empty list, the same as for a run without arguments.
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return args;
    for (int i = 1; i < count; ++i) {
        args.push_back(Cp1250FromWide(wide[i]));
        if (held) held->push_back(Cp1250Holds(std::wstring_view(wide[i])));
    }
    LocalFree(wide);
    return args;
}

std::string WindowsPathFromArgument(const std::string& cp1250) {
    if (cp1250.empty()) return cp1250;
    const std::wstring wide = WideFromCp1250(cp1250);
    // Without a buffer the call returns the length with the closing null, and the second call
    // returns it without. For C:\a that is 5 and then 4, so the resize cuts off the null.
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return cp1250;
    std::wstring full(n, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    full.resize(written);
    return Cp1250FromWide(full);
}

void PrepareConsole() { SetConsoleOutputCP(CP_UTF8); }

bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

#else

namespace {

// "X:" at the start or a backslash anywhere: the user wrote a Windows path.
bool IsWindowsForm(const std::string& path) {
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || path.find('\\') != std::string::npos;
}

} // namespace

std::vector<std::string> ConsoleArguments(int argc, char** argv, std::vector<bool>* held) {
    std::vector<std::string> args;
    if (held) held->clear();
    for (int i = 1; i < argc; ++i) {
        args.push_back(Cp1250FromUtf8(argv[i]));
        if (held) held->push_back(Cp1250Holds(std::string_view(argv[i])));
    }
    return args;
}

std::string WindowsPathFromArgument(const std::string& cp1250) {
    if (cp1250.empty() || IsWindowsForm(cp1250)) return cp1250;
    std::error_code error;
    // Relative paths are taken from the current directory, and "." and ".." are then resolved by
    // text alone: data/../x in /srv becomes /srv/x. The file need not exist.
    const std::filesystem::path absolute = std::filesystem::absolute(Utf8FromCp1250(cp1250), error);
    if (error) return cp1250;
    return WindowsPathFromHost(absolute.lexically_normal().string());
}

void PrepareConsole() {}

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

#endif

std::string ConsoleText(const std::string& cp1250) { return Utf8FromCp1250(cp1250); }

} // namespace platform
