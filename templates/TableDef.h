#pragma once
// One template table as the definition file gives it.
#include <cstdint>
#include <string>
#include <vector>

namespace templates {

struct FieldDef {
    std::string name;
    char type = 'C';      // C N D L M
    int length = 0;
    int decimals = 0;
    int line = 0;         // line of the definition file, for messages
};

struct TableDef {
    std::string name;     // also the file name, without extension
    std::uint8_t version = 0x03;
    std::vector<FieldDef> fields;
    int line = 0;

    // The deletion mark and every field.
    int RecordLength() const {
        int sum = 1;
        for (const auto& f : fields) sum += f.length;
        return sum;
    }
    bool HasMemoFields() const {
        for (const auto& f : fields)
            if (f.type == 'M') return true;
        return false;
    }
    bool HasMemoFile() const { return (version & 0xF0) == 0x80; }
};

} // namespace templates
