/*
 * Collects what happened to each table during a run and renders it as one HTML page. While the run
 * goes on, Begin opens a table's entry and makes it the current one, and Line files each log line
 * under that entry, or under the run when no table is current. ProtocolPage then walks the
 * finished RunProtocol and has a Page append its sections in order: the run's facts, an overview,
 * one section per table, the signature block. The page is built as Windows-1250 bytes and turned
 * into UTF-8 once, at the very end, so texts that go into it have to be Windows-1250. Text becomes
 * markup exactly once: some Page methods escape what they get, others take finished markup.
 */
#include "convert/TransferProtocol.h"

#include <algorithm>

#include "convert/ConvertTexts.h"
#include "platform/Clock.h"
#include "platform/Encoding.h"
#include "platform/Locale.h"
#include "platform/Path.h"

namespace convert {
namespace {

// The page's first line: a protocol of this program is known by it.
constexpr const char* FirstLine = "<!DOCTYPE html><!-- Konverze dat: PROTOKOL.html -->";

// A4 in print, a readable column on the screen. Long texts (paths, fingerprints,
// the log's lines) break anywhere rather than run past the page's edge; a row of a
// table stays on one page, and a heading with what follows it.
constexpr const char* Style = R"(
@page { size: A4; margin: 14mm 12mm 16mm 12mm; }
html { font-family: "Segoe UI", "DejaVu Sans", Arial, sans-serif; font-size: 9.5pt; color: #000; background: #fff; }
body { margin: 0 auto; max-width: 186mm; line-height: 1.3; }
h1 { font-size: 16pt; margin: 0 0 2mm; }
h2 { font-size: 12.5pt; margin: 6mm 0 2mm; padding-bottom: 0.5mm; border-bottom: 1px solid #444; break-after: avoid; page-break-after: avoid; }
h3 { font-size: 10pt; margin: 3mm 0 1mm; break-after: avoid; page-break-after: avoid; }
p { margin: 1mm 0 2mm; }
p.lead-in { break-after: avoid; page-break-after: avoid; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; margin: 0 0 2mm; }
th, td { border: 0.5pt solid #888; padding: 1pt 3pt; text-align: left; vertical-align: top; overflow-wrap: anywhere; word-break: break-word; }
th { background: #eee; font-weight: 600; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
.facts th { width: 30%; }
.num { text-align: right; overflow-wrap: normal; word-break: normal; }
.totals { font-size: 9pt; }
.mono { font-family: Consolas, "DejaVu Sans Mono", "Courier New", monospace; font-size: 8.5pt; }
.hash { font-family: Consolas, "DejaVu Sans Mono", "Courier New", monospace; font-size: 8pt; word-break: break-all; }
.stored { white-space: pre-wrap; }
.log { font-family: Consolas, "DejaVu Sans Mono", "Courier New", monospace; font-size: 8pt; white-space: pre-wrap; overflow-wrap: anywhere; margin: 0 0 2mm; padding: 1mm 2mm; border-left: 2pt solid #ccc; }
.ok { font-weight: 600; }
.bad { color: #a00000; font-weight: 700; }
.signature { break-inside: avoid; page-break-inside: avoid; margin-top: 8mm; }
.signature td { height: 11mm; }
.signature th { width: 30%; }
@media screen { body { padding: 8mm 4mm; } }
)";

// Text for the page: the characters that mean markup as entities, controls and
// the bytes Windows-1250 leaves undefined as visible signs.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, a Czech letter such as 0xE8 would be negative: it would pass the
        // test for controls below, and the case labels from 0x81 up would not match.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            case 0x81: case 0x83: case 0x88: case 0x90: case 0x98: out += "&#xFFFD;"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    // The control pictures: U+2400 + the control's number, U+2421 for DEL.
                    static const char hex[] = "0123456789ABCDEF";
                    // Two hex digits are enough, as the value is at most 0x21. A tab (0x09) gives
                    // "&#x2409;", 0x1F gives "&#x241F;" and DEL gives "&#x2421;". Line feeds are
                    // turned into pictures too, so a line break meant for the page has to be added
                    // outside Escape.
                    const unsigned picture = c == 0x7F ? 0x21 : c;
                    out += "&#x24";
                    out += hex[picture >> 4];
                    out += hex[picture & 15];
                    out += ';';
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

// A whole number or an amount as Czech writes it, as markup: groups of three
// digits apart by a thin space (where a long sum may break onto the next line),
// a decimal comma.
std::string CzechNumber(const std::string& plain) {
    const bool negative = !plain.empty() && plain[0] == '-';
    const std::string digits = negative ? plain.substr(1) : plain;
    // Without a decimal point, point is npos, so whole takes all the digits and the comma is left
    // out. "-1234567.50" has seven whole digits; a space goes in where six and three remain, which
    // gives -1 234 567,50. The sign is taken off first so that it does not count as a digit.
    const std::size_t point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    std::string out = negative ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += "&#x2009;";
        out += whole[i];
    }
    if (point != std::string::npos) out += ',' + digits.substr(point + 1);
    return out;
}

// A total as markup.
std::string Shown(const TotalValue& value) {
    // An absent total becomes an empty cell, not a zero. Counts and amounts skip Escape because
    // CzechNumber already returns markup, and escaping that would print its thin spaces as entity
    // text.
    switch (value.kind) {
        case TotalValue::Kind::None: return {};
        case TotalValue::Kind::Count:
        case TotalValue::Kind::Amount: return CzechNumber(TotalText(value));
        case TotalValue::Kind::Date: return Escape(TotalText(value));
    }
    return {};
}

// Returns markup, so it belongs in Fact and Cells. Texts for Paragraph use Decimal instead,
// because Paragraph escapes and would show "&#x2009;" literally.
std::string Count(std::int64_t n) { return CzechNumber(Decimal(n)); }

// Already escaped, for Fact and Cells. Inside a text given to Paragraph or Heading, use
// platform::ShownPath itself, or the path is escaped twice.
std::string Path(const std::string& winPath) { return Escape(platform::ShownPath(winPath)); }

// Appends to one growing string and checks no nesting, so callers must close what they open.
// Heading and Paragraph escape their text, as Fact does its name and TableHead its column names.
// Raw, the value of Fact and the first member of each pair in Cells go in as they are, so any text
// there has to pass Escape beforehand.
struct Page {
    std::string html;

    void Raw(const std::string& text) { html += text; }
    void Heading(const char* tag, const std::string& text) {
        html += std::string("<") + tag + ">" + Escape(text) + "</" + tag + ">\n";
    }
    void Paragraph(const std::string& text, const char* css = nullptr) {
        html += css ? std::string("<p class=\"") + css + "\">" : std::string("<p>");
        html += Escape(text) + "</p>\n";
    }
    // A row of facts: a heading cell and its value, the value as markup.
    void Fact(const std::string& name, const std::string& valueMarkup) {
        html += "<tr><th>" + Escape(name) + "</th><td>" + valueMarkup + "</td></tr>\n";
    }
    // A table's head with its columns' widths (per cent).
    void TableHead(const char* css, const std::vector<std::pair<std::string, int>>& columns) {
        html += std::string("<table class=\"") + css + "\"><colgroup>";
        // The style sheet sets a fixed table layout, so these widths decide the columns whatever
        // the cells hold. The widths in each call add up to 100.
        for (const auto& column : columns) html += "<col style=\"width:" + std::to_string(column.second) + "%\">";
        html += "</colgroup><thead><tr>";
        for (const auto& column : columns) html += "<th>" + Escape(column.first) + "</th>";
        html += "</tr></thead><tbody>\n";
    }
    // One row, each cell as its markup and a CSS class, nullptr for none. The number of cells is
    // not checked against the head, so a column added to a TableHead call needs its cell here too.
    void Cells(const std::vector<std::pair<std::string, const char*>>& cells) {
        html += "<tr>";
        for (const auto& [markup, css] : cells)
            html += css ? std::string("<td class=\"") + css + "\">" + markup + "</td>" : "<td>" + markup + "</td>";
        html += "</tr>\n";
    }
    // Closes the tbody and table that TableHead opened.
    void TableEnd() { html += "</tbody></table>\n"; }
    void Lines(const std::vector<std::string>& lines) {
        html += "<div class=\"log\">";
        // The breaks are added after escaping, as Escape would turn them into visible signs. The
        // log class keeps white space, so a plain line feed is enough to start a new line.
        for (std::size_t i = 0; i < lines.size(); ++i) html += (i > 0 ? "\n" : "") + Escape(lines[i]);
        html += "</div>\n";
    }
};

std::string OutcomeText(const TableProtocol& table) {
    const auto& words = ProtocolWords();
    // Comes first because the outcome of a table the run never got to says nothing.
    if (!table.reached) return words.notReached;
    switch (table.outcome) {
        case Outcome::Converted: return words.converted;
        case Outcome::NotConverted: return words.notConverted;
        case Outcome::Failed: return words.putBack + table.why;
        case Outcome::Stopped: return words.stopped + table.why;
    }
    return {};
}

// True for an empty list as well, so a caller has to look at totalsMade before taking this as
// agreement.
bool TotalsAgree(const TableProtocol& table) {
    return std::all_of(table.totals.begin(), table.totals.end(), [](const TotalRow& row) { return row.agrees; });
}

// One row with an explained part is enough. It selects the wording that says the totals agree once
// the unfit values are counted in.
bool TotalsExplained(const TableProtocol& table) {
    return std::any_of(table.totals.begin(), table.totals.end(),
                       [](const TotalRow& row) { return row.explained.kind != TotalValue::Kind::None; });
}

// The order of the tests matters: totals that were not made would pass TotalsAgree with their
// empty list, and a disagreement has to win over an explained part in some other row.
std::string TotalsVerdict(const TableProtocol& table) {
    const auto& words = ProtocolWords();
    if (!table.totalsMade) return words.totalsNotMade;
    if (!TotalsAgree(table)) return words.totalsDisagree;
    return TotalsExplained(table) ? words.totalsAgreeWithUnfit : words.totalsAgree;
}

// The facts about the run as a whole. An empty agenda, computer or user gets a stated word in its
// place, so the printed page shows no blank there.
void RunFacts(Page& page, const RunProtocol& run) {
    const auto& words = ProtocolWords();
    const auto orUnknown = [&words](const std::string& text) { return Escape(text.empty() ? words.unknown : text); };
    page.Raw("<table class=\"facts\"><tbody>\n");
    page.Fact(words.agenda, Escape(run.agenda.empty() ? words.noAgenda : run.agenda));
    page.Fact(words.targetDir, Path(run.targetDir));
    page.Fact(words.sourceDir, Path(run.sourceDir));
    page.Fact(words.templateDir, Path(run.templateDir));
    page.Fact(words.way, Escape(run.overwrite ? words.overwrite : words.append));
    page.Fact(words.deleted, Escape(run.leaveOutDeleted ? words.deletedLeftOut : words.deletedKept));
    page.Fact(words.start, Escape(run.start));
    page.Fact(words.end, Escape(run.end));
    // rfind with position 0 is a test for a prefix: a result counts as good only when it begins
    // with the importEnded text, whatever follows it. Another wording for a successful end has to
    // keep that beginning, or the result is printed in red.
    page.Fact(words.result, "<span class=\"" + std::string(run.result.rfind(Texts().importEnded, 0) == 0 ? "ok" : "bad") +
                                "\">" + Escape(run.result) + "</span>");
    page.Fact(words.program, Escape(words.programName + KONVERZE_VERSION));
    page.Fact(words.computer, orUnknown(run.computer));
    page.Fact(words.user, orUnknown(run.user));
    page.Fact(words.backups, Path(run.backupFolder));
    page.Fact(words.log, Path(run.logPath));
    page.Raw("</tbody></table>\n");
}

// One row for each table that was begun, in the order of run.tables. A cell stays empty where
// there is no account or no totals were made, so that nothing reads as a zero or a disagreement.
// Every outcome but a reached and converted table is marked bad.
void Overview(Page& page, const RunProtocol& run) {
    const auto& words = ProtocolWords();
    page.Heading("h2", words.overview);
    page.TableHead("overview", {{words.tableColumn, 22}, {words.oldFileColumn, 18}, {words.writtenColumn, 14},
                                {words.totalsColumn, 18}, {words.outcomeColumn, 28}});
    for (const TableProtocol& table : run.tables) {
        const bool converted = table.reached && table.outcome == Outcome::Converted;
        std::string totals;
        if (table.totalsMade) totals = Escape(TotalsAgree(table) ? words.yes : words.no);
        page.Cells({{Escape(table.table), nullptr},
                    {Escape(table.oldFile), nullptr},
                    {table.account ? Count(table.account->written) : std::string(), "num"},
                    {totals, table.totalsMade && !TotalsAgree(table) ? "bad" : nullptr},
                    {Escape(OutcomeText(table)), converted ? nullptr : "bad"}});
    }
    page.TableEnd();
}

void OldFileFacts(Page& page, const RunProtocol& run, const TableProtocol& table) {
    const auto& words = ProtocolWords();
    page.Heading("h3", words.oldFile);
    if (!table.old) {
        page.Paragraph(words.notRead);
        return;
    }
    const OldFileSeen& old = *table.old;
    page.Raw("<table class=\"facts\"><tbody>\n");
    // The folder and the name are joined without a separator, so sourceDir has to end in one.
    page.Fact(words.oldPath, Path(run.sourceDir + old.name));
    // Tests whether a size was taken, not its value: an empty file shows 0 bytes, not the words
    // for a size not taken.
    page.Fact(words.size, !old.size ? Escape(words.notTaken) : Count(*old.size) + Escape(words.bytes));
    page.Fact(words.changed, Escape(old.changed.empty() ? words.notTaken : old.changed));
    page.Fact(words.fingerprint, old.fingerprint.empty() ? Escape(words.notTaken)
                                                         : "<span class=\"hash\">" + Escape(old.fingerprint) + "</span>");
    page.Raw("</tbody></table>\n");
}

void AccountFacts(Page& page, const TableProtocol& table) {
    const auto& words = ProtocolWords();
    if (!table.account) return;
    const TableAccount& account = *table.account;
    page.Heading("h3", words.records);
    page.Raw("<table class=\"facts\"><tbody>\n");
    page.Fact(words.oldRecords, Count(account.oldRecords));
    page.Fact(words.written, Count(account.written));
    std::string parts;
    // The counts and their texts are matched by index, so leftOutAs has to follow the order of the
    // reasons in leftOut. Counts of 3, 0 and 12 give the first and third texts with their numbers,
    // a comma between them. Number and text are joined without a space, so the text has to bring
    // its own.
    for (std::size_t reason = 0; reason < LeftOutReasons; ++reason) {
        if (account.leftOut[reason] == 0) continue;
        parts += (parts.empty() ? "" : ", ") + Count(account.leftOut[reason]) + Escape(Texts().leftOutAs[reason]);
    }
    // parts is markup already, as Count and Escape built it; only the fallback text still needs
    // escaping.
    page.Fact(words.leftOut, parts.empty() ? Escape(words.noneLeftOut) : parts);
    page.Raw("</tbody></table>\n");
}

// Called only for a table that has an account. Even then the totals may not have been made, and a
// sentence says so instead of an empty table. A row without a field name stands for the table as a
// whole.
void Totals(Page& page, const TableProtocol& table) {
    const auto& words = ProtocolWords();
    page.Heading("h3", words.totals);
    if (!table.totalsMade) {
        page.Paragraph(words.totalsNotMade);
        return;
    }
    page.Paragraph(words.totalsScope, "lead-in");
    page.TableHead("totals", {{words.fieldColumn, 12}, {words.whatColumn, 19}, {words.oldColumn, 22},
                              {words.tableColumnNew, 22}, {words.unfitColumn, 14}, {words.agreesColumn, 11}});
    for (const TotalRow& row : table.totals)
        page.Cells({{Escape(row.field.empty() ? words.tableTotals : row.field), nullptr},
                    {Escape(row.what), nullptr},
                    {Shown(row.old), "num"},
                    {Shown(row.table), "num"},
                    {Shown(row.explained), "num"},
                    {Escape(row.agrees ? words.yes : words.no), row.agrees ? nullptr : "bad"}});
    page.TableEnd();
    page.Paragraph(TotalsVerdict(table), TotalsAgree(table) ? "ok" : "bad");
}

// Lists, field by field, the old values that did not fit beside what was stored for them. The
// number of mended values is printed on its own, whether or not any field is listed.
void UnfitValues(Page& page, const TableProtocol& table) {
    const auto& words = ProtocolWords();
    page.Heading("h3", words.unfit);
    if (table.mended > 0) page.Paragraph(words.unfitLogged + Decimal(table.mended));
    if (table.unfit.empty()) {
        // The sentence that there were none is printed only when the totals were made; otherwise
        // an empty list proves nothing.
        if (table.totalsMade) page.Paragraph(words.unfitNone);
        return;
    }
    for (const UnfitField& field : table.unfit) {
        page.Paragraph(words.unfitOfField + field.field + words.unfitCount + Decimal(field.count));
        page.TableHead("unfit", {{words.recordColumn, 22}, {words.fieldColumn, 14}, {words.oldValueColumn, 34},
                                 {words.storedColumn, 30}});
        for (const UnfitValue& value : field.listed)
            page.Cells({{Count(value.record), "num"},
                        {Escape(field.field), nullptr},
                        {Escape(value.oldValue), "num mono"},
                        {Escape(value.stored), "mono stored"}});
        page.TableEnd();
        // field.count is the full number and listed may hold fewer. With 200 values listed and a
        // count of 1350, the closing sentence gives both numbers, so that a shortened list is not
        // taken for a complete one.
        if (static_cast<std::int64_t>(field.listed.size()) < field.count)
            page.Paragraph(words.unfitListed + Decimal(static_cast<std::int64_t>(field.listed.size())) + words.unfitOf +
                           Decimal(field.count) + ".");
    }
}

// A negative size marks one that was not taken; 0 is a real size and is printed. An empty
// fingerprint is likewise replaced by words.
void FilesAfter(Page& page, const TableProtocol& table) {
    const auto& words = ProtocolWords();
    page.Heading("h3", words.filesAfter);
    if (table.files.empty()) {
        page.Paragraph(words.noFilesAfter);
        return;
    }
    page.TableHead("files", {{words.fileColumn, 22}, {words.sizeColumn, 18}, {words.fingerprintColumn, 60}});
    for (const TableFileAfter& file : table.files)
        page.Cells({{Escape(file.name), nullptr},
                    {file.size < 0 ? Escape(words.notTaken) : Count(file.size), "num"},
                    {Escape(file.fingerprint.empty() ? words.notTaken : file.fingerprint), "hash"}});
    page.TableEnd();
}

// Keeps two cases apart: no backup folder at all, and a folder into which no file of this table
// was copied.
void Backup(Page& page, const TableProtocol& table) {
    const auto& words = ProtocolWords();
    page.Heading("h3", words.backup);
    if (table.backupFolder.empty()) {
        page.Paragraph(words.backupNone);
        return;
    }
    if (table.saved.empty()) {
        page.Paragraph(words.backupNothingSaved);
        return;
    }
    std::string files;
    // Opens the bracket before the first name and puts commas before the rest; the closing bracket
    // comes with the paragraph. Two names give " (EVIDENCE.DBF, EVIDENCE.DBT" here. The return
    // above for an empty list keeps a lone closing bracket off the page.
    for (const std::string& name : table.saved) files += (files.empty() ? " (" : ", ") + name;
    page.Paragraph(words.backupSaved + platform::ShownPath(table.backupFolder) + files + ").");
}

// A table that was not reached gets only its heading and result. For a reached one the log lines,
// files and backup are printed whatever the outcome, so a failed conversion is documented too.
void Table(Page& page, const RunProtocol& run, const TableProtocol& table) {
    const auto& words = ProtocolWords();
    const bool converted = table.reached && table.outcome == Outcome::Converted;
    page.Raw("<section class=\"table\">\n");
    // "\x96" is the Windows-1250 dash, which Escape lets through and the final conversion turns
    // into UTF-8. tableWhat is indexed by the number of the TableId, so its texts have to stand in
    // the order of that enum: Pohyby takes index 4.
    page.Heading("h2", words.tableHeading + table.table + " \x96 " +
                           words.tableWhat[static_cast<std::size_t>(table.id)]);
    page.Paragraph(words.result + ": " + OutcomeText(table), converted ? "ok" : "bad");
    if (table.reached) {
        OldFileFacts(page, run, table);
        AccountFacts(page, table);
        page.Heading("h3", words.check);
        // A check that was not made is stated but not marked bad; only one that was made and
        // disagrees is.
        page.Paragraph(table.check ? *table.check : words.notChecked,
                       table.check && !table.checkAgrees ? "bad" : nullptr);
        if (table.account) {
            Totals(page, table);
            UnfitValues(page, table);
        }
        FilesAfter(page, table);
        Backup(page, table);
        page.Heading("h3", words.tableLines);
        page.Lines(table.lines);
    }
    page.Raw("</section>\n");
}

// Empty cells to be filled in by hand on the printed page; their height comes from the signature
// class, which also keeps the block on one sheet. The loop goes over pointers so that the texts
// are not copied.
void Signatures(Page& page) {
    const auto& words = ProtocolWords();
    page.Raw("<section class=\"signature\">\n");
    page.Heading("h2", words.responsible);
    page.Paragraph(words.responsibleText);
    page.Raw("<table><tbody>\n");
    for (const std::string* name : {&words.name, &words.role, &words.date, &words.signature}) page.Fact(*name, "");
    page.Raw("</tbody></table>\n</section>\n");
}

} // namespace

// Begins a table or returns to it: a second call for the same id finds the entry by name, keeps
// its lines and changes only reached. Entries therefore stand in the order of their first Begin.
TableProtocol& RunProtocol::Begin(TableId id, bool reached) {
    const auto& order = RunOrder();
    // The result is used without a test for the end, so every TableId has to have its step in
    // RunOrder, as all seven now do.
    const TableStep& step = *std::find_if(order.begin(), order.end(), [id](const TableStep& s) { return s.id == id; });
    TableProtocol* table = Find(step.table);
    if (!table) {
        tables.push_back({});
        table = &tables.back();
        table->id = id;
        table->table = step.table;
        table->oldFile = step.oldFile;
    }
    table->reached = reached;
    // Set after the push_back, which may move the entries, so that the pointer leads to the
    // entry's present place. With reached false no table is current, and the lines that follow go
    // to the run.
    current_ = reached ? table : nullptr;
    return *table;
}

// Returns nullptr for a table that was not begun. The pointer leads into tables, so do not keep it
// across a Begin that adds an entry.
TableProtocol* RunProtocol::Find(const std::string& table) {
    for (TableProtocol& t : tables)
        if (t.table == table) return &t;
    return nullptr;
}

// Relies on the last Begin: a line logged before the first one, or after one with reached false,
// lands in runLines.
void RunProtocol::Line(const std::string& line) {
    if (current_)
        current_->lines.push_back(line);
    else
        runLines.push_back(line);
}

// A plain join, so backupFolder has to end in a separator.
std::string ProtocolPath(const std::string& backupFolder) { return backupFolder + "PROTOKOL.html"; }

// Only the beginning has to match, so a line ending left on the line does no harm. Changing
// FirstLine would make pages written before the change unrecognised.
bool StartsAsProtocol(const std::string& firstLine) { return firstLine.rfind(FirstLine, 0) == 0; }

std::string ProtocolPage(const RunProtocol& run) {
    const auto& words = ProtocolWords();
    Page page;
    // FirstLine has to be the very first thing on the page, since StartsAsProtocol looks for it
    // there. It goes in raw together with the style sheet, while the title, which holds a path, is
    // escaped.
    page.Raw(std::string(FirstLine) + "\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
             Escape(words.title + " \x96 " + platform::ShownPath(run.targetDir) + " \x96 " + run.start) +
             "</title>\n<style>" + Style + "</style>\n</head>\n<body>\n");
    page.Heading("h1", words.title);
    page.Paragraph(words.lead);
    RunFacts(page, run);
    // Lines that belong to no table get a section only when there are some.
    if (!run.runLines.empty()) {
        page.Heading("h3", words.runLines);
        page.Lines(run.runLines);
    }
    Overview(page, run);
    for (const TableProtocol& table : run.tables) Table(page, run, table);
    Signatures(page);
    page.Raw("</body>\n</html>\n");
    // Done once over the whole page, to match the charset declared in its head. Tags and entities
    // are plain ASCII and come through unchanged, and Escape has already replaced the bytes that
    // Windows-1250 leaves undefined.
    return platform::Utf8FromCp1250(page.html);
}

} // namespace convert
