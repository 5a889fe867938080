/*
 * Hands the text to the installed warningBox callback together with a shared caption.
 */
#include "support/WarningBox.h"

#include "platform/Ui.h"
#include "support/Texts.h"

namespace support {

void WarningBox(const std::string& text) {
    platform::Ui().warningBox(text, texts::WarningCaption());
}

} // namespace support
