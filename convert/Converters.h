#pragma once
// The five converters, one file each: every one maps one old record layout onto one
// new table through the common steps.
#include <string>
#include <vector>

#include "convert/Job.h"
#include "convert/Reporter.h"

namespace convert {

TableResult ImportAdr(const Job& job, Reporter& reporter);                // NADRESY.DTA into ADRESY
TableResult ImportUsr(const Job& job, Reporter& reporter);                // USERS.DTA into UZIVATEL
TableResult ImportHdr(const Job& job, Reporter& reporter, bool archive);  // HEADERS into EVIDENCE(_ARC)
TableResult ImportHst(const Job& job, Reporter& reporter, bool archive);  // HISTORY into POHYBY(_ARC)
TableResult ImportUhr(const Job& job, Reporter& reporter);                // FUHRADY.DTA into UHRADY

// Index of the method whose name holds the first five letters of the text,
// upper-cased; 1 ("převodem") when none does.
int PayMethodIndex(const std::vector<std::string>& methods, const std::string& text);

} // namespace convert
