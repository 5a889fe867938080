#pragma once
// Raised for work the table cannot do: a write to read-only data, an emptying
// without exclusive access.
#include <utility>

#include "platform/Exception.h"
#include "platform/Result.h"

class EXBaseException : public platform::Exception {
public:
    using platform::Exception::Exception;
    // With the failure behind the refusal: the opening for writing that left the
    // data read-only, the opening that exclusive access needed.
    EXBaseException(const std::string& message, platform::Result cause)
        : platform::Exception(message), cause_(std::move(cause)) {}

    // Success when none is known.
    const platform::Result& Cause() const { return cause_; }

private:
    platform::Result cause_;
};
