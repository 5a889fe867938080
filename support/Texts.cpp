#include "support/Texts.h"

#include "platform/Encoding.h"

namespace support::texts {

const std::string& WarningCaption() {
    static const std::string text = platform::Cp1250FromUtf8("Varování");
    return text;
}

const std::string& FloatOverflowMessage() {
    static const std::string text = platform::Cp1250FromUtf8("Přetečení v pohyblivé řádové čárce");
    return text;
}

} // namespace support::texts
