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
    // The file changed while a run read it: the step, what was found.
    std::string stepCheckUnchanged;
    std::string changedMeanwhile;
    std::string sizeWas;  // + bytes + sizeNow + bytes + sizeEnd
    std::string sizeNow;
    std::string sizeEnd;
    std::string timeChanged;
};

const TableTexts& Texts();

}  // namespace legacy
