/*
 * Checks table definitions and throws DefinitionError at the first broken rule, naming the source
 * and the line. Checker takes the tables in order, and for each goes through its name, its fields,
 * the total record length and the version byte. Table names are gathered over the whole list,
 * field names afresh for each table. A normal return means that every table passed.
 */
#include "templates/CheckTableDefs.h"

#include <set>

#include "dbf/FormatLimits.h"
#include "templates/DefinitionError.h"

namespace templates {
namespace {

// Compared by range, not with isupper, so the locale has no say and accented Windows-1250 letters
// are refused.
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsNameChar(char c) { return IsCapital(c) || (c >= '0' && c <= '9') || c == '_'; }

// Capitals, digits and '_', starting with a capital. Table names become file names,
// so nothing else gets through to a path.
bool IsName(const std::string& name, std::size_t maxLength) {
    // The empty test must come first, as name[0] is read only after it.
    if (name.empty() || name.size() > maxLength || !IsCapital(name[0])) return false;
    for (char c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

class Checker {
public:
    explicit Checker(const std::string& source) : source_(source) {}

    void Table(const TableDef& table) {
        if (!IsName(table.name, 64))
            Fail(table.line, "table name '" + table.name + "' must be 1 to 64 capitals, digits or '_', starting with a capital");
        // An exact comparison is enough: IsName has let only capitals through, so two names cannot
        // differ in case alone.
        if (!tableNames_.insert(table.name).second) Fail(table.line, "table '" + table.name + "' is defined twice");
        if (table.fields.empty()) Fail(table.line, "table '" + table.name + "' has no fields");
        if (table.fields.size() > static_cast<std::size_t>(MaxFields))
            Fail(table.line, "table '" + table.name + "' has more than " + std::to_string(MaxFields) + " fields");

        std::set<std::string> fieldNames;
        for (const auto& field : table.fields) {
            Field(field);
            if (!fieldNames.insert(field.name).second)
                Fail(field.line, "field '" + field.name + "' appears twice in table '" + table.name + "'");
        }
        // Summed only after Field has accepted each length, so the total is made of lengths within
        // their limits.
        if (table.RecordLength() > MaxRecordLength)
            Fail(table.line, "table '" + table.name + "': record length " + std::to_string(table.RecordLength()) +
                                 " is over " + std::to_string(MaxRecordLength) + " bytes");
        Version(table);
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const { throw DefinitionError(source_, line, what); }

    void Field(const FieldDef& f) {
        if (!IsName(f.name, MaxFieldNameLength))
            Fail(f.line, "field name '" + f.name + "' must be 1 to " + std::to_string(MaxFieldNameLength) +
                             " capitals, digits or '_', starting with a capital");
        // Throws with the field's name and type in front of the rule, so the cases below state
        // only the rule itself.
        auto want = [&](bool ok, const std::string& rule) {
            if (!ok) Fail(f.line, "field '" + f.name + "' of type " + std::string(1, f.type) + ": " + rule);
        };
        switch (f.type) {
        case 'C': want(f.length >= 1 && f.length <= 255, "length must be 1 to 255"); break;
        case 'N':
            // The width counts the point too: length 5 allows 3 decimals, as in "1.234", and
            // length 2 allows none.
            want(f.length >= 1 && f.length <= 20, "length must be 1 to 20");
            // Room for at least one digit and the point in front of the decimals.
            want(f.decimals == 0 || f.decimals <= f.length - 2, "decimals must be at most length - 2");
            break;
        case 'D': want(f.length == 8, "length must be 8"); break;
        case 'L': want(f.length == 1, "length must be 1"); break;
        case 'M': want(f.length == 10, "length must be 10"); break;
        default: Fail(f.line, "field '" + f.name + "': type '" + std::string(1, f.type) + "' is not one of C N D L M");
        }
        // An unknown type has already thrown in the default case, so this concerns C, D, L and M.
        if (f.type != 'N') want(f.decimals == 0, "only numeric fields have decimals");
    }

    // Memo texts are kept only for tables whose version byte carries the memo flag,
    // and a flagged table is opened read-only when its memo file is missing.
    void Version(const TableDef& table) {
        // Takes the memo state from the fields and holds the version byte to it in both
        // directions, once the byte is known to be one of the two accepted values.
        const bool memo = table.HasMemoFields();
        if (table.version != 0x03 && table.version != 0x83)
            Fail(table.line, "table '" + table.name + "': version byte must be 0x83 (with memo fields) or 0x03");
        if (memo && !table.HasMemoFile())
            Fail(table.line, "table '" + table.name + "' has memo fields, so its version byte must be 0x83");
        if (!memo && table.HasMemoFile())
            Fail(table.line, "table '" + table.name + "' has no memo fields, so its version byte must be 0x03");
    }

    // A reference, not a copy: the string must outlive the Checker, as it does within
    // CheckTableDefs.
    const std::string& source_;
    std::set<std::string> tableNames_;
};

} // namespace

void CheckTableDefs(const std::vector<TableDef>& tables, const std::string& source) {
    if (tables.empty()) throw DefinitionError(source, 1, "defines no table");
    // One Checker serves the whole list; a new one for each table would forget the earlier names
    // and miss duplicates.
    Checker checker(source);
    for (const auto& table : tables) checker.Table(table);
}

} // namespace templates
