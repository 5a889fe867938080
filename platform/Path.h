#pragma once
// Paths inside the core are Windows paths in Windows-1250: folders end in a
// backslash, a drive ("C:") or two backslashes make a path absolute. This maps them
// to the host. On POSIX: a drive "X:" stands for "/", "\\server\share\x" becomes
// "//server/share/x", every backslash a slash, and each name is matched without
// regard to letter case when the exact name does not exist.
#include <string>

namespace platform {

// Host path for a Windows-form path (UTF-8 on POSIX). Relative paths stay relative
// to the process's current folder.
std::string HostPath(const std::string& winPath);

// The reverse, for paths that come from the host: "/opt/k/x" -> "Z:\opt\k\x".
std::string WindowsPathFromHost(const std::string& hostPath);

// A path as the user knows it on this host, for a box that names it: the path
// itself on Windows; elsewhere the host's form in Windows-1250 ("Z:\tmp\x.log" ->
// "/tmp/x.log", each name in the letter case it has on the disk).
std::string ShownPath(const std::string& winPath);

// Full path of the running program file, in Windows form.
std::string ProgramFilePath();
// False when a name on that path has characters that Windows-1250 lacks: they
// stand as '?' in ProgramFilePath, which then names no folder that exists.
bool ProgramFilePathHeld();

// Tests fix the program file path (e.g. "C:\PROG\KONVERZE.EXE") and whether it
// came through whole; empty restores the real one.
void OverrideProgramFilePath(const std::string& winPath, bool held = true);

} // namespace platform
