#include "convert/ControlTotals.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "convert/ConversionStep.h"
#include "convert/ConvertTexts.h"
#include "dbf/dbTable.h"
#include "legacy/OldFields.h"
#include "platform/Clock.h"

namespace convert {
namespace {

using From = FieldCopy::From;

// A date field's eight characters as yyyymmdd; 0 for blanks, -1 for anything
// that is no date.
std::int32_t ReadFieldDate(std::string_view text) {
    if (text.find_first_not_of(' ') == std::string_view::npos) return 0;
    if (text.size() != 8) return -1;
    std::int32_t date = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        date = date * 10 + (c - '0');
    }
    const std::int32_t month = date / 100 % 100;
    const std::int32_t day = date % 100;
    return date / 10000 >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= 31 ? date : -1;
}

TotalValue Count(std::int64_t n) { return {.kind = TotalValue::Kind::Count, .number = Wide256(n), .decimals = 0, .date = 0}; }
TotalValue Amount(const Wide256& sum, int decimals) {
    return {.kind = TotalValue::Kind::Amount, .number = sum, .decimals = decimals, .date = 0};
}
TotalValue Date(std::int32_t date) { return {.kind = TotalValue::Kind::Date, .number = {}, .decimals = 0, .date = date}; }

} // namespace

void ControlTotals::Dates::Add(std::int32_t date) {
    if (date == 0) return;
    if (date < 0) {
        ++other;
        return;
    }
    first = count == 0 ? date : std::min(first, date);
    last = count == 0 ? date : std::max(last, date);
    ++count;
}

ControlTotals::ControlTotals(const dbTable& target, const Conversion& conversion)
    : deletionFlag_(conversion.deletionFlag) {
    for (std::size_t i = 0; i < conversion.fields.size(); ++i) {
        const FieldCopy& copy = conversion.fields[i];
        const int fieldNo = target.FieldNo(copy.field);
        if (!target.Valid || fieldNo <= 0) continue;
        const FieldDesc& field = target.Fields[static_cast<std::size_t>(fieldNo - 1)];
        const auto at = static_cast<std::size_t>(field.Position() - 1);
        if (field.type == 'N' && copy.FromOldNumber()) {
            NumberTotal total;
            total.from = copy.Source();
            total.offset = copy.Offset();
            total.copy = i;
            total.at = at;
            total.length = field.length;
            total.decimals = field.decimals;
            total.unfit.field = field.Name();
            numbers_.push_back(std::move(total));
        } else if (field.type == 'D' && copy.Source() == From::Date && field.length == 8) {
            dates_.push_back({.field = field.Name(), .offset = copy.Offset(), .at = at, .old = {}, .table = {}});
        }
    }
}

void ControlTotals::AddOld(std::int32_t recNo, OldRecord record, const char* image, const FieldValue* made) {
    ++oldRecords_;
    if (deletionFlag_ && legacy::layouts::Get(record, *deletionFlag_) != 0) ++oldDeleted_;
    for (NumberTotal& total : numbers_) AddOldNumber(total, recNo, record, image, made);
    for (DateTotal& total : dates_) {
        platform::DateTimeParts parts;
        const bool valid = platform::DecodeDateTime(legacy::ReadDateTime(record, total.offset), parts);
        total.old.Add(valid ? parts.year * 10000 + parts.month * 100 + parts.day : 0);
    }
}

void ControlTotals::AddOldNumber(NumberTotal& total, std::int32_t recNo, OldRecord record, const char* image,
                                 const FieldValue* made) {
    const auto& texts = Texts();
    Wide256 value;
    bool number = false;
    std::string word = texts.totalOutOfRange;
    switch (total.from) {
        case From::Real: {
            const legacy::Real48Parts real = legacy::ReadReal48Parts(record, total.offset);
            number = ScaleBinary(real.negative, real.significand, real.exponent, total.decimals, value);
            break;
        }
        case From::Byte: value = ScaleWhole(legacy::ReadByte(record, total.offset), total.decimals), number = true; break;
        case From::Int32: value = ScaleWhole(legacy::ReadInt32(record, total.offset), total.decimals), number = true; break;
        default: {
            const FieldValue* given = made ? &made[total.copy] : nullptr;
            if (const auto* real = given ? std::get_if<long double>(given) : nullptr) {
                number = ScaleValue(*real, total.decimals, value);
                if (std::isnan(*real)) word = texts.totalNotANumber;
            } else if (const auto* whole = given ? std::get_if<std::int32_t>(given) : nullptr) {
                value = ScaleWhole(*whole, total.decimals), number = true;
            } else {
                return;  // no value: the field stays blank
            }
        }
    }
    if (number) {
        ++total.old.count;
        total.old.sum += value;
        if (TextLength(value, total.decimals) <= total.length) return;
    }
    NoteUnfit(total, recNo, number ? std::optional<Wide256>(value) : std::nullopt, word, image);
}

void ControlTotals::NoteUnfit(NumberTotal& total, std::int32_t recNo, const std::optional<Wide256>& value,
                          const std::string& word, const char* image) {
    const std::string_view stored(image + total.at, total.length);
    // What the table holds in its place instead.
    if (value) {
        --total.unfitShare.count;
        total.unfitShare.sum += -*value;
    }
    Wide256 kept;
    switch (ReadFieldNumber(stored, total.decimals, kept)) {
        case FieldNumber::Number:
            ++total.unfitShare.count;
            total.unfitShare.sum += kept;
            break;
        case FieldNumber::Other: ++total.unfitShare.other; break;
        case FieldNumber::Empty: break;
    }
    ++total.unfit.count;
    if (total.unfit.listed.size() < ListedPerField)
        total.unfit.listed.push_back({recNo + 1, value ? value->Text(total.decimals) : word, std::string(stored)});
}

void ControlTotals::AddNew(const char* image) {
    ++tableRecords_;
    if (image[0] == '*')
        ++tableDeleted_;
    else if (image[0] != ' ')
        ++tableOtherMarks_;
    for (NumberTotal& total : numbers_) {
        Wide256 value;
        switch (ReadFieldNumber(std::string_view(image + total.at, total.length), total.decimals, value)) {
            case FieldNumber::Number:
                ++total.table.count;
                total.table.sum += value;
                break;
            case FieldNumber::Other: ++total.table.other; break;
            case FieldNumber::Empty: break;
        }
    }
    for (DateTotal& total : dates_) total.table.Add(ReadFieldDate(std::string_view(image + total.at, 8)));
}

std::vector<TotalRow> ControlTotals::Rows() const {
    const auto& texts = Texts();
    std::vector<TotalRow> rows;
    rows.push_back({.field = {}, .what = texts.totalRecords, .old = Count(oldRecords_), .table = Count(tableRecords_),
                    .explained = {}, .agrees = oldRecords_ == tableRecords_});
    rows.push_back({.field = {}, .what = texts.totalDeleted, .old = Count(oldDeleted_), .table = Count(tableDeleted_),
                    .explained = {}, .agrees = oldDeleted_ == tableDeleted_});
    if (tableOtherMarks_ != 0)
        rows.push_back({.field = {}, .what = texts.totalOtherMarks, .old = Count(0), .table = Count(tableOtherMarks_),
                        .explained = {}, .agrees = false});
    for (const NumberTotal& t : numbers_) {
        const bool unfit = t.unfit.count > 0;
        rows.push_back({.field = t.unfit.field, .what = texts.totalCount, .old = Count(t.old.count),
                        .table = Count(t.table.count), .explained = unfit ? Count(t.unfitShare.count) : TotalValue{},
                        .agrees = t.table.count == t.old.count + t.unfitShare.count});
        rows.push_back({.field = t.unfit.field, .what = texts.totalSum, .old = Amount(t.old.sum, t.decimals),
                        .table = Amount(t.table.sum, t.decimals),
                        .explained = unfit ? Amount(t.unfitShare.sum, t.decimals) : TotalValue{},
                        .agrees = t.table.sum == t.old.sum + t.unfitShare.sum});
        if (t.table.other != 0 || t.unfitShare.other != 0)
            rows.push_back({.field = t.unfit.field, .what = texts.totalNotNumbers, .old = Count(0),
                            .table = Count(t.table.other), .explained = Count(t.unfitShare.other),
                            .agrees = t.table.other == t.unfitShare.other});
    }
    for (const DateTotal& t : dates_) {
        rows.push_back({.field = t.field, .what = texts.totalDates, .old = Count(t.old.count),
                        .table = Count(t.table.count), .explained = {}, .agrees = t.old.count == t.table.count});
        rows.push_back({.field = t.field, .what = texts.totalFirstDate, .old = Date(t.old.first),
                        .table = Date(t.table.first), .explained = {}, .agrees = t.old.first == t.table.first});
        rows.push_back({.field = t.field, .what = texts.totalLastDate, .old = Date(t.old.last),
                        .table = Date(t.table.last), .explained = {}, .agrees = t.old.last == t.table.last});
        if (t.table.other != 0)
            rows.push_back({.field = t.field, .what = texts.totalNotDates, .old = Count(0), .table = Count(t.table.other),
                            .explained = {}, .agrees = false});
    }
    return rows;
}

bool ControlTotals::Agree() const {
    const std::vector<TotalRow> rows = Rows();
    return std::all_of(rows.begin(), rows.end(), [](const TotalRow& row) { return row.agrees; });
}

std::string ControlTotals::Disagreement() const {
    const auto& texts = Texts();
    constexpr std::size_t MostNamed = 3;
    std::string text;
    std::size_t named = 0;
    std::size_t more = 0;
    for (const TotalRow& row : Rows()) {
        if (row.agrees) continue;
        if (named == MostNamed) {
            ++more;
            continue;
        }
        text += named++ == 0 ? texts.totalsDisagree : "; ";
        if (!row.field.empty()) text += texts.totalField + row.field + ", ";
        text += row.what + texts.totalInOld + TotalText(row.old);
        if (row.explained.kind != TotalValue::Kind::None) {
            TotalValue expected = row.old;
            expected.number += row.explained.number;
            text += texts.totalAfterUnfit + TotalText(expected) + ")";
        }
        text += texts.totalInTable + TotalText(row.table);
    }
    if (more > 0) text += texts.totalsMore + Decimal(static_cast<std::int64_t>(more));
    return text;
}

std::int64_t ControlTotals::UnfitCount() const {
    std::int64_t count = 0;
    for (const NumberTotal& t : numbers_) count += t.unfit.count;
    return count;
}

std::vector<UnfitField> ControlTotals::UnfitFields() const {
    std::vector<UnfitField> fields;
    for (const NumberTotal& t : numbers_)
        if (t.unfit.count > 0) fields.push_back(t.unfit);
    return fields;
}

std::string TotalText(const TotalValue& value) {
    switch (value.kind) {
        case TotalValue::Kind::None: return {};
        case TotalValue::Kind::Count: return value.number.Text(0);
        case TotalValue::Kind::Amount: return value.number.Text(value.decimals);
        case TotalValue::Kind::Date:
            // Day, month and the whole year, whatever the regional settings: a date of
            // the data, which may lie in any century.
            if (value.date == 0) return Texts().totalNoDate;
            return Decimal(value.date % 100) + "." + Decimal(value.date / 100 % 100) + "." + Decimal(value.date / 10000);
    }
    return {};
}

} // namespace convert
