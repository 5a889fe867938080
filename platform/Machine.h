#pragma once
// The computer the program runs on and the user it runs as, as the system names
// them (GetComputerNameW and GetUserNameW on Windows, gethostname and the user
// database on POSIX), in Windows-1250; empty when the system does not say. And
// how many processors it may use.
#include <string>

namespace platform {

std::string ComputerName();
std::string UserName();

// The processors this process may run on, as nproc counts them (its affinity, not
// every processor the machine has); at least 1.
int UsableProcessors();

} // namespace platform
