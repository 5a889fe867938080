/*
 * Asks for the system's last error text when called, so call it straight after the failure.
 */
#include "convert/FailureReason.h"

#include "convert/ConvertTexts.h"
#include "platform/SystemError.h"

namespace convert {

std::string FailureReason() {
    std::string reason = platform::LastSystemErrorText();
    return reason.empty() ? Texts().writeFailed : reason;
}

} // namespace convert
