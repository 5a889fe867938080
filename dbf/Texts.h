#pragma once
// The Czech texts of the table module, in Windows-1250.
#include <string>

namespace dbf {

struct TableTexts {
    // Operation words of the error report.
    std::string opening;
    std::string closing;
    std::string readingHeader;
    std::string reading;
    std::string writing;
    std::string appending;
    std::string readingMemo;
    // FieldErrorText: invalidField, " (", name or unknownName, " on ", file, ")".
    std::string invalidField;
    std::string unknownName;
    std::string recordOutOfRange;
    // The table's refusals of work it cannot do (Refusal.h).
    std::string readOnlyData;
    std::string exclusiveNeeded;
    // An index whose key names no field to sort by.
    std::string indexKeyEmpty;
    // Steps named in a failure's reason, before the file's name ("step NAME: why").
    std::string stepReadHeader;
    std::string stepOpenForWriting;
    std::string stepAppend;
    std::string stepWrite;
    std::string stepWriteHeader;
    std::string stepCut;
    std::string stepZap;
    std::string stepMemo;
    std::string stepIndexWrite;
    std::string stepIndexRebuild;
    std::string stepIndexRead;
    std::string stepGoTo;
    // Why, where the system said nothing: a file that would grow past the largest
    // offset its format allows (+ the offset + formatLimitEnd), a file that ends early.
    std::string formatLimit;
    std::string formatLimitEnd;
    std::string fileEndsEarly;
    std::string noMemoFile;
    std::string memoPlaceTooLong;
    std::string headerUnusable;
    std::string alreadyOpen;
    std::string noCurrentRecord;
    std::string noFileName;
    std::string pathTooLong;     // + length + pathTooLongEnd + limit + ")"
    std::string pathTooLongEnd;
    std::string noIndex;
    std::string stopped;
};

const TableTexts& Texts();

}  // namespace dbf
