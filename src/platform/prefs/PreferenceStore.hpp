#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dz {

class Log;
class Timeline;

constexpr const char* kPreferencesFileName = "prefs.sqlite";

enum class PreferenceType { Int, Float, String };

std::string_view PreferenceTypeName(PreferenceType type);

// The folder that holds the player's files on this device: the command line's --data-dir, else
// $DROPZONE_DATA_DIR, else $XDG_DATA_HOME/dropzone, else $HOME/.local/share/dropzone. Empty when none of them
// is set, which means "no data folder": the world keeps its preferences in memory.
std::filesystem::path ResolveDataFolder(const std::optional<std::filesystem::path>& fromCommandLine);

// The per-device key-value store of ints, floats and strings, owned by the World. Every row is held in memory,
// so reads never touch SQLite; each write is its own committed transaction in a WAL-mode SQLite file. Without
// an open file (tests, worlds without a data folder) it is a plain in-memory store.
class PreferenceStore {
  public:
    // How hard each commit pushes to the disk. With the WAL journal, Normal already survives the process being
    // killed at any moment (the commit is in the OS's hands when the call returns), which is what a game meets
    // when the player swipes it away; Full adds an fsync of the log per commit, which only a power cut or a
    // kernel crash needs. Normal is the default: BM_PrefsWrite measured about 30 us a write at Normal against
    // 150-190 us at Full on the development machines, and an fsync on a phone's flash can stall a frame.
    enum class SyncLevel { Normal, Full };
    static constexpr SyncLevel kDefaultSyncLevel = SyncLevel::Normal;

    using WallClock = std::chrono::system_clock::time_point (*)();

    struct Entry {
        std::string key;
        PreferenceType type;
        std::string value;
    };

    PreferenceStore(Log& log, Timeline& timeline);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens (or creates) the store file and loads it, replacing what was in memory. A file that is not a sound
    // store of ours is set aside next to it and a fresh one started. False only when no file could be made at
    // all; the store then goes on in memory.
    bool Open(const std::filesystem::path& file, SyncLevel sync = kDefaultSyncLevel);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }
    // What the open file runs with, read back from SQLite: the journal mode ("wal") and the synchronous level
    // (1 for Normal, 2 for Full). Empty and -1 without a file.
    std::string JournalMode() const;
    int SynchronousLevel() const;

    int GetInt(std::string_view key) const { return GetInt(key, 0); }
    int GetInt(std::string_view key, int def) const;
    float GetFloat(std::string_view key) const { return GetFloat(key, 0.0f); }
    float GetFloat(std::string_view key, float def) const;
    std::string GetString(std::string_view key) const { return GetString(key, {}); }
    std::string GetString(std::string_view key, std::string_view def) const;
    bool HasKey(std::string_view key) const;

    // Each returns false when the change could not be committed to the file; memory has it regardless, so the
    // game goes on with it. The CLI uses the result, the game need not.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Every entry in key order, values as text (floats in the shortest form that reads back exactly).
    std::vector<Entry> Entries() const;

    // The set-aside name of a broken file is the one thing here that reads the wall clock; tests pin it.
    void SetWallClock(WallClock clock) { wallClock_ = clock; }

  private:
    using Value = std::variant<int, float, std::string>;

    enum class OpenResult { Ok, Unusable, Failed };
    OpenResult TryOpen(const std::filesystem::path& file, SyncLevel sync, std::string& why);
    bool PrepareStatements(int& rc);
    bool LoadRows(std::string& why);
    bool SetAside(const std::filesystem::path& file, const std::string& why);
    bool Write(std::string_view key, const Value& value);
    // key is empty for a statement that touches every row.
    bool StepWrite(sqlite3_stmt* statement, std::optional<std::string_view> key);
    void CloseDatabase();

    Log* log_;
    Timeline* timeline_;
    WallClock wallClock_;
    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

} // namespace dz
