#pragma once
// What an operation that can fail gives back: success, or the failure with its
// reason. The reason holds the system's own words for the call that failed, taken
// when that call returned, the file it concerned, and the step that was under way
// ("obnova indexu EVIDENCE.idx: ..."). Texts are Windows-1250.
#include <string>
#include <utility>

namespace platform {

class [[nodiscard]] Result {
public:
    // Success.
    Result() = default;

    // A failure the system reported just now: its words are taken at once, before
    // any other call can change them.
    static Result SystemFailure(const std::string& file);
    // A failure found by the program itself (a format's limit, a damaged header);
    // `what` says what is wrong.
    static Result Failure(const std::string& file, std::string what);

    explicit operator bool() const { return ok_; }
    bool Failed() const { return !ok_; }

    // Names the step under way, unless an inner step already named one; the file
    // is set the same way. Returns the result for passing it on.
    // Inline for success, which every call of a record loop gives.
    Result& During(const std::string& step) & {
        if (!ok_) Name(step, nullptr);
        return *this;
    }
    Result& During(const std::string& step, const std::string& file) & {
        if (!ok_) Name(step, &file);
        return *this;
    }
    Result&& During(const std::string& step) && { return std::move(During(step)); }
    Result&& During(const std::string& step, const std::string& file) && { return std::move(During(step, file)); }

    // A failure of a file made under a temporary name names the file it is to
    // become, the one the user knows; a failure of another file stays as it is.
    Result& ShownAs(const std::string& temporary, const std::string& file) & {
        if (!ok_ && file_ == temporary) file_ = file;
        return *this;
    }
    Result&& ShownAs(const std::string& temporary, const std::string& file) && {
        return std::move(ShownAs(temporary, file));
    }

    const std::string& Step() const { return step_; }
    const std::string& File() const { return file_; }
    const std::string& What() const { return what_; }

    // The reason in words: "step NAME: what", NAME the file's name without its
    // folder; the parts not known are left out. Empty on success.
    std::string Reason() const;

private:
    void Name(const std::string& step, const std::string* file);

    bool ok_ = true;
    std::string step_;
    std::string file_;
    std::string what_;
};

// The first failure of the two, or success when both succeeded: for a clean-up
// whose own failure must not hide the one that caused it.
inline Result FirstFailure(Result first, Result second) {
    return first.Failed() ? std::move(first) : std::move(second);
}

} // namespace platform
