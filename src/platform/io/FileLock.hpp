#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dz {

// An advisory lock that every process (and every World) writing one file takes around its read, merge and
// replace, so that two runs sharing a data folder add up rather than write over each other. Held on a lock file
// of its own beside the data, which is never removed: a lock on a file that another process has just unlinked
// locks nothing. Released when the object goes, and by the system when the process dies, so a killed run never
// leaves it held. Move-only; owned by the scope that writes.
class FileLock {
  public:
    // Waits until no other holder has the lock on lockFile (created when absent), or fails with why: a lock file
    // that cannot be made, or one that is not a regular file.
    static std::optional<FileLock> Acquire(const std::filesystem::path& lockFile, std::string& why);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

  private:
    explicit FileLock(int fd) : fd_(fd) {}
    void Release();

    int fd_ = -1;
};

} // namespace dz
