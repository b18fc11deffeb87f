#pragma once

#include "platform/prefs/PreferenceFile.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
// so reads never touch SQLite; each write is its own committed transaction in a WAL-mode SQLite file (see
// PreferenceFile, which also sets a broken file aside). Without an open file (tests, worlds without a data
// folder) it is a plain in-memory store.
class PreferenceStore {
  public:
    using SyncLevel = PreferenceFile::SyncLevel;
    static constexpr SyncLevel kDefaultSyncLevel = PreferenceFile::kDefaultSyncLevel;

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
    // Loads the file into memory without writing to it or keeping it open (see PreferenceFile::ReadOnly): for
    // commands that only read. Changes afterwards are kept in memory only, as without a file.
    bool OpenForReading(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    const std::filesystem::path& File() const { return file_.Path(); }
    // What the open file runs with, read back from SQLite: the journal mode ("wal") and the synchronous level
    // (1 for Normal, 2 for Full). Empty and -1 without a file.
    std::string JournalMode() const { return file_.JournalMode(); }
    int SynchronousLevel() const { return file_.SynchronousLevel(); }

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

    // How long a commit waits for another process's lock (PreferenceFile::kDefaultBusyTimeoutMs unless set).
    void SetBusyTimeout(int milliseconds) { file_.SetBusyTimeout(milliseconds); }

  private:
    using Value = std::variant<int, float, std::string>;

    bool Write(std::string_view key, const Value& value);
    void TakeRows(std::vector<PreferenceFile::Row>& rows);

    Log* log_;
    Timeline* timeline_;
    std::map<std::string, Value, std::less<>> values_;
    PreferenceFile file_;
};

} // namespace dz
