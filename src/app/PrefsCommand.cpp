/*
 * Turns the words of a prefs command into a request and applies it to the preference store of a
 * data folder. Parse settles the verb, key and typed value, RunPrefsCommand opens the store in the
 * mode the verb needs, and Run does the one operation and picks the exit code. VerbNamed and
 * OperandCount also serve PrefsCommandWords, so the word count it gives a caller agrees with what
 * Parse accepts. Results go to out; problems and log lines go to err.
 */
#include "app/PrefsCommand.hpp"

#include "app/Messages.hpp"

#include "platform/log/Log.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/time/GameClock.hpp"
#include "platform/trace/Timeline.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <string_view>
#include <variant>

namespace dz {

namespace {

constexpr const char* kUsage = "usage: dropzone [--data-dir DIR] prefs list | get KEY | set KEY int|float|string VALUE "
                               "| delete KEY";

enum class Verb { List, Get, Set, Delete };

// The key stays empty for List. The value matters for Set alone, where the alternative it holds,
// not a separate field, decides which type is stored.
struct PrefsRequest {
    Verb verb = Verb::List;
    std::string key;
    std::variant<int, float, std::string> value;
};

// The whole text must be the number: "12x" stops before the end and fails, and so do a leading
// space or plus sign. An int out of range, such as 2147483648, fails through ec. For a float,
// from_chars also accepts "inf" and "nan", so the caller has to test for those.
template <class T> std::optional<T> ParseNumber(std::string_view text)
{
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<Verb> VerbNamed(std::string_view word)
{
    if (word == "list") {
        return Verb::List;
    }
    if (word == "get") {
        return Verb::Get;
    }
    if (word == "set") {
        return Verb::Set;
    }
    if (word == "delete") {
        return Verb::Delete;
    }
    return std::nullopt;
}

// Counts the words after the verb: set takes KEY, TYPE and VALUE, hence 3. A new verb needs its
// count here, since Parse relies on it before indexing args.
std::size_t OperandCount(Verb verb)
{
    switch (verb) {
    case Verb::List: return 0;
    case Verb::Get: return 1;
    case Verb::Set: return 3;
    case Verb::Delete: return 1;
    }
    return 0;
}

// Fills request, or returns why the arguments do not make a command.
std::optional<std::string> Parse(const std::vector<std::string>& args, PrefsRequest& request)
{
    if (args.empty()) {
        return "no prefs command given";
    }
    const std::string& verb = args[0];
    std::optional<Verb> known = VerbNamed(verb);
    if (!known) {
        return "unknown prefs command: " + app::Quoted(verb);
    }
    request.verb = *known;
    std::size_t operands = OperandCount(request.verb);
    // This exact match is what makes args[1] to args[3] valid below: "set volume int 5" has 4
    // words, 3 operands and the verb.
    if (args.size() != operands + 1) {
        return "wrong number of arguments for prefs " + verb;
    }
    if (operands == 0) {
        return std::nullopt;
    }
    request.key = args[1];
    if (request.verb != Verb::Set) {
        return std::nullopt;
    }
    const std::string& type = args[2];
    const std::string& text = args[3];
    if (type == "int") {
        auto value = ParseNumber<int>(text);
        if (!value) {
            return "not a 32-bit int: " + app::Quoted(text);
        }
        request.value = *value;
    } else if (type == "float") {
        auto value = ParseNumber<float>(text);
        // The game reads a setting as a number to compute with: NaN or infinity is no setting.
        if (!value || !std::isfinite(*value)) {
            return "not a finite 32-bit float: " + app::Quoted(text);
        }
        request.value = *value;
    } else if (type == "string") {
        // The text is kept as given, so an empty string is a valid value.
        request.value = text;
    } else {
        return "unknown preference type: " + app::Quoted(type);
    }
    return std::nullopt;
}

// The listing is one entry a line and three fields a line, whatever a key or a string holds.
std::string ListField(std::string_view text)
{
    std::string field;
    field.reserve(text.size());
    for (char c : text) {
        switch (c) {
        // The backslash is escaped too, or a tab and a backslash followed by a "t" would list
        // alike. Now the first gives \t and the second \\t.
        case '\\': field += "\\\\"; break;
        case '\t': field += "\\t"; break;
        case '\n': field += "\\n"; break;
        case '\r': field += "\\r"; break;
        default: field.push_back(c);
        }
    }
    return field;
}

// The store must already be open, and open for writing when the verb is Set or Delete.
int Run(const PrefsRequest& request, PreferenceStore& store, std::ostream& out, std::ostream& err)
{
    switch (request.verb) {
    case Verb::List:
        for (const auto& entry : store.Entries()) {
            out << ListField(entry.key) << '\t' << PreferenceTypeName(entry.type) << '\t' << ListField(entry.value)
                << '\n';
        }
        return kPrefsExitOk;
    case Verb::Get:
        // Searching the entries tells an absent key from one that holds an empty string. The value
        // is printed raw, without the escapes of the listing.
        for (const auto& entry : store.Entries()) {
            if (entry.key == request.key) {
                out << entry.value << '\n';
                return kPrefsExitOk;
            }
        }
        err << "dropzone prefs: no key " << app::Quoted(request.key) << '\n';
        return kPrefsExitAbsent;
    case Verb::Set: {
        bool saved = false;
        if (const int* i = std::get_if<int>(&request.value)) {
            saved = store.SetInt(request.key, *i);
        } else if (const float* f = std::get_if<float>(&request.value)) {
            saved = store.SetFloat(request.key, *f);
        } else {
            saved = store.SetString(request.key, std::get<std::string>(request.value));
        }
        return saved ? kPrefsExitOk : kPrefsExitStoreFailed;
    }
    case Verb::Delete: return store.DeleteKey(request.key) ? kPrefsExitOk : kPrefsExitStoreFailed;
    }
    return kPrefsExitUsage;
}

} // namespace

std::size_t PrefsCommandWords(const std::vector<std::string>& args)
{
    std::optional<Verb> verb = args.empty() ? std::nullopt : VerbNamed(args[0]);
    if (!verb) {
        return args.size();
    }
    // The smaller count covers both a short and a long list: "set volume" gives min(2, 4) = 2, and
    // "get volume list" gives min(3, 2) = 2, which leaves "list" to the caller.
    return std::min(args.size(), OperandCount(*verb) + 1);
}

int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder, std::ostream& out,
                    std::ostream& err)
{
    PrefsRequest request;
    if (auto problem = Parse(args, request)) {
        err << "dropzone prefs: " << *problem << '\n' << kUsage << '\n';
        return kPrefsExitUsage;
    }
    // Checked after parsing, so a malformed command is reported as a usage error even when no
    // folder is known.
    if (dataFolder.empty()) {
        err << "dropzone prefs: no data folder: pass --data-dir DIR, or set DROPZONE_DATA_DIR or HOME\n";
        return kPrefsExitStoreFailed;
    }
    GameClock clock;
    Timeline timeline(clock);
    Log log(timeline);
    log.SetEcho(false);
    // Starts as the failure code, so a store that does not open needs no branch of its own.
    int code = kPrefsExitStoreFailed;
    {
        // The inner scope ends the store's life before the log is printed, so a line logged during
        // its destruction would still reach err.
        PreferenceStore store(log, timeline);
        // A look at the store writes nothing, so it works wherever the file can be read (a full disk included).
        bool reads = request.verb == Verb::List || request.verb == Verb::Get;
        auto file = dataFolder / kPreferencesFileName;
        if (reads ? store.OpenForReading(file) : store.Open(file)) {
            code = Run(request, store, out, err);
        }
    }
    app::PrintLog(log, err);
    return code;
}

} // namespace dz
