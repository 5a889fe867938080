#pragma once
// The computer the program runs on and the user it runs as, as the system names
// them (GetComputerNameW and GetUserNameW on Windows, gethostname and the user
// database on POSIX), in Windows-1250; empty when the system does not say.
#include <string>

namespace platform {

std::string ComputerName();
std::string UserName();

} // namespace platform
