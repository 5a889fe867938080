/*
 * Cuts a log into lines and items and checks its frame, reporting faults as failures of the
 * running test. SplitLogLines comes first; the frame check and the protocol filter take the lines
 * it gives. Czech texts are compared as Windows-1250 bytes, so the lines must not be turned into
 * UTF-8 before.
 */
#include "LogLines.h"

#include <gtest/gtest.h>
#include <regex>

// An empty log gives no lines, and the final CR LF adds no empty one: "a\r\nb\r\n" gives a and b.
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

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        items.push_back(line.substr(start, tab - start));
    // The rest after the last TAB goes in even when empty, so item 0 exists for an empty line too.
    items.push_back(line.substr(start));
    return items;
}

void ExpectRunFrame(const std::vector<std::string>& lines) {
    ASSERT_GE(lines.size(), 4u);
    // Checked byte for byte against the Windows-1250 code page.
    static const std::regex header("Import datab\xE1ze \\d{1,2}\\.\\d{1,2}\\.\\d{4} \\d{1,2}:\\d{2}:\\d{2}");
    // The literal is cut after \xE8 because the e that follows is a hex digit and would be read
    // into the escape.
    static const std::regex footer("Import ukon\xE8" "en \\d{1,2}:\\d{2}:\\d{2}");
    EXPECT_TRUE(std::regex_match(lines.front(), header)) << lines.front();
    EXPECT_EQ(lines[1], "================");
    EXPECT_EQ(lines[lines.size() - 2], "==================");
    EXPECT_TRUE(std::regex_match(lines.back(), footer)) << lines.back();
}

bool IsProtocolLine(const std::string& line) {
    // "Předávací protokol: " and "Kopie předávacího protokolu: " in Windows-1250.
    return line.rfind("P\xF8" "ed\xE1vac\xED protokol: ", 0) == 0 ||
           line.rfind("Kopie p\xF8" "ed\xE1vac\xEDho protokolu: ", 0) == 0;
}

std::vector<std::string> WithoutProtocolLines(std::vector<std::string> lines) {
    std::erase_if(lines, IsProtocolLine);
    return lines;
}
