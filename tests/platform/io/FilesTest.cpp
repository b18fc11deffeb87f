#include "platform/io/Files.hpp"

#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dz {
namespace {

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Two writers replacing one file at once (two runs on one data folder, no lock between them): a reader sees one
// writer's bytes in full every time, never an empty or a mixed file.
TEST(Files, ConcurrentReplacementsNeverShowAReaderAPartialFile)
{
    test::TempDir dir;
    auto file = dir.Path() / "shared.json";
    const std::vector<std::string> contents = {std::string(64 * 1024, 'a'), std::string(48 * 1024, 'b')};
    std::string why;
    ASSERT_TRUE(ReplaceFileAtomically(file, contents[0], why, false)) << why;
    std::vector<pid_t> children;
    for (const std::string& bytes : contents) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string childWhy;
            for (int i = 0; i < 400; ++i) {
                if (!ReplaceFileAtomically(file, bytes, childWhy, false)) {
                    _exit(1);
                }
            }
            _exit(0);
        }
        children.push_back(child);
    }
    int torn = 0;
    int reads = 0;
    auto running = [&] {
        for (pid_t& child : children) {
            int status = 0;
            if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
                child = 0;
            }
        }
        return children[0] > 0 || children[1] > 0;
    };
    while (running()) {
        std::string seen = ReadAll(file);
        ++reads;
        torn += seen == contents[0] || seen == contents[1] ? 0 : 1;
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"shared.json"});
}

// Every broken file goes the same way: to a name made from its own (no clock), the first that is free with its
// companions too, never over anything, the companions alongside.
TEST(Files, ABrokenFileIsSetAsideUnderTheFirstFreeNameWithItsCompanions)
{
    test::TempDir dir;
    auto file = dir.Path() / "store.db";
    auto write = [](const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    constexpr std::string_view kCompanions[] = {"-wal", "-shm"};
    write(dir.Path() / "store.db.unreadable", "earlier");
    // Free as a file, but its log's name is taken: the pair would no longer be one database.
    write(dir.Path() / "store.db.unreadable-1-wal", "someone's log");
    write(file, "broken");
    write(dir.Path() / "store.db-wal", "its log");
    std::string why;
    std::optional<std::filesystem::path> aside = SetFileAside(file, why, kCompanions);
    ASSERT_TRUE(aside) << why;
    EXPECT_EQ(aside->filename(), "store.db.unreadable-2");
    EXPECT_EQ(ReadAll(*aside), "broken");
    EXPECT_EQ(ReadAll(dir.Path() / "store.db.unreadable-2-wal"), "its log");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "store.db.unreadable-2-shm")) << "none to move";
    EXPECT_EQ(ReadAll(dir.Path() / "store.db.unreadable"), "earlier");
    EXPECT_EQ(ReadAll(dir.Path() / "store.db.unreadable-1-wal"), "someone's log");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "store.db-wal"));

    // Without companions the next one takes the first free name of its own; a file that is not there stays so.
    write(file, "broken again");
    aside = SetFileAside(file, why);
    ASSERT_TRUE(aside) << why;
    EXPECT_EQ(aside->filename(), "store.db.unreadable-1");
    EXPECT_FALSE(SetFileAside(dir.Path() / "absent.db", why));
    EXPECT_FALSE(why.empty());
}

TEST(Files, AnythingButARegularFileFailsAtOnceAndUnfinishedWritesAreRemoved)
{
    test::TempDir dir;
    auto fifo = dir.Path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directory(dir.Path() / "folder");
    for (const auto& path : {fifo, dir.Path() / "folder", std::filesystem::path("/dev/null")}) {
        SCOPED_TRACE(path.string());
        std::string out;
        std::string why;
        EXPECT_EQ(ReadWholeFile(path, 1024, out, why), ReadFileResult::Failed);
        EXPECT_EQ(why, "not a regular file");
    }

    auto file = dir.Path() / "data.json";
    for (const char* name : {"data.json.new", "data.json.new-123-0", "data.json.newer", "other.json.new-1-0"}) {
        std::ofstream(dir.Path() / name) << "x";
    }
    RemoveUnfinishedWrites(file);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"data.json.newer", "fifo", "folder", "other.json.new-1-0"}));
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A full device to write to. As root a regression that replaced it would replace the machine's /dev/full, so
// root gets its own node of the same device in the test's folder; anyone else cannot replace /dev/full anyway.
std::filesystem::path FullDevice(const std::filesystem::path& folder)
{
    std::filesystem::path own = folder / "full";
    if (::geteuid() == 0 && ::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
        return own;
    }
    return "/dev/full";
}

TEST(OutputFileTest, AFileOrANewNameIsReplacedWholeAndALinkKeepsPointingAtIt)
{
    test::TempDir dir;
    auto fresh = dir.Path() / "fresh.png";
    auto kept = dir.Path() / "kept.txt";
    std::ofstream(kept) << "old";
    ::chmod(kept.c_str(), 0600);
    auto link = dir.Path() / "link";
    std::filesystem::create_symlink("kept.txt", link);
    std::string why;

    ASSERT_TRUE(WriteOutputFile(fresh, "new", why)) << why;
    EXPECT_EQ(ReadAll(fresh), "new");
    ASSERT_TRUE(WriteOutputFile(kept, "second", why)) << why;
    EXPECT_EQ(ReadAll(kept), "second");
    EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(WriteOutputFile(link, "through the link", why)) << why;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadAll(kept), "through the link");
    // Nothing beside them: no partial file, and a user's own "kept.txt.new" would have been left alone.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"fresh.png", "kept.txt", "link"}));
}

TEST(OutputFileTest, ADeviceOrAPipeIsWrittenInPlaceNeverReplaced)
{
    test::TempDir dir;
    std::string why;
    // A full device: the write fails and says so, and the device is still a device.
    std::filesystem::path full = FullDevice(dir.Path());
    EXPECT_FALSE(WriteOutputFile(full, "bytes", why));
    EXPECT_NE(why.find("No space left"), std::string::npos) << why;
    struct stat info {};
    ASSERT_EQ(::stat(full.c_str(), &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_TRUE(WriteOutputFile("/dev/null", "bytes", why)) << why;

    // A pipe nobody reads fails at once rather than waiting, and stays a pipe.
    auto fifo = dir.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(WriteOutputFile(fifo, "bytes", why));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    // One that is read gets the bytes.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(WriteOutputFile(fifo, "piped", why)) << why;
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 5);
    EXPECT_EQ(std::string(got), "piped");
    ::close(reader);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    EXPECT_FALSE(WriteOutputFile(dir.Path(), "bytes", why));
    EXPECT_NE(why.find("is a folder"), std::string::npos) << why;
}

TEST(OutputFileTest, TheCheckBeforeTheWorkRefusesWhatCouldNeverBeWritten)
{
    test::TempDir dir;
    auto fifo = dir.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        bool ok;
        const char* why;
    };
    const Case cases[] = {
        {dir.Path() / "new.txt", true, ""},
        {"relative-new.txt", true, ""},
        {dir.Path(), false, "is a folder"},
        {dir.Path() / "missing" / "x.txt", false, "not in an existing folder"},
        {dir.Path() / "", false, "not a file name"},
        {"/dev/full", true, ""},
        {fifo, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string why;
        EXPECT_EQ(CheckOutputFile(c.file, why), c.ok);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    EXPECT_TRUE(SameOutputFile(dir.Path() / "a", dir.Path() / "." / "a"));
    EXPECT_FALSE(SameOutputFile(dir.Path() / "a", dir.Path() / "b"));
    std::ofstream(dir.Path() / "real") << "x";
    std::filesystem::create_symlink(dir.Path() / "real", dir.Path() / "alias");
    EXPECT_TRUE(SameOutputFile(dir.Path() / "real", dir.Path() / "alias"));
}

TEST(InputFileTest, OnlyRegularFilesAndPipesAreReadAndWithinTheirBound)
{
    test::TempDir dir;
    auto file = dir.Path() / "script.txt";
    std::ofstream(file) << "wait 1\n";
    std::string out;
    std::string why;
    EXPECT_EQ(ReadInputFile(file, 100, out, why), ReadFileResult::Ok);
    EXPECT_EQ(out, "wait 1\n");
    EXPECT_EQ(ReadInputFile(file, 3, out, why), ReadFileResult::TooLarge);
    EXPECT_EQ(ReadInputFile(dir.Path() / "missing", 100, out, why), ReadFileResult::Missing);
    EXPECT_EQ(ReadInputFile(dir.Path(), 100, out, why), ReadFileResult::Failed);
    EXPECT_EQ(why, "is a folder");
    // A device with no end is refused at once, not read until the bound.
    EXPECT_EQ(ReadInputFile("/dev/zero", std::size_t{1} << 30, out, why), ReadFileResult::Failed);
    EXPECT_EQ(why, "is not a regular file or a pipe");

    // A pipe is read to its end, and one that gives more than the bound stops there.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::thread writer([w = fds[1]] {
        std::string big(2000, 'x');
        ssize_t ignored = ::write(w, big.data(), big.size());
        (void)ignored;
        ::close(w);
    });
    auto path = "/proc/self/fd/" + std::to_string(fds[0]);
    EXPECT_EQ(ReadInputFile(path, 1000, out, why), ReadFileResult::TooLarge);
    ::close(fds[0]);
    writer.join();
}

TEST(InputFileTest, ANamedPipeWaitsForItsWriter)
{
    test::TempDir dir;
    auto fifo = dir.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([fifo] { std::ofstream(fifo) << "quit\n"; });
    std::string out;
    std::string why;
    EXPECT_EQ(ReadInputFile(fifo, 100, out, why), ReadFileResult::Ok) << why;
    EXPECT_EQ(out, "quit\n");
    writer.join();
}

} // namespace
} // namespace dz
