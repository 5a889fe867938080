#pragma once
// The field names of an index key expression, in its order: its comma-separated
// items, trimmed, an alias prefix ("X:", which names the table) taken off. Only
// the first MaxKeyExprLength characters of the expression count.
#include <string>
#include <vector>

namespace dbf {

std::vector<std::string> KeyItems(const std::string& keyExpr);

} // namespace dbf
