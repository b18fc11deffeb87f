#include "platform/io/FileLock.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dz {

std::optional<FileLock> FileLock::Acquire(const std::filesystem::path& lockFile, std::string& why)
{
    // O_NONBLOCK: a FIFO put in the lock file's place must not stall the open.
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot open the lock " + lockFile.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    FileLock lock(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "the lock " + lockFile.string() + " is not a regular file";
        return std::nullopt;
    }
    // The holder keeps it for one small read and write, so the wait is short unless that process is stopped.
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        why = "cannot lock " + lockFile.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return lock;
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock::~FileLock()
{
    Release();
}

void FileLock::Release()
{
    if (fd_ >= 0) {
        // Closing the only descriptor of the open file releases its lock.
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace dz
