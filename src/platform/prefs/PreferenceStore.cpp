/*
 * Keeps typed preferences in a sorted map and passes each change on to the SQLite file behind it.
 * Opening clears the map and fills it from the file's rows, and from then on the getters look only
 * at the map. A change goes to the map first, then to the timeline, and last to the file if one is
 * open, so a failed commit still leaves the new value readable for this run. The folder lookup is
 * separate: it only works out a path and creates nothing.
 */
#include "platform/prefs/PreferenceStore.hpp"

#include "platform/log/Log.hpp"
#include "platform/trace/Timeline.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

namespace dz {

namespace {

PreferenceType TypeOf(const std::variant<int, float, std::string>& value)
{
    if (std::holds_alternative<int>(value)) {
        return PreferenceType::Int;
    }
    return std::holds_alternative<float>(value) ? PreferenceType::Float : PreferenceType::String;
}

std::string IntText(int value)
{
    // The longest int, -2147483648, takes 11 characters, so 16 are enough and the result needs no
    // error check. to_chars writes no terminating zero, hence the string is built from the two
    // ends.
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    return {digits, result.ptr};
}

std::string FloatText(float value)
{
    char digits[64];
    // Without a format or precision, to_chars picks the fewest digits that parse back to the same
    // float: 0.1f gives 0.1, not 0.100000001.
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    return {digits, result.ptr};
}

} // namespace

// These words are also what the file's type column holds, and TakeRows compares against them.
// Changing one here alone would make existing rows of that type unreadable.
std::string_view PreferenceTypeName(PreferenceType type)
{
    switch (type) {
    case PreferenceType::Int: return "int";
    case PreferenceType::Float: return "float";
    case PreferenceType::String: return "string";
    }
    // Reached only by a value outside the enumerators.
    return "string";
}

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& fromCommandLine)
{
    if (fromCommandLine && !fromCommandLine->empty()) {
        return *fromCommandLine;
    }
    // A missing variable becomes an empty view, because a string_view must not be built from a
    // null pointer. The checks below therefore treat unset and empty alike.
    auto variable = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    };
    // Used exactly as given: it may be relative, and no dropzone folder is added under it, unlike
    // the two fallbacks below.
    if (auto own = variable("DROPZONE_DATA_DIR"); !own.empty()) {
        return std::filesystem::path(own);
    }
    // The XDG rules say a relative value is to be ignored.
    if (std::filesystem::path xdg(variable("XDG_DATA_HOME")); xdg.is_absolute()) {
        return xdg / "dropzone";
    }
    if (auto home = variable("HOME"); !home.empty()) {
        return std::filesystem::path(home) / ".local" / "share" / "dropzone";
    }
    return {};
}

PreferenceStore::PreferenceStore(Log& log, Timeline& timeline) : log_(&log), timeline_(&timeline), file_(log) {}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Close()
{
    file_.Close();
}

bool PreferenceStore::Open(const std::filesystem::path& file, SyncLevel sync)
{
    // Values set before the file was opened are dropped here, not carried over into it.
    values_.clear();
    std::vector<PreferenceFile::Row> rows;
    bool opened = file_.Open(file, sync, rows);
    TakeRows(rows);
    return opened;
}

bool PreferenceStore::OpenForReading(const std::filesystem::path& file)
{
    values_.clear();
    // An earlier file has to be closed first, or later changes would be committed to it while
    // memory holds another file's values.
    file_.Close();
    std::vector<PreferenceFile::Row> rows;
    bool read = file_.ReadOnly(file, rows);
    TakeRows(rows);
    return read;
}

// Moves the keys and texts out of rows, so the caller must not use them afterwards. If a key came
// twice, the later row would win.
void PreferenceStore::TakeRows(std::vector<PreferenceFile::Row>& rows)
{
    for (PreferenceFile::Row& row : rows) {
        const std::optional<std::int64_t>& number = row.integer;
        // The range is checked on the 64-bit number before the cast: a stored 2147483648 is
        // ignored with a warning instead of wrapping to a negative int.
        if (row.type == "int" && number && *number >= std::numeric_limits<int>::min() &&
            *number <= std::numeric_limits<int>::max()) {
            values_.insert_or_assign(std::move(row.key), static_cast<int>(*number));
        } else if (row.type == "float" && number && *number >= 0 &&
                   *number <= std::numeric_limits<std::uint32_t>::max()) {
            // The integer is the float's bit pattern, not its value: 1065353216 (0x3F800000) reads
            // back as 1.0f.
            values_.insert_or_assign(std::move(row.key), std::bit_cast<float>(static_cast<std::uint32_t>(*number)));
        } else if (row.type == "string" && row.text) {
            values_.insert_or_assign(std::move(row.key), std::move(*row.text));
        } else {
            // Only another program writes rows like this; the rest of the file is still good.
            log_->Warning("Ignoring preference " + row.key + " of unreadable type " + row.type);
        }
    }
}

// The stored type must match exactly, and nothing is converted: a key holding the float 2.0 gives
// def here. GetFloat and GetString follow the same rule.
int PreferenceStore::GetInt(std::string_view key, int def) const
{
    auto found = values_.find(key);
    if (found == values_.end()) {
        return def;
    }
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const
{
    auto found = values_.find(key);
    if (found == values_.end()) {
        return def;
    }
    const float* value = std::get_if<float>(&found->second);
    return value != nullptr ? *value : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const
{
    auto found = values_.find(key);
    if (found != values_.end()) {
        if (const auto* value = std::get_if<std::string>(&found->second)) {
            return *value;
        }
    }
    return std::string(def);
}

bool PreferenceStore::HasKey(std::string_view key) const
{
    return values_.find(key) != values_.end();
}

bool PreferenceStore::SetInt(std::string_view key, int value)
{
    return Write(key, value);
}

bool PreferenceStore::SetFloat(std::string_view key, float value)
{
    return Write(key, value);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value)
{
    return Write(key, std::string(value));
}

// Replaces the type along with the value, so a key that held an int can become a string. Writing
// an equal value is not skipped: it is recorded and committed again.
bool PreferenceStore::Write(std::string_view key, const Value& value)
{
    auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
    std::string_view typeName = PreferenceTypeName(TypeOf(value));
    {
        // Ended before the SQL runs, so that an error line about it comes after it on the timeline.
        auto event = timeline_->Record("pref");
        event.Str("key", key).Str("type", typeName);
        if (const int* i = std::get_if<int>(&value)) {
            event.Int("value", *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            event.Float("value", *f);
        } else {
            event.Str("value", std::get<std::string>(value));
        }
    }
    // With no file there is nothing to commit, which counts as success.
    if (!file_.IsOpen()) {
        return true;
    }
    if (const int* i = std::get_if<int>(&value)) {
        return file_.Upsert(key, typeName, *i);
    }
    if (const float* f = std::get_if<float>(&value)) {
        // As its bit pattern: SQLite turns a NaN into NULL, and the game must read back what it wrote.
        return file_.Upsert(key, typeName, static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(*f)));
    }
    return file_.Upsert(key, typeName, std::string_view(std::get<std::string>(value)));
}

bool PreferenceStore::DeleteKey(std::string_view key)
{
    auto found = values_.find(key);
    // Deleting a key that memory does not hold succeeds without an event or a commit.
    if (found == values_.end()) {
        return true;
    }
    values_.erase(found);
    timeline_->Record("pref").Str("key", key).Bool("deleted", true);
    return !file_.IsOpen() || file_.Delete(key);
}

bool PreferenceStore::DeleteAll()
{
    // The events need the keys, so they are recorded before the map is cleared. The file's delete
    // below runs even when memory was already empty.
    for (const auto& entry : values_) {
        timeline_->Record("pref").Str("key", entry.first).Bool("deleted", true);
    }
    values_.clear();
    return !file_.IsOpen() || file_.DeleteAll();
}

std::vector<PreferenceStore::Entry> PreferenceStore::Entries() const
{
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        PreferenceType type = TypeOf(value);
        if (const int* i = std::get_if<int>(&value)) {
            entries.push_back(Entry{key, type, IntText(*i)});
        } else if (const float* f = std::get_if<float>(&value)) {
            entries.push_back(Entry{key, type, FloatText(*f)});
        } else {
            entries.push_back(Entry{key, type, std::get<std::string>(value)});
        }
    }
    return entries;
}

} // namespace dz
