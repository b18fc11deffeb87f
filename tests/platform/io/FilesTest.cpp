#include "platform/io/Files.hpp"

#include "support/TempDir.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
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

} // namespace
} // namespace dz
