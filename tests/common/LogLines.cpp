#include "LogLines.h"

#include <gtest/gtest.h>

std::vector<std::string> SplitLogLines(const std::string& log) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = log.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "log does not end in CR LF";
            lines.push_back(log.substr(start));
            break;
        }
        const std::string line = log.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line end in: " << line;
        lines.push_back(line);
        start = end + 2;
    }
    return lines;
}
