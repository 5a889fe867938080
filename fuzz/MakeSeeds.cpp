// konverze_fuzz_seeds <templates folder> <old files folder> <seeds folder>
//
// Seeds for the fuzz targets, made from what the build's own tools wrote: the
// template tables (konverze_write_templates), the old data files and agenda index
// files (konverze_gendata). Besides the empty templates, each table is also filled
// with a few records by the table object, from the old files' values, and kept
// beside an index of a key in the forms an index file may hold; a few tables at the
// limits of the structure are made byte by byte. One folder per target under the
// seeds folder.
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "dbf/dbTable.h"
#include "fuzz/FuzzSupport.h"
#include "legacy/layouts/Fuhrady.h"
#include "legacy/layouts/Headers.h"
#include "legacy/layouts/History.h"
#include "legacy/layouts/Nadresy.h"
#include "legacy/layouts/Users.h"
#include "platform/Path.h"

namespace fs = std::filesystem;
using namespace legacy::layouts;

namespace {

constexpr int RecordsPerTable = 3;
constexpr std::size_t MaxTextSeeds = 150;
constexpr std::size_t MaxRecordsPerOldSeed = 4;

// Values of the old files, taken in turn to fill the tables.
struct Values {
    std::vector<std::string> texts;
    std::vector<long double> reals;
    std::vector<double> dates;
    std::size_t next = 0;

    void Add(const std::string& text) {
        if (!text.empty()) texts.push_back(text);
    }
    void Add(long double real) { reals.push_back(real); }
    void Add(double date) { dates.push_back(date); }
    template <typename Other>
    void Add(Other) {}

    template <typename T>
    const T& Take(const std::vector<T>& list) {
        static const T none{};
        return list.empty() ? none : list[next++ % list.size()];
    }
};

template <typename Layout>
std::string OldFile(const fs::path& folder, const char* name, Values& values) {
    const std::string bytes = dbftest::ReadBytes(folder / name);
    for (std::size_t at = 0; at + Layout::RecordSize <= bytes.size(); at += Layout::RecordSize) {
        const auto* record = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
        std::apply([&](auto... slot) { (values.Add(Get(record, slot)), ...); }, Layout::All);
    }
    return bytes.substr(0, std::min(bytes.size(), MaxRecordsPerOldSeed * Layout::RecordSize));
}

// Memo texts of the lengths where blocks meet: one that fills its block with its end
// bytes, one whose end bytes straddle two blocks, one of three blocks, and a short one.
std::string MemoText(Values& values, int variant) {
    constexpr std::size_t lengths[] = {0, 510, 511, 1100};
    const std::size_t length = lengths[variant % 4];
    std::string text = values.Take(values.texts);
    while (text.size() < length) text += " " + values.Take(values.texts);
    return length ? text.substr(0, length) : text;
}

void Fill(dbTable& table, Values& values) {
    for (int r = 0; r < RecordsPerTable; ++r) {
        if (!table.AppendBlank()) throw std::runtime_error("cannot append to " + table.FileName());
        for (int f = 1; f <= table.FieldCount(); ++f) {
            const std::string name = table.FieldName(f);
            switch (table.Fields()[static_cast<std::size_t>(f - 1)].type) {
                case 'N': table.SetFieldFloat(name, values.Take(values.reals)); break;
                case 'D': table.SetFieldDate(name, values.Take(values.dates)); break;
                case 'L': table.SetFieldBool(name, r % 2 == 0); break;
                case 'M': table.SetFieldStr(name, MemoText(values, r + f)); break;
                default: table.SetFieldStr(name, values.Take(values.texts)); break;
            }
        }
        table.SetDeleted(r == RecordsPerTable - 1);
        if (!table.Post()) throw std::runtime_error("cannot post into " + table.FileName());
    }
}

class Seeds {
public:
    explicit Seeds(fs::path folder) : folder_(std::move(folder)) {}
    void Add(const std::string& target, const std::string& bytes) {
        fs::create_directories(folder_ / target);
        dbftest::WriteBytes(folder_ / target / ("seed" + std::to_string(++count_[target])), bytes);
    }

private:
    fs::path folder_;
    std::map<std::string, int> count_;
};

// The write target's operations: the flags come last (the provider takes numbers
// from the end), texts from the front.
std::string Operations(const Values& values, std::uint8_t flags, std::size_t from) {
    std::string ops;
    for (std::size_t i = 0; i < 6 && !values.texts.empty(); ++i) ops += values.texts[(from + i) % values.texts.size()];
    ops += static_cast<char>(flags);
    return ops;
}

// A key in the forms an index file may hold, from the table's own fields: a name in
// small letters, one with an alias prefix and blanks around it, a memo field, an
// item that names nothing after its prefix, an empty item, a date, a number, a
// logical field and a name the table does not have. Some of them are key fields.
std::string EdgeFormKey(const dbTable& table) {
    std::map<char, std::vector<std::string>> byType;
    for (int f = 1; f <= table.FieldCount(); ++f)
        byType[table.Fields()[static_cast<std::size_t>(f - 1)].type].push_back(table.FieldName(f));
    const auto nth = [&](char type, std::size_t n) {
        const auto& names = byType[type];
        return names.size() > n ? names[n] : std::string();
    };
    std::string first = nth('C', 0);
    for (char& c : first) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::vector<std::string> items = {
        first, "\tX:" + nth('C', 1) + " ", nth('M', 0), "Y: " + nth('C', 2), "", nth('D', 0), nth('N', 0), nth('L', 0),
        "NEEXISTUJE"};
    std::string key;
    for (const std::string& item : items) key += (key.empty() ? "" : ",") + item;
    return key.substr(0, MaxKeyExprLength);
}

void TableSeeds(const fs::path& templates, const fs::path& oldFiles, const fs::path& work, Values& values,
                Seeds& seeds) {
    std::size_t variant = 0;
    for (const auto& entry : fs::directory_iterator(templates)) {
        if (entry.path().extension() != ".DBF") continue;
        const std::string table = entry.path().stem().string();
        const fs::path memo = templates / (table + ".DBT");
        const fs::path index = oldFiles / (table + ".idx");

        fs::remove_all(work);
        fs::create_directories(work);
        fs::copy_file(entry.path(), work / "T.DBF");
        if (fs::exists(memo)) fs::copy_file(memo, work / "T.DBT");
        if (fs::exists(index)) fs::copy_file(index, work / "T.idx");
        const bool hasMemo = fs::exists(memo);
        const bool hasIndex = fs::exists(index);
        // The files as parts; a missing index file is a missing last part.
        auto parts = [&] {
            std::vector<std::string> p = {dbftest::ReadBytes(work / "T.DBF"), dbftest::ReadBytes(work / "T.DBT")};
            if (hasIndex) p.push_back(dbftest::ReadBytes(work / "T.idx"));
            return p;
        };
        const std::vector<std::string> empty = parts();
        dbTable filling;
        if (!filling.Init(platform::WindowsPathFromHost((work / "T.DBF").string()), false))
            throw std::runtime_error("cannot bind the template " + table);
        Fill(filling, values);
        if (!filling.Close()) throw std::runtime_error("cannot close " + table);
        if (filling.HasIndex() && !filling.Reindex()) throw std::runtime_error("cannot rebuild the index of " + table);
        const std::vector<std::string> filled = parts();
        // The filled table beside an index of that key without entries: the reads
        // and the first post make the entries of the records it has.
        const std::vector<std::uint8_t> header = IndexHeader(EdgeFormKey(filling));
        const std::vector<std::string> edgeKey = {filled[0], filled[1], std::string(header.begin(), header.end())};
        seeds.Add("fuzz_dbf_read", fuzz::JoinParts(edgeKey));
        for (const int flags : {0, 8, 32}) {
            std::vector<std::string> withOps = edgeKey;
            withOps.push_back(Operations(values, static_cast<std::uint8_t>(flags | (hasMemo ? 0 : 1)), variant++));
            seeds.Add("fuzz_dbf_write", fuzz::JoinParts(withOps));
        }

        for (const auto* files : {&empty, &filled}) {
            seeds.Add("fuzz_dbf_read", fuzz::JoinParts(*files));
            // Plain appending; with an index asked for; emptied first; scrambled; in
            // bulk mode; with writes that fail, record by record and in bulk mode. The
            // write target's flags drop the files the table does not have.
            const auto missing = static_cast<std::uint8_t>((hasMemo ? 0 : 1) | (hasIndex ? 0 : 2));
            for (const int flags : {0, 4, 8, 16, 32, 36, 64, 96}) {
                std::vector<std::string> withOps = *files;
                withOps.resize(3);
                withOps.push_back(Operations(values, static_cast<std::uint8_t>(flags | missing), variant++));
                seeds.Add("fuzz_dbf_write", fuzz::JoinParts(withOps));
            }
        }
    }
    fs::remove_all(work);
}

// A table at a limit of what the table object holds, made byte by byte: fields of
// the given types and lengths (named F1, F2, ...), the record length, records whose
// bytes run through the letters and digits, and an index file of the key.
std::string LimitTable(const std::string& types, const std::vector<int>& lengths, int recordLength, int records) {
    TableHeader header;
    header.version = 0x03;
    const bool fields = !lengths.empty();
    header.SetHeaderLength(static_cast<std::uint16_t>(32 * (lengths.size() + 1) + (fields ? 1 : 0)));
    header.SetRecordLength(static_cast<std::uint16_t>(recordLength));
    header.SetRecordCount(records);
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        FieldDesc field;
        const std::string name = "F" + std::to_string(i + 1);
        std::copy(name.begin(), name.end(), field.name);
        field.type = types[i % types.size()];
        field.length = static_cast<std::uint8_t>(lengths[i]);
        bytes.append(reinterpret_cast<const char*>(&field), sizeof field);
    }
    if (fields) bytes += '\r';
    const std::string cycle = "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int r = 0; r < records; ++r) {
        bytes += r % 2 ? '*' : ' ';
        for (int b = 1; b < recordLength; ++b) bytes += cycle[static_cast<std::size_t>(r + b) % cycle.size()];
    }
    return bytes;
}

// Tables at the limits, each with an index file of a key: no fields in records of
// two bytes (an empty key), one field of one byte, and the most fields in the
// longest record with more usable key fields than a key holds.
void LimitSeeds(Seeds& seeds) {
    std::string many;
    for (int i = 1; i <= 30; ++i) many += (i > 1 ? "," : "") + std::string("F") + std::to_string(i);
    std::vector<int> longest(MaxFields, 31);
    longest.back() = MaxRecordLength - 1 - 31 * (MaxFields - 1);
    const struct {
        std::string dbf, key;
    } tables[] = {
        {LimitTable("C", {}, 2, 3), ""},
        {LimitTable("C", {1}, 2, 3), "f1"},
        {LimitTable("CNDL", longest, MaxRecordLength, 2), many},
    };
    for (const auto& table : tables) {
        const std::vector<std::uint8_t> header = IndexHeader(table.key);
        const std::vector<std::string> files = {table.dbf, "", std::string(header.begin(), header.end())};
        seeds.Add("fuzz_dbf_read", fuzz::JoinParts(files));
        for (const int flags : {1, 1 | 32}) {
            std::vector<std::string> withOps = files;
            withOps.push_back(std::string("ABC") + static_cast<char>(flags));
            seeds.Add("fuzz_dbf_write", fuzz::JoinParts(withOps));
        }
    }
}

void OldFileSeeds(const fs::path& oldFiles, Values& values, Seeds& seeds) {
    const std::vector<std::string> files = {
        OldFile<Nadresy>(oldFiles, Nadresy::FileName, values),
        OldFile<Users>(oldFiles, Users::FileName, values),
        OldFile<Fuhrady>(oldFiles, Fuhrady::FileName, values),
        OldFile<Headers>(oldFiles, Headers::FileName, values),
        OldFile<Headers>(oldFiles, Headers::ArchiveFileName, values),
        OldFile<History>(oldFiles, History::FileName, values),
        OldFile<History>(oldFiles, History::ArchiveFileName, values),
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        // An index list of a few lines with every kind of line end.
        std::string list;
        for (std::size_t k = 0; k < 4 && k < values.texts.size(); ++k)
            list += values.texts[(i * 4 + k) % values.texts.size()] + (k % 2 ? "\r\n" : "\n");
        if (i % 2) list += "\r";
        seeds.Add("fuzz_legacy", fuzz::JoinParts({files[i], list, files[(i + 1) % files.size()].substr(0, 64)}));
    }
    for (std::size_t i = 0; i < values.texts.size() && i < MaxTextSeeds; ++i) seeds.Add("fuzz_text", values.texts[i]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: konverze_fuzz_seeds <templates folder> <old files folder> <seeds folder>\n";
        return 2;
    }
    fuzz::SilenceUi();
    try {
        const fs::path seedsFolder = argv[3];
        fs::remove_all(seedsFolder);
        Seeds seeds(seedsFolder);
        Values values;
        OldFileSeeds(argv[2], values, seeds);
        TableSeeds(argv[1], argv[2], seedsFolder / "work", values, seeds);
        LimitSeeds(seeds);
    } catch (const std::exception& e) {
        std::cerr << "konverze_fuzz_seeds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
