#pragma once
// The support routines' own texts, in Windows-1250.
#include <string>

namespace support::texts {

// Steps that a failure's reason names before the file's name, shared by the
// table object and the old-file reader.
const std::string& StepOpen();
const std::string& StepClose();
const std::string& StepReadRecord();
// Making what was written survive a power cut.
const std::string& StepFlush();
// A copy ended between two of its blocks because the user stopped the run.
const std::string& CopyStopped();
// The two parts of a file module's error line around the operation word.
const std::string& ErrorOccurred();
const std::string& OfTable();

} // namespace support::texts
