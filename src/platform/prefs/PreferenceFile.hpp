#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dz {

class Log;

// The SQLite file under the preference store: opens it with its checks, sets a broken one aside (renamed, never
// overwritten) and starts a fresh one, reads its rows, and commits one change at a time. It knows rows, not
// the store's typed values. Another process of the game may hold the file's write lock for a moment (the
// `prefs` command beside a running game, two commands at once): a change waits for it, and tries again, before
// it is reported as failed. Owned by PreferenceStore.
class PreferenceFile {
  public:
    // How hard each commit pushes to the disk. With the WAL journal, Normal already survives the process being
    // killed at any moment (the commit is in the OS's hands when the call returns), which is what a game meets
    // when the player swipes it away; Full adds an fsync of the log per commit, which only a power cut or a
    // kernel crash needs. Normal is the default: BM_PrefsWrite measured about 30 us a write at Normal against
    // 150-190 us at Full on the development machines, and an fsync on a phone's flash can stall a frame.
    enum class SyncLevel { Normal, Full };
    static constexpr SyncLevel kDefaultSyncLevel = SyncLevel::Normal;

    // How long one attempt waits for another process's lock, and how many attempts a change or an open makes.
    // A writer holds the lock for one short transaction, well under a millisecond on these machines, so the
    // wait is only ever long when the other process is stuck; a few seconds bound what a frame can lose then.
    static constexpr int kDefaultBusyTimeoutMs = 2000;
    static constexpr int kAttempts = 3;

    // A row as stored: its key, its type column, and its value as an integer or as text.
    struct Row {
        std::string key;
        std::string type;
        std::optional<std::int64_t> integer;
        std::optional<std::string> text;
    };

    explicit PreferenceFile(Log& log);
    ~PreferenceFile();
    PreferenceFile(const PreferenceFile&) = delete;
    PreferenceFile& operator=(const PreferenceFile&) = delete;

    // Opens (or creates) the file and reads its rows into rows. A file that is not a sound store of ours is set
    // aside next to it and a fresh one started. False only when no file could be made at all, or when the path
    // (or one of SQLite's companions of it) is a FIFO, a folder or a device: reading one could wait forever.
    bool Open(const std::filesystem::path& file, SyncLevel sync, std::vector<Row>& rows);
    // Reads the rows of the file without writing anything to it, for a look at the store that must work where
    // the file can be read (a full disk, a read-only folder). No file is no rows, and nothing is created. The
    // file is not kept open: IsOpen() stays false and every change fails.
    bool ReadOnly(const std::filesystem::path& file, std::vector<Row>& rows);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& Path() const { return file_; }
    // The journal mode and synchronous level SQLite reports; empty and -1 without a file.
    std::string JournalMode() const;
    int SynchronousLevel() const;

    // Each commits one change, or logs why it could not and returns false.
    bool Upsert(std::string_view key, std::string_view type, std::int64_t value);
    bool Upsert(std::string_view key, std::string_view type, std::string_view text);
    bool Delete(std::string_view key);
    bool DeleteAll();

    // How long an attempt waits for a lock, from now on; tests that hold a lock on purpose shorten it.
    void SetBusyTimeout(int milliseconds);

  private:
    // Makes the folder the file goes in (an existing one is left as it is); false, with an error line, when it cannot.
    bool MakeFolderFor(const std::filesystem::path& file);
    enum class OpenResult { Ok, Unusable, Busy, Failed };
    // ReadOnly shares SQLite's locks with writers; Immutable reads the main file alone, without its lock memory.
    enum class Access { ReadWrite, ReadOnly, Immutable };
    OpenResult TryOpen(const std::filesystem::path& file, SyncLevel sync, std::vector<Row>& rows, std::string& why,
                       Access access = Access::ReadWrite);
    OpenResult TryRead(const std::filesystem::path& file, std::vector<Row>& rows, std::string& why, Access access);
    bool PrepareStatements(int& rc);
    bool LoadRows(std::vector<Row>& rows, std::string& why);
    bool SetAside(const std::filesystem::path& file, const std::string& why);
    // key is empty for a statement that touches every row.
    bool StepWrite(sqlite3_stmt* statement, std::optional<std::string_view> key);
    void CloseDatabase();

    Log* log_;
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

} // namespace dz
