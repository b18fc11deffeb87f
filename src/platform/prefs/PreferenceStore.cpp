#include "platform/prefs/PreferenceStore.hpp"

#include "platform/io/Files.hpp"
#include "platform/log/Log.hpp"
#include "platform/trace/Timeline.hpp"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <sqlite3.h>

namespace dz {

namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs ("
                                "key TEXT NOT NULL PRIMARY KEY, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert = "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

// SQLite's own companions of a database file; a set-aside file takes them along, or a fresh file at the old
// path would replay a stale log into itself.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr int kMaxSetAsideAttempts = 1000;

// A view's data may be null when it is empty, and SQLite binds a null pointer as SQL NULL.
const char* TextData(std::string_view text)
{
    return text.data() != nullptr ? text.data() : "";
}

std::string_view ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// The file cannot be ours (or anyone's) as it stands, as opposed to a passing condition such as another
// process holding a lock, where setting a sound file aside would lose the player's settings.
bool MeansUnusable(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_CANTOPEN: return true;
    default: return false;
    }
}

std::string UtcStamp(std::chrono::system_clock::time_point when)
{
    std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::size_t n = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return {text, n};
}

// SQLite opens a file's -wal and rebuilds its -shm before it reads the header that would have said the file is
// not a database at all; a file without the magic is turned away before SQLite sees it.
bool HasSqliteMagic(const std::filesystem::path& file)
{
    static constexpr char kMagic[] = "SQLite format 3";
    char head[sizeof kMagic] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(head, sizeof head);
    return in.gcount() == static_cast<std::streamsize>(sizeof head) && std::memcmp(head, kMagic, sizeof head) == 0;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix)
{
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// Runs one statement to its end, keeping the first column of its first row.
bool Exec(sqlite3* db, const char* sql, std::string* firstRow, int& rc)
{
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (firstRow != nullptr && firstRow->empty()) {
                *firstRow = ColumnText(statement, 0);
            }
        }
        if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_OK;
}

PreferenceType TypeOf(const std::variant<int, float, std::string>& value)
{
    if (std::holds_alternative<int>(value)) {
        return PreferenceType::Int;
    }
    return std::holds_alternative<float>(value) ? PreferenceType::Float : PreferenceType::String;
}

std::string IntText(int value)
{
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    return {digits, result.ptr};
}

std::string FloatText(float value)
{
    char digits[64];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    return {digits, result.ptr};
}

} // namespace

std::string_view PreferenceTypeName(PreferenceType type)
{
    switch (type) {
    case PreferenceType::Int: return "int";
    case PreferenceType::Float: return "float";
    case PreferenceType::String: return "string";
    }
    return "string";
}

std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& fromCommandLine)
{
    if (fromCommandLine && !fromCommandLine->empty()) {
        return *fromCommandLine;
    }
    auto variable = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    };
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

PreferenceStore::PreferenceStore(Log& log, Timeline& timeline)
    : log_(&log), timeline_(&timeline), wallClock_(&std::chrono::system_clock::now)
{
}

PreferenceStore::~PreferenceStore()
{
    CloseDatabase();
}

void PreferenceStore::Close()
{
    CloseDatabase();
    file_.clear();
}

void PreferenceStore::CloseDatabase()
{
    for (sqlite3_stmt** statement : {&upsert_, &deleteOne_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

bool PreferenceStore::Open(const std::filesystem::path& file, SyncLevel sync)
{
    Close();
    values_.clear();
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (ec) {
        log_->Error("Cannot create the preferences folder " + file.parent_path().string() + " (" + ec.message() +
                    "); preferences are kept in memory only");
        return false;
    }
    std::string why;
    OpenResult result = TryOpen(file, sync, why);
    if (result == OpenResult::Unusable) {
        if (!SetAside(file, why)) {
            return false;
        }
        result = TryOpen(file, sync, why);
    }
    if (result != OpenResult::Ok) {
        log_->Error("Cannot open the preferences file " + file.string() + " (" + why +
                    "); preferences are kept in memory only");
        return false;
    }
    file_ = file;
    return true;
}

std::string PreferenceStore::JournalMode() const
{
    std::string mode;
    int rc = SQLITE_OK;
    if (db_ == nullptr || !Exec(db_, "PRAGMA journal_mode", &mode, rc)) {
        return {};
    }
    return mode;
}

int PreferenceStore::SynchronousLevel() const
{
    std::string level;
    int rc = SQLITE_OK;
    if (db_ == nullptr || !Exec(db_, "PRAGMA synchronous", &level, rc) || level.empty()) {
        return -1;
    }
    return std::atoi(level.c_str());
}

PreferenceStore::OpenResult PreferenceStore::TryOpen(const std::filesystem::path& file, SyncLevel sync,
                                                     std::string& why)
{
    auto fail = [&](int rc, OpenResult result) {
        why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        CloseDatabase();
        values_.clear();
        return result;
    };
    bool existed = PathExists(file);
    std::error_code ec;
    if (existed && std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) > 0 &&
        !HasSqliteMagic(file)) {
        why = "not an SQLite file";
        return OpenResult::Unusable;
    }
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        return fail(rc, existed && MeansUnusable(rc) ? OpenResult::Unusable : OpenResult::Failed);
    }
    // Until the file has passed its checks, closing must not fold its log into it: a file set aside keeps its
    // bytes as they were found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    auto classify = [](int code) { return MeansUnusable(code) ? OpenResult::Unusable : OpenResult::Failed; };

    std::string verdict;
    if (!Exec(db_, "PRAGMA integrity_check", &verdict, rc)) {
        return fail(rc, classify(rc));
    }
    if (verdict != "ok") {
        CloseDatabase();
        values_.clear();
        why = "integrity check: " + verdict;
        return OpenResult::Unusable;
    }
    // Only reads so far, and a prefs table of another shape (another program's file, or ours from a later
    // version) must show before anything writes to the file.
    std::string tables;
    if (!Exec(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &tables, rc)) {
        return fail(rc, classify(rc));
    }
    bool fresh = tables == "0";
    if (!fresh) {
        if (!PrepareStatements(rc)) {
            return fail(rc, (rc & 0xff) == SQLITE_ERROR ? OpenResult::Unusable : classify(rc));
        }
        if (!LoadRows(why)) {
            rc = sqlite3_errcode(db_);
            return fail(rc, classify(rc));
        }
    }

    std::string mode;
    if (!Exec(db_, "PRAGMA journal_mode = WAL", &mode, rc)) {
        return fail(rc, classify(rc));
    }
    if (mode != "wal") {
        log_->Warning("The preferences file " + file.string() + " runs in journal mode " + mode + ", not wal");
    }
    // Why Normal is the default: see SyncLevel.
    const char* syncPragma = sync == SyncLevel::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL";
    if (!Exec(db_, syncPragma, nullptr, rc)) {
        return fail(rc, classify(rc));
    }
    if (fresh && !(Exec(db_, kSchema, nullptr, rc) && PrepareStatements(rc))) {
        return fail(rc, classify(rc));
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
}

bool PreferenceStore::PrepareStatements(int& rc)
{
    for (auto [sql, statement] : {std::pair{kUpsert, &upsert_}, {kDeleteOne, &deleteOne_}, {kDeleteAll, &deleteAll_}}) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

bool PreferenceStore::LoadRows(std::string& why)
{
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(ColumnText(select, 0));
        std::string_view type = ColumnText(select, 1);
        int storage = sqlite3_column_type(select, 2);
        sqlite3_int64 number = sqlite3_column_int64(select, 2);
        if (type == "int" && storage == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            values_.insert_or_assign(std::move(key), static_cast<int>(number));
        } else if (type == "float" && storage == SQLITE_INTEGER && number >= 0 &&
                   number <= std::numeric_limits<std::uint32_t>::max()) {
            values_.insert_or_assign(std::move(key), std::bit_cast<float>(static_cast<std::uint32_t>(number)));
        } else if (type == "string" && storage == SQLITE_TEXT) {
            values_.insert_or_assign(std::move(key), std::string(ColumnText(select, 2)));
        } else {
            // Only another program writes rows like this; the rest of the file is still good.
            log_->Warning("Ignoring preference " + key + " of unreadable type " + std::string(type));
        }
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

bool PreferenceStore::SetAside(const std::filesystem::path& file, const std::string& why)
{
    std::string stamp = ".corrupt-" + UtcStamp(wallClock_());
    for (int attempt = 0; attempt < kMaxSetAsideAttempts; ++attempt) {
        auto target = WithSuffix(file, attempt == 0 ? stamp : stamp + "-" + std::to_string(attempt));
        bool taken = PathExists(target);
        for (const char* suffix : kCompanionSuffixes) {
            taken = taken || PathExists(WithSuffix(target, suffix));
        }
        if (taken) {
            continue;
        }
        int error = RenameNoReplace(file, target);
        if (error == EEXIST) {
            continue;
        }
        if (error != 0) {
            log_->Error("Cannot set aside the broken preferences file " + file.string() + " (" + why +
                        "): " + std::strerror(error) + "; preferences are kept in memory only");
            return false;
        }
        for (const char* suffix : kCompanionSuffixes) {
            auto companion = WithSuffix(file, suffix);
            if (!PathExists(companion)) {
                continue;
            }
            error = RenameNoReplace(companion, WithSuffix(target, suffix));
            if (error != 0) {
                log_->Error("Set aside the broken preferences file " + file.string() + " as " + target.string() +
                            " but cannot move " + companion.string() + ": " + std::strerror(error) +
                            "; preferences are kept in memory only");
                return false;
            }
        }
        log_->Error("The preferences file " + file.string() + " is unusable (" + why + "); set aside as " +
                    target.string() + ", starting from defaults");
        return true;
    }
    log_->Error("Cannot set aside the broken preferences file " + file.string() + " (" + why +
                "): no free name; preferences are kept in memory only");
    return false;
}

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
    if (db_ == nullptr) {
        return true;
    }
    sqlite3_bind_text64(upsert_, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(upsert_, 2, typeName.data(), typeName.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        // As its bit pattern: SQLite turns a NaN into NULL, and the game must read back what it wrote.
        sqlite3_bind_int64(upsert_, 3, static_cast<sqlite3_int64>(std::bit_cast<std::uint32_t>(*f)));
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text64(upsert_, 3, TextData(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return StepWrite(upsert_, key);
}

bool PreferenceStore::DeleteKey(std::string_view key)
{
    auto found = values_.find(key);
    if (found == values_.end()) {
        return true;
    }
    values_.erase(found);
    timeline_->Record("pref").Str("key", key).Bool("deleted", true);
    if (db_ == nullptr) {
        return true;
    }
    sqlite3_bind_text64(deleteOne_, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return StepWrite(deleteOne_, key);
}

bool PreferenceStore::DeleteAll()
{
    for (const auto& entry : values_) {
        timeline_->Record("pref").Str("key", entry.first).Bool("deleted", true);
    }
    values_.clear();
    return db_ == nullptr || StepWrite(deleteAll_, std::nullopt);
}

bool PreferenceStore::StepWrite(sqlite3_stmt* statement, std::optional<std::string_view> key)
{
    int rc = sqlite3_step(statement);
    std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    // The bindings point into the caller's strings, which are about to go.
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) {
        std::string what = key ? "the preference " + std::string(*key) : std::string("the deletion of all preferences");
        log_->Error("Cannot save " + what + " to " + file_.string() + ": " + error);
        return false;
    }
    return true;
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
