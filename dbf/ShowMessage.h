#pragma once
// The table object's plain messages to the user.
#include <string>

#include "platform/Ui.h"

namespace dbf {

inline void ShowMessage(const std::string& text) {
    if (platform::Ui().messageBox) platform::Ui().messageBox(text);
}

}  // namespace dbf
