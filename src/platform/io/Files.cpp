#include "platform/io/Files.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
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
        // Forgotten whatever rc says, so the destructor does not close the same number again,
        // which may by then belong to another open file.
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
        // write may take fewer bytes than asked: if 4 of 10 are taken, the next round starts at
        // offset 4.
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
    // A bare file name has an empty parent path, which stands for the current folder. Failure here
    // is not reported, as the rename has already happened.
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) {
        ::fsync(dir.Get());
    }
}

// Waits until a pipe has bytes or its writer has gone; false (with why) when a stop signal came meanwhile.
bool WaitReadable(int fd, const std::atomic<int>* stop, std::string& why)
{
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        int n = ::poll(&entry, 1, -1);
        if (n > 0) {
            return true;
        }
        if (n < 0 && errno != EINTR) {
            why = "read failed: " + ErrnoText(errno);
            return false;
        }
        if (stop != nullptr && stop->load() != 0) {
            why = "interrupted by signal " + std::to_string(stop->load());
            return false;
        }
    }
}

// Writes in place, through whatever file is there: a device or a pipe is written, never replaced. Opened without
// waiting, so a pipe nobody reads fails at once rather than holding the program.
bool WriteInPlace(const std::filesystem::path& file, std::string_view bytes, std::string& why)
{
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        why = "cannot open " + file.string() + ": " + ErrnoText(errno);
        return false;
    }
    int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        why = "cannot write " + file.string() + ": " + ErrnoText(errno);
        return false;
    }
    std::string failure;
    if (!WriteAll(fd.Get(), bytes, failure)) {
        why = file.string() + ": " + failure;
        return false;
    }
    if (fd.Close() != 0) {
        why = "cannot close " + file.string() + ": " + ErrnoText(errno);
        return false;
    }
    return true;
}

// Replaces a regular file (or makes a new one) from a uniquely named file beside it: nothing the user keeps next
// to it is overwritten on the way, and the old file keeps its permissions.
bool ReplaceByRename(const std::filesystem::path& file, std::string_view bytes, const struct stat* existing,
                     std::string& why)
{
    std::filesystem::path folder = file.parent_path();
    std::string pattern = (folder / ("." + file.filename().string() + ".partial-XXXXXX")).string();
    FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.Get() < 0) {
        why = "cannot create a file beside " + file.string() + ": " + ErrnoText(errno);
        return false;
    }
    mode_t mode = existing != nullptr ? (existing->st_mode & 07777) : 0644;
    std::string failure;
    bool written = ::fchmod(fd.Get(), mode) == 0;
    if (!written) {
        why = "cannot set the mode of " + pattern + ": " + ErrnoText(errno);
    }
    if (written && !WriteAll(fd.Get(), bytes, failure)) {
        why = file.string() + ": " + failure;
        written = false;
    }
    if (fd.Close() != 0 && written) {
        why = "cannot close " + pattern + ": " + ErrnoText(errno);
        written = false;
    }
    if (written && ::rename(pattern.c_str(), file.c_str()) != 0) {
        why = "cannot rename " + pattern + " over " + file.string() + ": " + ErrnoText(errno);
        written = false;
    }
    if (!written) {
        ::unlink(pattern.c_str());
    }
    return written;
}

} // namespace

bool PathExists(const std::filesystem::path& path)
{
    std::error_code ignored;
    // symlink_status does not follow links, so a dangling link counts as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

namespace {

// Reads what is left of an open file into out, within maxBytes. A pipe waits for its writer between reads (Linux
// reports no hang-up before one comes), and a stop signal ends that wait.
ReadFileResult ReadOpened(int fd, bool pipe, std::size_t maxBytes, std::string& out, std::string& why,
                          const std::atomic<int>* stop)
{
    std::array<char, 16384> chunk{};
    for (;;) {
        if (pipe && !WaitReadable(fd, stop, why)) {
            out.clear();
            return ReadFileResult::Failed;
        }
        ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR || (pipe && errno == EAGAIN)) {
                continue;
            }
            why = "read failed: " + ErrnoText(errno);
            out.clear();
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

// Opens file without waiting (a named pipe's open would otherwise hold until a writer comes) and says what it is.
// The descriptor is the caller's, opened or -1, whatever the result.
ReadFileResult OpenToRead(const std::filesystem::path& file, int& fd, struct stat& info, std::string& why)
{
    fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return ReadFileResult::Missing;
        }
        why = "cannot open: " + ErrnoText(errno);
        return ReadFileResult::Failed;
    }
    if (::fstat(fd, &info) != 0) {
        why = "cannot inspect: " + ErrnoText(errno);
        return ReadFileResult::Failed;
    }
    return ReadFileResult::Ok;
}

} // namespace

ReadFileResult ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                             std::string& why)
{
    out.clear();
    int raw = -1;
    struct stat info {};
    ReadFileResult opened = OpenToRead(file, raw, info, why);
    FileDescriptor fd(raw);
    if (opened != ReadFileResult::Ok) {
        return opened;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
        return ReadFileResult::Failed;
    }
    return ReadOpened(fd.Get(), false, maxBytes, out, why, nullptr);
}

ReadFileResult ReadInputFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                             std::string& why, const std::atomic<int>* stop)
{
    out.clear();
    int raw = -1;
    struct stat info {};
    ReadFileResult opened = OpenToRead(file, raw, info, why);
    FileDescriptor fd(raw);
    if (opened != ReadFileResult::Ok) {
        return opened;
    }
    bool pipe = S_ISFIFO(info.st_mode);
    if (S_ISDIR(info.st_mode)) {
        why = "is a folder";
        return ReadFileResult::Failed;
    }
    if (!pipe && !S_ISREG(info.st_mode)) {
        why = "is not a regular file or a pipe";
        return ReadFileResult::Failed;
    }
    if (!pipe && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        why = "larger than " + std::to_string(maxBytes) + " bytes";
        return ReadFileResult::TooLarge;
    }
    return ReadOpened(fd.Get(), pipe, maxBytes, out, why, stop);
}

bool CheckOutputFile(const std::filesystem::path& file, std::string& why)
{
    if (file.empty() || file.filename().empty()) {
        why = "is not a file name";
        return false;
    }
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            why = "is a folder";
            return false;
        }
        if (!S_ISREG(info.st_mode)) {
            if (::access(file.c_str(), W_OK) != 0) {
                why = "cannot be written: " + ErrnoText(errno);
                return false;
            }
            return true;
        }
    }
    // A regular file or a new name is made beside the target: its folder must take new files.
    std::filesystem::path folder = file.parent_path();
    struct stat real {};
    if (::lstat(file.c_str(), &real) == 0 && S_ISLNK(real.st_mode)) {
        std::error_code ec;
        std::filesystem::path target = std::filesystem::weakly_canonical(file, ec);
        if (!ec) {
            folder = target.parent_path();
        }
    }
    const char* where = folder.empty() ? "." : folder.c_str();
    if (::stat(where, &info) != 0 || !S_ISDIR(info.st_mode)) {
        why = "is not in an existing folder";
        return false;
    }
    if (::access(where, W_OK | X_OK) != 0) {
        why = "is in a folder that cannot be written: " + ErrnoText(errno);
        return false;
    }
    return true;
}

bool SameOutputFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    std::error_code ec;
    std::filesystem::path left = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec), ec);
    std::filesystem::path right = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec), ec);
    return left == right;
}

bool WriteOutputFile(const std::filesystem::path& file, std::string_view bytes, std::string& why)
{
    std::filesystem::path target = file;
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code ec;
        std::filesystem::path resolved = std::filesystem::canonical(file, ec);
        if (ec) {
            // A link to nothing yet: what it names is made through it.
            return WriteInPlace(file, bytes, why);
        }
        target = resolved;
    }
    if (::lstat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            why = "cannot write " + file.string() + ": " + ErrnoText(errno);
            return false;
        }
        return ReplaceByRename(target, bytes, nullptr, why);
    }
    if (S_ISDIR(info.st_mode)) {
        why = file.string() + " is a folder";
        return false;
    }
    if (S_ISREG(info.st_mode)) {
        return ReplaceByRename(target, bytes, &info, why);
    }
    return WriteInPlace(target, bytes, why);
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
    // These two errors mean that the flag or the call is not supported; another one, such as
    // EEXIST, is the answer itself.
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

std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file, std::string& why,
                                                  std::span<const std::string_view> companions)
{
    auto withSuffix = [](const std::filesystem::path& path, std::string_view suffix) {
        std::filesystem::path result = path;
        result += suffix;
        return result;
    };
    for (int attempt = 0; attempt < kMaxSetAsideAttempts; ++attempt) {
        std::filesystem::path target = withSuffix(file, kSetAsideSuffix);
        if (attempt > 0) {
            target += "-" + std::to_string(attempt);
        }
        bool taken = false;
        for (std::string_view companion : companions) {
            taken = taken || PathExists(withSuffix(target, companion));
        }
        if (taken) {
            continue;
        }
        int error = RenameNoReplace(file, target);
        if (error == EEXIST) {
            continue;
        }
        if (error != 0) {
            why = ErrnoText(error);
            return std::nullopt;
        }
        bool together = true;
        for (std::string_view suffix : companions) {
            std::filesystem::path companion = withSuffix(file, suffix);
            if (together && PathExists(companion)) {
                error = RenameNoReplace(companion, withSuffix(target, suffix));
                if (error != 0) {
                    why = "set aside as " + target.string() + " but cannot move " + companion.string() + ": " +
                          ErrnoText(error);
                    together = false;
                }
            }
        }
        SyncFolder(file.parent_path());
        if (!together) {
            return std::nullopt;
        }
        return target;
    }
    why = "no free name";
    return std::nullopt;
}

} // namespace dz
