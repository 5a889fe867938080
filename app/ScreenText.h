#pragma once
// The core's Windows-1250 texts meet the screen's QString here only.
#include <QString>
#include <string>

#include "platform/Encoding.h"

inline QString ScreenText(const std::string& cp1250) {
    return QString::fromStdString(platform::Utf8FromCp1250(cp1250));
}

inline std::string CoreText(const QString& text) {
    return platform::Cp1250FromUtf8(text.toStdString());
}
