#pragma once
// Raised for work the table cannot do: a write to read-only data, an emptying
// without exclusive access.
#include "platform/Exception.h"

class EXBaseException : public platform::Exception {
public:
    using platform::Exception::Exception;
};
