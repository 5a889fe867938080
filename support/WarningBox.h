#pragma once
#include <string>

namespace support {

// Modal box with the text and the caption "Varování".
void WarningBox(const std::string& text);

} // namespace support
