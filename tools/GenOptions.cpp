/*
 * Turns the command line into the options of a generator run, or into an error text and no
 * options. One pass over the words collects the folder, the flags and the values; the record
 * counts are worked out only after it, from the scale first and the single-file counts second. So
 * the order of options on the command line doesn't matter, and of an option given twice the last
 * value holds.
 */
#include "tools/GenOptions.h"

#include <charconv>
#include <cstdint>

namespace gendata {

const char* const GenUsage =
    "usage: konverze_gendata <folder> [--scale N] [--seed S] [--agenda]\n"
    "                        [--nadresy N] [--users N] [--fuhrady N] [--headers N]\n"
    "                        [--headers-arc N] [--history N] [--history-arc N]\n"
    "       konverze_gendata --help\n";

// The counts in this text are typed in by hand; change them together with what CountsAtScale gives
// for 1.
const char* const GenHelp =
    "\n"
    "Writes the old data files of a sample agenda into <folder> (created if need be):\n"
    "NADRESY.DTA, USERS.DTA, FUHRADY.DTA, HEADERS.DTA, HEADERS.arc, HISTORY.DTA and\n"
    "HISTORY.arc, in Windows-1250, the same bytes for the same options.\n"
    "\n"
    "  --scale N        multiplies the demo's record counts (default 1: 40 addresses,\n"
    "                   8 users, 60 payments, 50 documents, 30 archived documents,\n"
    "                   80 movements, 40 archived movements)\n"
    "  --seed S         another agenda of the same size (default 1)\n"
    "  --agenda         also writes the .idx files the agenda's tables keep\n"
    "  --nadresy N      addresses          --users N        users\n"
    "  --fuhrady N      payments           --headers N      documents\n"
    "  --headers-arc N  archived documents --history N      movements\n"
    "  --history-arc N  archived movements\n"
    "                   a count given for one file replaces the scaled one\n"
    "\n"
    "A large agenda, to watch the progress bar and try stopping a run:\n"
    "  konverze_gendata build/konverze/DATA --agenda --history 1000000\n";

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign, and a number too large for T is an error.
    // Comparing p with the end refuses leftovers, so "12x" fails, as does an empty text.
    auto [p, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && p == end;
}

} // namespace

std::optional<GenOptions> ParseGenOptions(const std::vector<std::string>& args, std::string& error) {
    GenOptions o;
    std::int64_t scale = 1;
    struct Override {
        const char* option;
        std::int64_t Counts::*count;
        std::optional<std::int64_t> value;
    };
    // Each row ties an option to the member of Counts it replaces. An empty value means the option
    // wasn't given, which differs from a given 0.
    Override overrides[] = {
        {"--nadresy", &Counts::nadresy, {}},       {"--users", &Counts::users, {}},
        {"--fuhrady", &Counts::fuhrady, {}},       {"--headers", &Counts::headers, {}},
        {"--headers-arc", &Counts::headersArc, {}}, {"--history", &Counts::history, {}},
        {"--history-arc", &Counts::historyArc, {}},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--agenda") {
            o.agenda = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        // Looks for the dashes at the very start only; a word without them is taken as the folder.
        if (a.rfind("--", 0) != 0) {
            if (!o.folder.empty()) {
                error = "more than one folder given: " + a;
                return std::nullopt;
            }
            o.folder = a;
            continue;
        }
        // From here on every option needs a value, so an unknown option as the last word is
        // reported as lacking one.
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        // Takes the next word whatever it looks like: "--seed --agenda" is a bad value for --seed,
        // not two options.
        const std::string& v = args[++i];
        bool ok = false;
        if (a == "--seed") {
            ok = ParseNumber(v, o.world.seed);
        } else if (a == "--scale") {
            ok = ParseNumber(v, scale) && scale >= 0;
        } else {
            bool known = false;
            for (Override& ov : overrides) {
                if (a != ov.option) continue;
                known = true;
                std::int64_t n = 0;
                ok = ParseNumber(v, n) && n >= 0;
                ov.value = n;
            }
            if (!known) {
                error = "unknown option " + a;
                return std::nullopt;
            }
        }
        if (!ok) {
            error = "bad value for " + a + ": " + v;
            return std::nullopt;
        }
    }
    // Help needs no folder, but a mistake found in the loop above is still reported before it.
    if (o.help) return o;
    if (o.folder.empty()) {
        error = "no folder given";
        return std::nullopt;
    }
    // Scales beyond this would pass the 2 GiB an old file may have anyway.
    if (scale > 10000000) {
        error = "--scale is too large";
        return std::nullopt;
    }
    o.world.counts = CountsAtScale(scale);
    // Must follow the scaled counts, which would overwrite these: "--history 5 --scale 3" gives 5
    // movements and three times the demo's count of everything else.
    for (const Override& ov : overrides)
        if (ov.value) o.world.counts.*ov.count = *ov.value;
    return o;
}

} // namespace gendata
