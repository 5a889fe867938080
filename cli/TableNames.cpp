#include "cli/TableNames.h"

#include <algorithm>
#include <array>

#include "platform/Encoding.h"

namespace cli {
namespace {

constexpr const char* AllTables = "all";

// Every name a table answers to, in the order suggestions are listed; names that
// differ only in letter case stand once.
std::vector<std::string> KnownNames() {
    std::vector<std::string> names;
    const auto add = [&names](const std::string& name) {
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& n) { return platform::EqualUpperAscii(n, name); });
        if (!known) names.push_back(name);
    };
    for (const auto& step : convert::RunOrder()) add(step.shortName);
    for (const auto& step : convert::RunOrder()) add(step.table);
    add(AllTables);
    return names;
}

// How many letters must be put in, left out or changed to turn one name into the
// other, letter case aside.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    const std::string x = platform::UpperAscii(a);
    const std::string y = platform::UpperAscii(b);
    std::vector<std::size_t> row(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[y.size()];
}

} // namespace

std::optional<std::set<convert::TableId>> TablesNamed(const std::string& name) {
    std::set<convert::TableId> tables;
    for (const auto& step : convert::RunOrder())
        if (platform::EqualUpperAscii(name, AllTables) || platform::EqualUpperAscii(name, step.shortName) ||
            platform::EqualUpperAscii(name, step.table))
            tables.insert(step.id);
    if (tables.empty()) return std::nullopt;
    return tables;
}

std::vector<std::string> NearestTableNames(const std::string& name) {
    // A third of the name may be mistyped, two letters at the least.
    const std::size_t allowed = std::max<std::size_t>(2, name.size() / 3);
    std::vector<std::string> nearest;
    std::size_t best = allowed;
    for (const std::string& known : KnownNames()) {
        const std::size_t distance = EditDistance(name, known);
        if (distance > best) continue;
        if (distance < best) nearest.clear();
        best = distance;
        nearest.push_back(known);
    }
    return nearest;
}

} // namespace cli
