// Whether the index file that Init found can be kept up: checked before a table
// is changed, so that a damaged index leaves the table as it was and is named.
#include <string>

#include "dbf/IndexFileHeader.h"
#include "dbf/KeyItems.h"
#include "dbf/Texts.h"
#include "dbf/dbTable.h"
#include "support/Trim.h"

std::string dbTable::IndexDamage() const {
    const auto& texts = dbf::Texts();
    if (IndexUnreadable) return texts.indexUnreadable;
    if (!HasIndex) return {};
    if (IndexData.empty()) return texts.indexEmpty;
    if (IndexData.size() < static_cast<std::size_t>(IndexHeaderLength)) return texts.indexCutHeader;
    const std::string expr = KeyExpr.substr(0, MaxKeyExprLength);
    if (support::Trim(expr).empty()) return texts.indexKeyEmpty;
    for (const std::string& item : dbf::KeyItems(expr))
        if (FieldNo(item) <= 0) return texts.indexKeyNames + expr + texts.indexKeyLacks + item + texts.indexKeyLacksEnd;
    return {};
}
