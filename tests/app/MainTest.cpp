#include "app/Demo.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace dz {
namespace {

using test::ChildProcess;
using test::RunProgram;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Temporary folders the program left in tmp.
std::vector<std::string> Leftovers(const std::filesystem::path& tmp)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tmp)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(Program, BadOptionsExitWithTwoBeforeAnythingIsPlayed)
{
    test::TempDir dir;
    auto file = dir.Path() / "a-file";
    std::ofstream(file) << "x";
    auto folder = dir.Path() / "a-folder";
    std::filesystem::create_directories(folder);
    const std::vector<std::vector<std::string>> cases = {
        {"simulate", "--seconds", "nan"},
        {"simulate", "--seconds", "inf"},
        {"simulate", "--seconds", "-1"},
        {"demo", "--seconds", "nan"},
        {"simulate", "--seed", "-1"},
        {"simulate", "--seed", "18446744073709551616"},
        {"simulate", "--seed", "+3"},
        {"simulate", "--seed", ""},
        {"demo", "--seed", "-2"},
        {"--data-dir", "", "simulate"},
        {"simulate", "--data-dir", ""},
        {"--data-dir", "", "prefs", "list"},
        {"prefs", "list", "--data-dir", ""},
        {"prefs", "list", "--data-dir"},
        {"simulate", "--script", folder.string(), "--seconds", "1"},
        {"simulate", "--script", (dir.Path() / "missing").string(), "--seconds", "1"},
        {"batch"},
        {"batch", "--matches", "0"},
        {"batch", "--matches", "x"},
        {"batch", "--matches", "2", "--level", "arena"},
        {"batch", "--matches", "2", "--jobs", "0"},
        {"batch", "--matches", "2", "--seconds", "nan"},
        {"batch", "--matches", "2", "--fps", "10"},
        {"batch", "--matches", "2", "--shard", "4/3"},
        {"batch", "--matches", "2", "--shard", "1"},
        {"batch", "--matches", "2", "--first-seed", "-1"},
        {"batch", "--matches", "2", "--first-seed", "18446744073709551615"},
        {"batch", "--matches", "2", "--bogus"},
        {"batch", "merge"},
        {"batch", "merge", (dir.Path() / "missing").string()},
        {"batch", "merge", file.string()},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) {
            shown += "[" + a + "] ";
        }
        SCOPED_TRACE(shown);
        test::ProgramOutcome run = RunProgram(args, dir.Path());
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(run.err.empty());
    }
    test::ProgramOutcome inFile = RunProgram({"--data-dir", file.string(), "simulate", "--seconds", "1"}, dir.Path());
    EXPECT_NE(inFile.err.find("[error] Cannot create the preferences folder"), std::string::npos) << inFile.err;
    test::ProgramOutcome inFolder = RunProgram({"simulate", "--script", folder.string()}, dir.Path());
    EXPECT_NE(inFolder.err.find("is a folder"), std::string::npos) << inFolder.err;
}

// A data folder that cannot hold the game's files has its own exit code, apart from a bad command's 2; the prefs
// command keeps its 3 for the same.
TEST(Program, AnUnusableDataFolderExitsWithTheStorageCode)
{
    test::TempDir dir;
    auto file = dir.Path() / "a-file";
    std::ofstream(file) << "x";
    auto withFifo = dir.Path() / "fifo";
    std::filesystem::create_directories(withFifo);
    ASSERT_EQ(mkfifo((withFifo / "prefs.sqlite").c_str(), 0644), 0);
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        int code;
    };
    const Case cases[] = {
        {{"--data-dir", file.string(), "simulate", "--seconds", "1"}, {}, 6},
        {{"--data-dir", withFifo.string(), "simulate", "--seconds", "1"}, {}, 6},
        {{"batch", "--matches", "1", "--seconds", "1"}, {"TMPDIR=" + file.string()}, 6},
        {{"simulate", "--seconds", "1"}, {"TMPDIR=" + file.string()}, 6},
        {{"--data-dir", withFifo.string(), "prefs", "list"}, {}, 3},
        {{"--data-dir", withFifo.string(), "prefs", "set", "k", "int", "1"}, {}, 3},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) {
            shown += "[" + a + "] ";
        }
        SCOPED_TRACE(shown);
        test::ProgramOutcome run = RunProgram(c.args, dir.Path(), c.env);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_FALSE(run.err.empty());
    }
    EXPECT_TRUE(std::filesystem::is_fifo(withFifo / "prefs.sqlite"));
}

TEST(Program, PrefsTakeTheDataFolderAfterTheCommandToo)
{
    test::TempDir dir;
    auto data = (dir.Path() / "data").string();
    EXPECT_EQ(RunProgram({"prefs", "set", "lives", "int", "-5", "--data-dir", data}, dir.Path()).code, 0);
    EXPECT_EQ(RunProgram({"prefs", "--data-dir=" + data, "get", "lives"}, dir.Path()).out, "-5\n");
    EXPECT_EQ(RunProgram({"prefs", "list", "--data-dir", data}, dir.Path()).out, "lives\tint\t-5\n");
    // Inside the command's own words it is a value like any other.
    EXPECT_EQ(RunProgram({"--data-dir", data, "prefs", "set", "name", "string", "--data-dir"}, dir.Path()).code, 0);
    EXPECT_EQ(RunProgram({"--data-dir", data, "prefs", "get", "name"}, dir.Path()).out, "--data-dir\n");
}

TEST(Program, AFailedTimelineWriteIsReportedWithItsOwnCode)
{
    test::TempDir dir;
    test::ProgramOutcome run =
        RunProgram({"simulate", "--autoplay", "--seconds", "30", "--trace", "/dev/full"}, dir.Path());
    EXPECT_EQ(run.code, 4);
    EXPECT_NE(run.err.find("could not be written in full to '/dev/full'"), std::string::npos) << run.err;

    std::ostream unwritable(nullptr);
    std::ostringstream err;
    EXPECT_EQ(app::RunDemo(unwritable, err, 1, 2.0, 60), 4);
    EXPECT_NE(err.str().find("could not be written in full"), std::string::npos) << err.str();
}

// A signal ends the run at the next frame: whole lines, an end line saying so, the shell's code for the signal,
// and no temporary folder left behind. Sent twice at once, as `timeout` and a terminal do (to the process, then
// its group), it is still one request.
TEST(Program, ASignalEndsTheRunCleanly)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU}) {
        SCOPED_TRACE(signal);
        test::TempDir dir;
        auto tmp = dir.Path() / "tmp";
        std::filesystem::create_directories(tmp);
        ChildProcess child({"simulate", "--autoplay", "--seconds", "86400"}, dir.Path(), {"TMPDIR=" + tmp.string()},
                           ChildProcess::Stdout::Pipe);
        ASSERT_TRUE(child.Started());
        std::string text = child.ReadStdout(64 * 1024);
        ASSERT_GE(text.size(), 64u * 1024u) << "the run is writing";
        child.Signal(signal);
        child.Signal(signal);
        text += child.ReadStdout(std::string::npos);
        EXPECT_EQ(child.Wait(), 128 + signal) << child.Err();
        std::vector<std::string> lines = Lines(text);
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines) {
            ASSERT_TRUE(line.starts_with("{\"t\":") && line.ends_with("}")) << line;
        }
        EXPECT_NE(lines.back().find(R"("ev":"end","reason":"signal")"), std::string::npos) << lines.back();
        EXPECT_TRUE(text.ends_with("}\n"));
        EXPECT_TRUE(Leftovers(tmp).empty()) << Leftovers(tmp).front();
    }
}

// Past the file size limit the write fails and the run says its output is cut short (exit 4), rather than being
// killed by SIGXFSZ with its temporary folder left behind.
TEST(Program, AFileSizeLimitIsAFailedWriteNotAKill)
{
    test::TempDir dir;
    auto tmp = dir.Path() / "tmp";
    std::filesystem::create_directories(tmp);
    const char* program = std::getenv("DZ_DROPZONE_BIN");
    ASSERT_NE(program, nullptr);
    std::string command = "ulimit -f 64; TMPDIR='" + tmp.string() + "' '" + program +
                          "' simulate --autoplay --seconds 600 --trace '" + (dir.Path() / "t.jsonl").string() +
                          "' 2>'" + (dir.Path() / "err").string() + "'";
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    std::ifstream err(dir.Path() / "err");
    std::stringstream text;
    text << err.rdbuf();
    EXPECT_NE(text.str().find("could not be written in full"), std::string::npos) << text.str();
    EXPECT_TRUE(Leftovers(tmp).empty());
}

// The window's game follows the same rule: the recording and the trace written whole, the shell's code.
TEST(Program, ASignalEndsAWindowedGameWithItsRecordingAndTrace)
{
    test::TempDir dir;
    auto record = dir.Path() / "rec.txt";
    auto trace = dir.Path() / "trace.jsonl";
    ChildProcess child({"play", "--record", record.string(), "--trace", trace.string()}, dir.Path(),
                       {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                        "DROPZONE_DATA_DIR=" + (dir.Path() / "data").string()});
    ASSERT_TRUE(child.Started());
    // Until the game is under way: the trace grows.
    for (int i = 0; i < 400 && (!std::filesystem::exists(trace) || std::filesystem::file_size(trace) < 20000); ++i) {
        usleep(10000);
    }
    child.Signal(SIGHUP);
    child.Signal(SIGHUP);
    int code = child.Wait();
    if (code == 5) {
        GTEST_SKIP() << "no window here: " << child.Err();
    }
    EXPECT_EQ(code, 128 + SIGHUP) << child.Err();
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines = Lines(text.str());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(R"("ev":"end","reason":"signal")"), std::string::npos) << lines.back();
    std::ifstream rec(record);
    std::stringstream script;
    script << rec.rdbuf();
    EXPECT_TRUE(script.str().ends_with("quit\n")) << script.str();
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "prefs.sqlite")) << "the player's own folder";
}

// Without a display or a driver named on purpose a window would play unseen until killed.
TEST(Program, PlayWithNoDisplayExitsWithFive)
{
    test::TempDir dir;
    std::string data = "DROPZONE_DATA_DIR=" + (dir.Path() / "data").string();
    test::ProgramOutcome run =
        RunProgram({"play"}, dir.Path(), {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", data});
    EXPECT_EQ(run.code, 5) << run.err;
    EXPECT_NE(run.err.find("no display to open a window on"), std::string::npos) << run.err;
}

// A picture of a moment writes the timeline up to it when asked to.
TEST(Program, APictureWritesItsTraceToo)
{
    test::TempDir dir;
    auto trace = dir.Path() / "t.jsonl";
    test::ProgramOutcome run = RunProgram({"play", "--offscreen", "--screenshot", (dir.Path() / "s.png").string(),
                                           "--at", "2", "--trace", trace.string()},
                                          dir.Path(), {"DROPZONE_DATA_DIR=" + (dir.Path() / "data").string()});
    if (run.code == 5) {
        GTEST_SKIP() << "no offscreen renderer here: " << run.err;
    }
    ASSERT_EQ(run.code, 0) << run.err;
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines = Lines(text.str());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(R"("ev":"end","reason":"time","time":2)"), std::string::npos) << lines.back();
}

TEST(Program, AClosedOutputPipeEndsTheRunAndRemovesItsTemporaryFolder)
{
    test::TempDir dir;
    auto tmp = dir.Path() / "tmp";
    std::filesystem::create_directories(tmp);
    ChildProcess child({"simulate", "--autoplay", "--seconds", "86400"}, dir.Path(), {"TMPDIR=" + tmp.string()},
                       ChildProcess::Stdout::Pipe);
    ASSERT_TRUE(child.Started());
    EXPECT_FALSE(child.ReadStdout(1000).empty());
    child.CloseStdout();
    EXPECT_EQ(child.Wait(), 128 + SIGPIPE);
    EXPECT_EQ(child.Err(), "") << "the reader has seen enough; nothing to tell";
    EXPECT_TRUE(Leftovers(tmp).empty());
}

} // namespace
} // namespace dz
