#include "convert/ConvertTexts.h"

#include "platform/Encoding.h"

namespace convert {

const ConvertTexts& Texts() {
    static const ConvertTexts texts{
        platform::Cp1250FromUtf8("Chyba inicializace TB"),
    };
    return texts;
}

} // namespace convert
