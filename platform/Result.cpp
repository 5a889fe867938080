/*
 * Builds failures and joins their known parts into one readable line.
 */
#include "platform/Result.h"

#include "platform/SystemError.h"

namespace platform {

Result Result::SystemFailure(const std::string& file) {
    return Failure(file, LastSystemErrorText());
}

Result Result::Failure(const std::string& file, std::string what) {
    Result result;
    result.ok_ = false;
    result.file_ = file;
    result.what_ = std::move(what);
    return result;
}

// The first name given stays, so the innermost step wins as a result passes outwards. Step and
// file are filled independently.
void Result::Name(const std::string& step, const std::string* file) {
    if (step_.empty()) step_ = step;
    if (file_.empty() && file) file_ = *file;
}

std::string Result::Reason() const {
    if (ok_) return {};
    // "C:\DATA\A.DBF" shortens to "A.DBF"; a path ending in a separator leaves no name.
    const std::size_t slash = file_.find_last_of("\\/:");
    const std::string name = slash == std::string::npos ? file_ : file_.substr(slash + 1);
    std::string text = step_;
    if (!name.empty()) text += (text.empty() ? "" : " ") + name;
    if (!what_.empty()) text += (text.empty() ? "" : ": ") + what_;
    return text;
}

} // namespace platform
