#include "platform/io/Files.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dz {

namespace {

constexpr int kMaxSetAsideAttempts = 1000;
constexpr int kMaxTemporaryAttempts = 1000;
// A file being written is named file + this + the writer's process id + "-" + a number.
constexpr const char* kTemporaryInfix = ".new-";

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

// Closes a descriptor when the scope ends, whatever path leaves it.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // The close result counts: on some file systems a deferred write error shows only there.
    int Close()
    {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes, std::string& why)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            why = "write failed: " + ErrnoText(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename itself lives in the folder's entry list; without this a power cut may bring the old name back.
void SyncFolder(const std::filesystem::path& folder)
{
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) {
        ::fsync(dir.Get());
    }
}

} // namespace

bool PathExists(const std::filesystem::path& path)
{
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

ReadFileResult ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                             std::string& why)
{
    out.clear();
    // Without O_NONBLOCK, opening a FIFO for reading waits for a writer that may never come.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            return ReadFileResult::Missing;
        }
        why = "cannot open: " + ErrnoText(errno);
        return ReadFileResult::Failed;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        why = "cannot inspect: " + ErrnoText(errno);
        return ReadFileResult::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
        return ReadFileResult::Failed;
    }
    std::array<char, 16384> chunk{};
    for (;;) {
        ssize_t n = ::read(fd.Get(), chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            why = "read failed: " + ErrnoText(errno);
            return ReadFileResult::Failed;
        }
        if (n == 0) {
            return ReadFileResult::Ok;
        }
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            why = "larger than " + std::to_string(maxBytes) + " bytes";
            out.clear();
            return ReadFileResult::TooLarge;
        }
        out.append(chunk.data(), static_cast<std::size_t>(n));
    }
}

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& why, bool durable)
{
    // Each write has a name of its own, made exclusively: two writers sharing one name would truncate each
    // other's bytes and could rename a half-written file into place.
    std::filesystem::path fresh;
    int created = -1;
    for (int attempt = 0; attempt < kMaxTemporaryAttempts && created < 0; ++attempt) {
        fresh = file;
        fresh += std::string(kTemporaryInfix) + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        created = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (created < 0 && errno != EEXIST) {
            break;
        }
    }
    {
        FileDescriptor fd(created);
        if (fd.Get() < 0) {
            why = "cannot create a file beside " + file.string() + ": " + ErrnoText(errno);
            return false;
        }
        bool written = WriteAll(fd.Get(), bytes, why);
        if (written && durable && ::fsync(fd.Get()) != 0) {
            why = "cannot flush the new " + file.string() + ": " + ErrnoText(errno);
            written = false;
        }
        if (fd.Close() != 0 && written) {
            why = "cannot close the new " + file.string() + ": " + ErrnoText(errno);
            written = false;
        }
        if (!written) {
            ::unlink(fresh.c_str());
            return false;
        }
    }
    if (::rename(fresh.c_str(), file.c_str()) != 0) {
        why = "cannot rename the new " + file.string() + " into place: " + ErrnoText(errno);
        ::unlink(fresh.c_str());
        return false;
    }
    if (durable) {
        SyncFolder(file.parent_path());
    }
    return true;
}

void RemoveUnfinishedWrites(const std::filesystem::path& file)
{
    std::string name = file.filename().string();
    std::string prefix = name + kTemporaryInfix;
    // The name every writer shared before each had its own.
    std::string shared = name + ".new";
    std::error_code ec;
    std::filesystem::directory_iterator entries(file.parent_path().empty() ? "." : file.parent_path(), ec);
    for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        std::string entry = entries->path().filename().string();
        if ((entry.rfind(prefix, 0) == 0 || entry == shared) && entries->is_regular_file(ec)) {
            ::unlink(entries->path().c_str());
        }
    }
}

int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system without the flag: the check and the rename are not atomic, but nothing else writes here.
    if (PathExists(to)) {
        return EEXIST;
    }
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return ec.value();
}

std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file, std::string_view suffix,
                                                  std::string& why)
{
    for (int attempt = 0; attempt < kMaxSetAsideAttempts; ++attempt) {
        std::filesystem::path target = file;
        target += suffix;
        if (attempt > 0) {
            target += "-" + std::to_string(attempt);
        }
        int error = RenameNoReplace(file, target);
        if (error == 0) {
            SyncFolder(file.parent_path());
            return target;
        }
        if (error != EEXIST) {
            why = ErrnoText(error);
            return std::nullopt;
        }
    }
    why = "no free name";
    return std::nullopt;
}

} // namespace dz
