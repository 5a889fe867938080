#pragma once
// What an operation that can fail gives back: success, or the failure with its
// reason. The reason holds the system's own words for the call that failed, taken
// when that call returned, the file it concerned, and the step that was under way
// ("obnova indexu EVIDENCE.idx: ..."). Texts are Windows-1250. An operation that
// gives a value gives an Expected: the value, or the failure.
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

// What an operation that gives a value and can fail gives back: the value, or the
// failure with its reason, as Result holds it. The value of a failure is its
// type's empty value; it is asked for only after a success.
template <typename T>
class [[nodiscard]] Expected {
public:
    // Success with the value.
    Expected(T value) : value_(std::move(value)) {}
    // The failure (a Result that failed).
    Expected(Result failure) : result_(std::move(failure)) {}

    explicit operator bool() const { return static_cast<bool>(result_); }
    bool Failed() const { return result_.Failed(); }

    const T& operator*() const& { return value_; }
    T& operator*() & { return value_; }
    T&& operator*() && { return std::move(value_); }
    const T* operator->() const { return &value_; }
    T* operator->() { return &value_; }
    // The value, or `fallback` for a failure.
    T ValueOr(T fallback) const& { return result_ ? value_ : std::move(fallback); }
    T ValueOr(T fallback) && { return result_ ? std::move(value_) : std::move(fallback); }

    // A success with this value.
    friend bool operator==(const Expected& expected, const T& value) { return expected && expected.value_ == value; }

    // Success or the failure, without the value: for passing a failure on.
    const Result& Status() const& { return result_; }
    Result Status() && { return std::move(result_); }

    // As Result's: names the step (and the file) of a failure.
    Expected& During(const std::string& step) & {
        result_.During(step);
        return *this;
    }
    Expected& During(const std::string& step, const std::string& file) & {
        result_.During(step, file);
        return *this;
    }
    Expected&& During(const std::string& step) && { return std::move(During(step)); }
    Expected&& During(const std::string& step, const std::string& file) && { return std::move(During(step, file)); }

private:
    Result result_;
    T value_{};
};

// The first failure of the two, or success when both succeeded: for a clean-up
// whose own failure must not hide the one that caused it.
inline Result FirstFailure(Result first, Result second) {
    return first.Failed() ? std::move(first) : std::move(second);
}

} // namespace platform
