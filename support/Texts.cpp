/*
 * Supplies the fixed Czech texts, written here in UTF-8 and handed out in Windows-1250. Each
 * function converts its text once, at its first call, and returns a reference to a static string
 * that later calls share.
 */
#include "support/Texts.h"

#include "platform/Encoding.h"

namespace support::texts {

const std::string& StepOpen() {
    static const std::string text = platform::Cp1250FromUtf8("otevření souboru");
    return text;
}

const std::string& StepClose() {
    static const std::string text = platform::Cp1250FromUtf8("zavření souboru");
    return text;
}

const std::string& StepReadRecord() {
    static const std::string text = platform::Cp1250FromUtf8("čtení záznamu z");
    return text;
}

const std::string& StepFlush() {
    static const std::string text = platform::Cp1250FromUtf8("uložení na disk");
    return text;
}

const std::string& CopyStopped() {
    static const std::string text = platform::Cp1250FromUtf8("kopírování přerušil uživatel");
    return text;
}

const std::string& ErrorOccurred() {
    static const std::string text = platform::Cp1250FromUtf8("- Vyskytla se chyba při ");
    return text;
}

// The spaces at both ends separate it from the operation word before and the path after, which are
// joined on directly.
const std::string& OfTable() {
    static const std::string text = platform::Cp1250FromUtf8(" tabulky: ");
    return text;
}

} // namespace support::texts
