/*
 * Joins the current time, two fixed phrases and the caller's two texts into one line, without a
 * line end.
 */
#include "support/TableErrorLine.h"

#include "platform/Clock.h"
#include "platform/Locale.h"
#include "support/Texts.h"

namespace support {

std::string TableErrorLine(const std::string& operation, const std::string& fileName) {
    return platform::FormatDateTime("dd.mm.yyyy hh:mm:ss - ", platform::Now()) + texts::ErrorOccurred() + operation +
           texts::OfTable() + fileName;
}

} // namespace support
