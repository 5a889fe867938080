// The old documents name their payment method in words; the new table keeps the
// index of the window's list of methods.
#include "app/MainKonv.h"
#include "platform/Encoding.h"

namespace {

constexpr std::size_t KeyLength = 5;
constexpr int DefaultMethod = 1;  // "převodem"

} // namespace

int TMainKonvDlg::PayMethodIndex(const std::string& text) const {
    // Five letters are enough to tell the methods apart and survive the endings
    // of Czech words ("hotově", "dobírkou", "šek").
    const std::string key = platform::UpperCp1250(text.substr(0, KeyLength));
    if (key.empty()) return DefaultMethod;
    for (int index = 0; index < edZpUhrCount(); ++index) {
        if (platform::UpperCp1250(edZpUhrItem(index)).find(key) != std::string::npos) return index;
    }
    return DefaultMethod;
}
