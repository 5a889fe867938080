/*
 * Turns the argument list into a set of options or one error message. A parser walks the arguments
 * once, left to right, handing each to the option or the table branch; an option may take the
 * following argument as its value. The first failure stops the walk. Rules between options are
 * checked afterwards, and not for help or version.
 */
#include "cli/CliOptions.h"

#include "cli/CliTexts.h"
#include "cli/TableNames.h"
#include "platform/Encoding.h"

namespace cli {
namespace {

std::string Cp(const char* utf8) { return platform::Cp1250FromUtf8(utf8); }

// The names nearest to a mistyped one come first, then every name there is.
std::string UnknownTableLine(const std::string& name) {
    std::string line = Cp(texts::UnknownTable) + name;
    const std::vector<std::string> nearest = NearestTableNames(name);
    for (std::size_t i = 0; i < nearest.size(); ++i) line += (i == 0 ? Cp(texts::NearestTables) : ", ") + nearest[i];
    return line + Cp(texts::KnownTables);
}

// Keeps references to both vectors, so it must not outlive them. Its bool methods return false
// after a failure, and the callers pass that up to stop the parsing.
struct Parser {
    Parser(const std::vector<std::string>& arguments, const std::vector<bool>& whole) : args(arguments), held(whole) {}

    const std::vector<std::string>& args;
    const std::vector<bool>& held;
    // Stands one past the argument last taken, so next - 1 is that argument's place in held.
    std::size_t next = 0;
    CliOptions options;
    std::string error;

    bool Fail(const std::string& message) {
        if (error.empty()) error = message;
        return false;
    }

    // An argument whose characters Windows-1250 lacks names nothing the program can
    // reach: its '?' would name another folder or file, or none.
    bool Held(std::size_t index, const std::string& text, const std::string& option) {
        if (index >= held.size() || held[index]) return true;
        return Fail(Cp(texts::NotRepresentable) + text + option);
    }

    // The value of an option, given as "--name VALUE" or "--name=VALUE".
    bool Value(const std::string& name, const std::optional<std::string>& inlineValue,
               std::optional<std::string>& into) {
        // Both spellings of the protocol option share one field, so --protokol followed by
        // --protocol fails here as well.
        if (into) return Fail(name + Cp(texts::Twice));
        const std::string option = " (" + name + ")";
        if (inlineValue) {
            // An empty value, as in --log=, still counts as given.
            into = *inlineValue;
            return Held(next - 1, *into, option);
        }
        if (next >= args.size()) return Fail(name + Cp(texts::NeedsValue));
        into = args[next++];
        return Held(next - 1, *into, option);
    }

    bool Flag(const std::string& name, const std::optional<std::string>& inlineValue, bool& into) {
        if (inlineValue) return Fail(Cp(texts::UnknownOption) + name + "=" + *inlineValue);
        into = true;
        return true;
    }

    bool Table(const std::string& name) {
        const auto tables = TablesNamed(name);
        if (!tables) return Fail(UnknownTableLine(name));
        // One name may bring several tables; the set absorbs those named again.
        options.tables.insert(tables->begin(), tables->end());
        return true;
    }

    bool Option(const std::string& arg) {
        const std::size_t equals = arg.find('=');
        // Splits at the first equals sign, so --log=a=b gives the value a=b; without one, npos
        // makes substr keep the whole argument.
        const std::string name = arg.substr(0, equals);
        std::optional<std::string> inlineValue;
        if (equals != std::string::npos) inlineValue = arg.substr(equals + 1);
        if (name == "--agenda") return Value(name, inlineValue, options.agenda);
        if (name == "--target") return Value(name, inlineValue, options.target);
        if (name == "--source") return Value(name, inlineValue, options.source);
        if (name == "--templates") return Value(name, inlineValue, options.templates);
        if (name == "--log") return Value(name, inlineValue, options.log);
        if (name == "--protokol" || name == "--protocol") return Value(name, inlineValue, options.protocol);
        if (name == "--overwrite") return Flag(name, inlineValue, options.overwrite);
        if (name == "--append") return Flag(name, inlineValue, options.append);
        if (name == "--keep-deleted") return Flag(name, inlineValue, options.keepDeleted);
        if (name == "--zkouska" || name == "--dry-run") return Flag(name, inlineValue, options.trial);
        if (name == "--znovu" || name == "--again") return Flag(name, inlineValue, options.again);
        if (name == "--pokracovat" || name == "--resume") return Flag(name, inlineValue, options.resume);
        if (name == "--help" || name == "-h") return Flag(name, inlineValue, options.help);
        if (name == "--version") return Flag(name, inlineValue, options.version);
        return Fail(Cp(texts::UnknownOption) + arg);
    }

    void ParseAll() {
        bool onlyTables = false;
        while (next < args.size()) {
            const std::string& arg = args[next++];
            // Arguments with two dashes are left to Value, which checks the value and adds the
            // option's name to the message; table names and -h are checked here.
            if (arg.rfind("--", 0) != 0 && !Held(next - 1, arg, "")) return;
            // After a bare -- whatever follows is a table name, even with a leading dash; a single
            // - is one too.
            if (!onlyTables && arg == "--") {
                onlyTables = true;
            } else if (!onlyTables && arg.size() > 1 && arg[0] == '-') {
                if (!Option(arg)) return;
            } else if (!Table(arg)) {
                return;
            }
        }
    }

    // What must hold together; asked only when nothing else is wrong and no help
    // or version was asked for.
    void CheckWhole() {
        // The order decides which message wins. A resumed run still needs an agenda or target, but
        // returns before the tests for overwrite, append and tables, which would otherwise refuse
        // it: --target X --resume passes, while --target X --append fails for want of tables.
        if (options.agenda && options.target) Fail(Cp(texts::BothAgendas));
        else if (!options.agenda && !options.target) Fail(Cp(texts::NoAgenda));
        // A resumed run takes its choices from the run it resumes.
        else if (options.resume && (options.overwrite || options.append || options.keepDeleted || options.source ||
                                    !options.tables.empty()))
            Fail(Cp(texts::ResumeTakesChoices));
        else if (options.resume) return;
        else if (options.overwrite && options.append) Fail(Cp(texts::BothWays));
        else if (!options.overwrite && !options.append) Fail(Cp(texts::NoWay));
        else if (options.tables.empty()) Fail(Cp(texts::NoTables));
    }
};

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, const std::vector<bool>& held) {
    Parser parser(args, held);
    parser.ParseAll();
    // Without this test a lone --help would fail for naming no agenda. An unknown option beside
    // --help is still an error.
    if (parser.error.empty() && !parser.options.help && !parser.options.version) parser.CheckWhole();
    return {parser.options, parser.error};
}

} // namespace cli
