/*
 * Turns the text of a definition file into a list of tables, line by line. A line whose first
 * token is TABLE opens a table, and any other line with content adds a field to the table opened
 * last, so the order of the lines carries meaning. The first malformed line ends the reading with
 * a DefinitionError. The finished list passes through CheckTableDefs before the caller gets it.
 */
#include "templates/ReadTableDefs.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "templates/CheckTableDefs.h"
#include "templates/DefinitionError.h"

namespace templates {
namespace {

std::vector<std::string> Tokens(const std::string& line) {
    // A '#' cuts the line even inside a word: "NAME#1 C 5" leaves only "NAME". Without one, find
    // gives npos and substr keeps the whole line.
    std::istringstream words(line.substr(0, line.find('#')));
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(w);
    return tokens;
}

// A whole token as a number in 0..max; "0x" marks hexadecimal.
bool ParseNumber(const std::string& token, int max, int& value) {
    int base = 10;
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        base = 16;
        first += 2;
    }
    // from_chars stops at the first character that is no digit, so end == last is what refuses
    // "12x". It accepts a minus sign, hence the test for value >= 0, and a number too big for int
    // comes back as an error in ec. "0x1F" is read from "1F" in base 16 and gives 31.
    auto [end, ec] = std::from_chars(first, last, value, base);
    return ec == std::errc() && end == last && value >= 0 && value <= max;
}

class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    void Line(const std::string& text, int line) {
        auto tokens = Tokens(text);
        if (tokens.empty()) return;
        if (tokens[0] == "TABLE")
            Table(tokens, line);
        else
            Field(tokens, line);
    }

    // Moves the list out, so call it once, after the last line.
    std::vector<TableDef> Tables() { return std::move(tables_); }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const { throw DefinitionError(source_, line, what); }

    void Table(const std::vector<std::string>& t, int line) {
        TableDef table;
        table.line = line;
        if (t.size() == 4 && t[2] == "LIKE") {
            // Only tables already read are searched, so a table cannot copy itself or one defined
            // further down.
            auto model = std::find_if(tables_.begin(), tables_.end(), [&](const TableDef& d) { return d.name == t[3]; });
            if (model == tables_.end()) Fail(line, "table '" + t[3] + "' is not defined above");
            table = *model;
            // The assignment above also replaced the line with the model's, so it is set again;
            // the copied fields keep the line numbers of the model's fields.
            table.line = line;
            likeTable_ = true;
        } else if (t.size() == 3) {
            int version = 0;
            if (!ParseNumber(t[2], 255, version)) Fail(line, "version byte '" + t[2] + "' is not a number from 0 to 0xFF");
            table.version = static_cast<std::uint8_t>(version);
            likeTable_ = false;
        } else {
            Fail(line, "expected 'TABLE <name> <version>' or 'TABLE <name> LIKE <table>'");
        }
        table.name = t[1];
        tables_.push_back(std::move(table));
    }

    void Field(const std::vector<std::string>& t, int line) {
        if (tables_.empty()) Fail(line, "field '" + t[0] + "' comes before any TABLE line");
        if (likeTable_) Fail(line, "table '" + tables_.back().name + "' copies another table and takes no fields of its own");
        if (t.size() < 3 || t.size() > 4) Fail(line, "expected '<field> <type> <length> [<decimals>]'");
        FieldDef field;
        field.name = t[0];
        field.line = line;
        if (t[1].size() != 1) Fail(line, "field '" + t[0] + "': type '" + t[1] + "' is not one letter");
        field.type = t[1][0];
        if (!ParseNumber(t[2], 255, field.length)) Fail(line, "field '" + t[0] + "': length '" + t[2] + "' is not a number from 0 to 255");
        // With three tokens the decimals stay at the 0 that FieldDef starts with.
        if (t.size() == 4 && !ParseNumber(t[3], 255, field.decimals))
            Fail(line, "field '" + t[0] + "': decimals '" + t[3] + "' is not a number from 0 to 255");
        tables_.back().fields.push_back(std::move(field));
    }

    const std::string& source_;
    std::vector<TableDef> tables_;
    // Set by each TABLE line and kept until the next one, so that field lines under a copied table
    // are refused.
    bool likeTable_ = false;
};

} // namespace

std::vector<TableDef> ReadTableDefs(std::istream& in, const std::string& source) {
    Reader reader(source);
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        reader.Line(text, ++line);
    }
    // The loop ends the same way at the end of the file and on a read error; without this test a
    // file cut short by an error would pass for a complete one.
    if (in.bad()) throw DefinitionError(source, line, "cannot be read");
    auto tables = reader.Tables();
    CheckTableDefs(tables, source);
    return tables;
}

} // namespace templates
