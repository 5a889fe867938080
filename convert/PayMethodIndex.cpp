// The old documents name their payment method in words; the new table keeps the
// index of the list of methods.
#include "convert/Converters.h"
#include "convert/Job.h"
#include "platform/Encoding.h"

namespace convert {
namespace {

constexpr std::size_t KeyLength = 5;
constexpr int DefaultMethod = 1;  // "převodem"

} // namespace

std::vector<std::string> DefaultPayMethods() {
    std::vector<std::string> methods;
    for (const char* name : {"v hotovosti", "převodem", "dobírka", "kartou", "šekem"})
        methods.push_back(platform::Cp1250FromUtf8(name));
    return methods;
}

int PayMethodIndex(const std::vector<std::string>& methods, const std::string& text) {
    // Five letters are enough to tell the methods apart and survive the endings
    // of Czech words ("hotově", "dobírkou", "šek").
    const std::string key = platform::UpperCp1250(text.substr(0, KeyLength));
    if (key.empty()) return DefaultMethod;
    for (std::size_t index = 0; index < methods.size(); ++index) {
        if (platform::UpperCp1250(methods[index]).find(key) != std::string::npos) return static_cast<int>(index);
    }
    return DefaultMethod;
}

} // namespace convert
