#pragma once
// The five converters, one file each: every one maps one old record layout onto one
// new table through the common steps. A run and a trial take the conversion each
// states; the Import functions convert one table on their own, outside a run.
#include <string>
#include <vector>

#include "convert/ConversionStep.h"
#include "convert/Job.h"
#include "convert/Reporter.h"

namespace convert {

Conversion AdrConversion();                               // NADRESY.DTA into ADRESY
Conversion UsrConversion();                               // USERS.DTA into UZIVATEL
Conversion HdrConversion(const Job& job, bool archive);   // HEADERS into EVIDENCE(_ARC)
Conversion HstConversion(bool archive);                   // HISTORY into POHYBY(_ARC)
Conversion UhrConversion();                               // FUHRADY.DTA into UHRADY

TableResult ImportAdr(const Job& job, Reporter& reporter);                // NADRESY.DTA into ADRESY
TableResult ImportUsr(const Job& job, Reporter& reporter);                // USERS.DTA into UZIVATEL
TableResult ImportHdr(const Job& job, Reporter& reporter, bool archive);  // HEADERS into EVIDENCE(_ARC)
TableResult ImportHst(const Job& job, Reporter& reporter, bool archive);  // HISTORY into POHYBY(_ARC)
TableResult ImportUhr(const Job& job, Reporter& reporter);                // FUHRADY.DTA into UHRADY

// Index of the method whose name holds the first five letters of the text,
// upper-cased; 1 ("převodem") when none does.
int PayMethodIndex(const std::vector<std::string>& methods, const std::string& text);

} // namespace convert
