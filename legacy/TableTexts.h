#pragma once
// The Czech texts of the old-file reader, in Windows-1250.
#include <string>

namespace legacy {

struct TableTexts {
    // Operation words of the error report.
    std::string opening;
    std::string closing;
    std::string measuring;
    std::string reading;
    // Steps named in a failure's reason, before the file's name; and why.
    std::string stepReadIndexList;
    std::string alreadyOpen;
    std::string noSuchRecord;
};

const TableTexts& Texts();

}  // namespace legacy
