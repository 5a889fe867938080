#pragma once
// The converters' own Czech texts, in Windows-1250.
#include <string>

namespace convert {

struct ConvertTexts {
    std::string initFailed;  // message box when the target table cannot be bound
};
const ConvertTexts& Texts();

} // namespace convert
