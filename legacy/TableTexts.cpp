#include "legacy/TableTexts.h"

#include "platform/Encoding.h"

namespace legacy {

const TableTexts& Texts() {
    static const TableTexts texts{
        platform::Cp1250FromUtf8("otvírání"),
        platform::Cp1250FromUtf8("zavírání"),
        platform::Cp1250FromUtf8("měření"),
        platform::Cp1250FromUtf8("čtení"),
    };
    return texts;
}

}  // namespace legacy
