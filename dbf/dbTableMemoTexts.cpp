// The lookup of waiting memo texts, shared by field reading and memo upkeep.
#include "dbf/dbTable.h"

const std::string* dbTable::WaitingMemoText(int fieldNo) const {
    for (std::size_t k = 0; k < MemoTexts.size() && k < MemoFieldNos.size(); ++k)
        if (MemoFieldNos[k] == fieldNo) return &MemoTexts[k];
    return nullptr;
}
