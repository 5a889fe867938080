#include "legacy/TableTexts.h"

#include "platform/Encoding.h"

namespace legacy {

const TableTexts& Texts() {
    static const TableTexts texts{
        .opening = platform::Cp1250FromUtf8("otvírání"),
        .closing = platform::Cp1250FromUtf8("zavírání"),
        .measuring = platform::Cp1250FromUtf8("měření"),
        .reading = platform::Cp1250FromUtf8("čtení"),
    };
    return texts;
}

}  // namespace legacy
