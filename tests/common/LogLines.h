#pragma once
#include <string>
#include <vector>

// A log's lines, split at CR LF; fails the test on a line end of another kind.
std::vector<std::string> SplitLogLines(const std::string& log);

// The items of a line parted by TAB.
std::vector<std::string> SplitTabs(const std::string& line);

// A whole run's frame: the header line with the date and time in the Czech profile,
// the two rules, and "Import ukončen" with the time as the last line.
void ExpectRunFrame(const std::vector<std::string>& lines);

// Whether the line is one of those that name the run's transfer protocol (and its
// copy), before the footer rule.
bool IsProtocolLine(const std::string& line);
// The lines without those.
std::vector<std::string> WithoutProtocolLines(std::vector<std::string> lines);
