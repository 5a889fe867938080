#pragma once
#include <string>
#include <vector>

// A log's lines, split at CR LF; fails the test on a line end of another kind.
std::vector<std::string> SplitLogLines(const std::string& log);
