#include "platform/prefs/PreferenceFile.hpp"

#include "platform/io/Files.hpp"
#include "platform/log/Log.hpp"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sqlite3.h>
#include <utility>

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
constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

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

// A FIFO, folder or device where the file or a companion of it should be: SQLite would open it and then wait on
// its first read for ever. A missing one is fine (SQLite makes it); a symbolic link counts as what it points to.
std::optional<std::filesystem::path> NotARegularFile(const std::filesystem::path& file)
{
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::path path = WithSuffix(file, suffix);
        std::filesystem::file_status status = std::filesystem::status(path, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            return path;
        }
    }
    return std::nullopt;
}

// A file: URI for a path, every byte outside the unreserved set escaped, so a '?' or '#' in a folder's name
// stays part of the path.
std::string FileUri(const std::filesystem::path& file, const char* query)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (char ch : std::filesystem::absolute(file).string()) {
        auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?" + query;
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

} // namespace

PreferenceFile::PreferenceFile(Log& log) : log_(&log) {}

PreferenceFile::~PreferenceFile()
{
    CloseDatabase();
}

void PreferenceFile::Close()
{
    CloseDatabase();
    file_.clear();
}

void PreferenceFile::CloseDatabase()
{
    for (sqlite3_stmt** statement : {&upsert_, &deleteOne_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

bool PreferenceFile::MakeFolderFor(const std::filesystem::path& file)
{
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (ec) {
        log_->Error("Cannot create the preferences folder " + file.parent_path().string() + " (" + ec.message() +
                    "); preferences are kept in memory only");
        return false;
    }
    return true;
}

bool PreferenceFile::Open(const std::filesystem::path& file, SyncLevel sync, std::vector<Row>& rows)
{
    Close();
    rows.clear();
    if (!MakeFolderFor(file)) {
        return false;
    }
    std::string why;
    OpenResult result = OpenResult::Busy;
    for (int attempt = 0; attempt < kAttempts && result == OpenResult::Busy; ++attempt) {
        result = TryOpen(file, sync, rows, why);
    }
    if (result == OpenResult::Unusable) {
        if (!SetAside(file, why)) {
            return false;
        }
        result = TryOpen(file, sync, rows, why);
    }
    if (result != OpenResult::Ok) {
        log_->Error("Cannot open the preferences file " + file.string() + " (" + why +
                    "); preferences are kept in memory only");
        return false;
    }
    file_ = file;
    return true;
}

bool PreferenceFile::ReadOnly(const std::filesystem::path& file, std::vector<Row>& rows)
{
    Close();
    rows.clear();
    // The folder is made as the game makes it (an existing one is left as it is), so that a path through a
    // file is reported the same way.
    if (!MakeFolderFor(file)) {
        return false;
    }
    std::string why;
    OpenResult result = OpenResult::Busy;
    for (int attempt = 0; attempt < kAttempts && result == OpenResult::Busy; ++attempt) {
        result = PathExists(file) ? TryOpen(file, kDefaultSyncLevel, rows, why, Access::ReadOnly) : OpenResult::Ok;
    }
    // As when the game opens it: a broken file is set aside, and what is left to read is nothing.
    if (result == OpenResult::Unusable) {
        rows.clear();
        return SetAside(file, why);
    }
    CloseDatabase();
    if (result != OpenResult::Ok) {
        log_->Error("Cannot read the preferences file " + file.string() + " (" + why + ")");
        return false;
    }
    return true;
}

PreferenceFile::OpenResult PreferenceFile::TryRead(const std::filesystem::path& file, std::vector<Row>& rows,
                                                   std::string& why, Access access)
{
    if (std::filesystem::is_regular_file(file) && std::filesystem::file_size(file) > 0 && !HasSqliteMagic(file)) {
        why = "not an SQLite file";
        return OpenResult::Unusable;
    }
    // SQLite's read-only open still makes and grows the lock memory beside a WAL file, which a full disk refuses.
    // When the log holds nothing the main file is the whole store, and the file can be read on its own; a writer
    // that comes meanwhile writes to the log, not to the main file.
    auto retryAlone = [&](int rc) {
        int code = rc & 0xff;
        std::error_code ec;
        auto wal = WithSuffix(file, "-wal");
        bool logEmpty = !PathExists(wal) || std::filesystem::file_size(wal, ec) == 0;
        if (access == Access::ReadOnly && logEmpty &&
            (code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_READONLY || code == SQLITE_FULL)) {
            CloseDatabase();
            rows.clear();
            return TryRead(file, rows, why, Access::Immutable);
        }
        why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        CloseDatabase();
        rows.clear();
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
            return OpenResult::Busy;
        }
        return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT ? OpenResult::Unusable
                                                                                        : OpenResult::Failed;
    };
    int rc = access == Access::Immutable ? sqlite3_open_v2(FileUri(file, "immutable=1").c_str(), &db_,
                                                           SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                                         : sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        return retryAlone(rc);
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    std::string verdict;
    if (!Exec(db_, "PRAGMA integrity_check", &verdict, rc)) {
        return retryAlone(rc);
    }
    if (verdict != "ok") {
        CloseDatabase();
        rows.clear();
        why = "integrity check: " + verdict;
        return OpenResult::Unusable;
    }
    std::string tables;
    if (!Exec(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &tables, rc)) {
        return retryAlone(rc);
    }
    if (tables != "0" && !LoadRows(rows, why)) {
        return retryAlone(sqlite3_errcode(db_));
    }
    return OpenResult::Ok;
}

std::string PreferenceFile::JournalMode() const
{
    std::string mode;
    int rc = SQLITE_OK;
    if (db_ == nullptr || !Exec(db_, "PRAGMA journal_mode", &mode, rc)) {
        return {};
    }
    return mode;
}

int PreferenceFile::SynchronousLevel() const
{
    std::string level;
    int rc = SQLITE_OK;
    if (db_ == nullptr || !Exec(db_, "PRAGMA synchronous", &level, rc) || level.empty()) {
        return -1;
    }
    return std::atoi(level.c_str());
}

PreferenceFile::OpenResult PreferenceFile::TryOpen(const std::filesystem::path& file, SyncLevel sync,
                                                   std::vector<Row>& rows, std::string& why, Access access)
{
    auto fail = [&](int rc, OpenResult result) {
        why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        CloseDatabase();
        rows.clear();
        // Another process held the file's lock past the wait: the file is sound, and the next attempt may do.
        return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED ? OpenResult::Busy : result;
    };
    if (std::optional<std::filesystem::path> odd = NotARegularFile(file)) {
        why = odd->string() + " is not a regular file";
        return OpenResult::Failed;
    }
    if (access != Access::ReadWrite) {
        return TryRead(file, rows, why, access);
    }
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
    // Waits out another process's write lock instead of failing at once.
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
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
        rows.clear();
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
        if (!LoadRows(rows, why)) {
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

bool PreferenceFile::PrepareStatements(int& rc)
{
    for (auto [sql, statement] : {std::pair{kUpsert, &upsert_}, {kDeleteOne, &deleteOne_}, {kDeleteAll, &deleteAll_}}) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
        if (rc != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

bool PreferenceFile::LoadRows(std::vector<Row>& rows, std::string& why)
{
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        Row row;
        row.key = ColumnText(select, 0);
        row.type = ColumnText(select, 1);
        switch (sqlite3_column_type(select, 2)) {
        case SQLITE_INTEGER: row.integer = sqlite3_column_int64(select, 2); break;
        case SQLITE_TEXT: row.text = std::string(ColumnText(select, 2)); break;
        default: break;
        }
        rows.push_back(std::move(row));
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

bool PreferenceFile::SetAside(const std::filesystem::path& file, const std::string& why)
{
    std::string moveWhy;
    std::optional<std::filesystem::path> target = SetFileAside(file, moveWhy, kCompanionSuffixes);
    if (!target) {
        log_->Error("Cannot set aside the broken preferences file " + file.string() + " (" + why + "): " + moveWhy +
                    "; preferences are kept in memory only");
        return false;
    }
    log_->Error("The preferences file " + file.string() + " is unusable (" + why + "); set aside as " +
                target->string() + ", starting from defaults");
    return true;
}

void PreferenceFile::SetBusyTimeout(int milliseconds)
{
    busyTimeoutMs_ = milliseconds;
    if (db_ != nullptr) {
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
    }
}

bool PreferenceFile::Upsert(std::string_view key, std::string_view type, std::int64_t value)
{
    sqlite3_bind_text64(upsert_, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(upsert_, 2, TextData(type), type.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int64(upsert_, 3, static_cast<sqlite3_int64>(value));
    return StepWrite(upsert_, key);
}

bool PreferenceFile::Upsert(std::string_view key, std::string_view type, std::string_view text)
{
    sqlite3_bind_text64(upsert_, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(upsert_, 2, TextData(type), type.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text64(upsert_, 3, TextData(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    return StepWrite(upsert_, key);
}

bool PreferenceFile::Delete(std::string_view key)
{
    sqlite3_bind_text64(deleteOne_, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return StepWrite(deleteOne_, key);
}

bool PreferenceFile::DeleteAll()
{
    return StepWrite(deleteAll_, std::nullopt);
}

bool PreferenceFile::StepWrite(sqlite3_stmt* statement, std::optional<std::string_view> key)
{
    int rc = SQLITE_OK;
    std::string error;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        rc = sqlite3_step(statement);
        error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        // Busy after the wait: another process still holds the lock; the change has not happened, try again.
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) {
            break;
        }
    }
    // The bindings point into the caller's strings, which are about to go.
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) {
        std::string what = key ? "the preference " + std::string(*key) : std::string("the deletion of all preferences");
        log_->Error("Cannot save " + what + " to " + file_.string() + ": " + error);
        return false;
    }
    return true;
}

} // namespace dz
