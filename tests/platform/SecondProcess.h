#pragma once
// platform_tests starts itself as a second process to show what another program
// sees: "platform_tests --hold-exclusively PATH", "--hold-shared PATH" (both until
// their input ends), "--try-read PATH" and "--try-write PATH" (answer "opened" or
// "refused" at once) and "--create-files PATH...".
#include <string>
#include <vector>

namespace testutil {

// The arguments that start this test program in a role (paths in Windows form),
// as UTF-8 texts for ChildProcess.
std::vector<std::string> SecondProcessArguments(const std::string& role, const std::vector<std::string>& winPaths);

// Runs the role that the arguments (Windows-1250) name and gives the exit code;
// -1 when they name none.
int RunSecondProcessRole(const std::vector<std::string>& args);

} // namespace testutil
