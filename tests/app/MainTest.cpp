/*
 * Runs the command-line program as a child process and judges it from outside: exit code, stdout,
 * stderr and the files it leaves. Tests build their inputs in a fresh temporary folder, start the
 * program there and compare the result; one also calls app::RunDemo directly with streams of its
 * own. Short runs go through RunProgram, which gives back code and text together, while tests that
 * send signals or close the pipe hold a ChildProcess and must read, signal and wait in that order.
 * Where a shell limit or redirection is needed, the command goes through std::system with the path
 * from DZ_DROPZONE_BIN.
 */
#include "app/Demo.hpp"
#include "support/ChildProcess.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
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

using test::ChildProcess;
using test::RunProgram;

// Splits at each newline. A closing newline adds no empty last line, so "a\nb" and "a\nb\n" both
// give two lines; a test that cares about the final newline has to look at the text itself. Empty
// text gives an empty vector, on which back() must not be called.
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
    // Lists one level only, and throws when tmp does not exist, so a test creates the folder
    // before it starts the program.
    for (const auto& entry : std::filesystem::directory_iterator(tmp)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Each case must end with code 2, leave stdout empty and say something on stderr, so a caller that
// reads stdout never takes a refused command for a result.
TEST(Program, BadOptionsExitWithTwoBeforeAnythingIsPlayed)
{
    test::TempDir dir;
    auto file = dir.Path() / "a-file";
    // The unnamed stream is destroyed at the end of the statement, which closes the file; its
    // content is on disk before a child can open it.
    std::ofstream(file) << "x";
    auto folder = dir.Path() / "a-folder";
    std::filesystem::create_directories(folder);
    // The edges matter more than the count here. 18446744073709551616 is 2 to the 64th, one more
    // than an unsigned 64-bit number can hold, while 18446744073709551615 still fits and is
    // refused as the first seed of two matches. The data folder is tried before and after the
    // command, as an empty value and with its value left out.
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
            // The brackets keep an empty argument visible: a seed of "" shows as [simulate]
            // [--seed] [].
            shown += "[" + a + "] ";
        }
        SCOPED_TRACE(shown);
        test::ProgramOutcome run = RunProgram(args, dir.Path());
        // EXPECT rather than ASSERT, so one failing case does not hide those after it; the trace
        // above names the case in the failure.
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(run.err.empty());
    }
    // Only the message is checked for these two. The first run's exit code belongs to the storage
    // failures of the next test, not to the bad options here.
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
    // A pipe now stands under the name of the preferences database, so the folder itself is fine
    // but the file in it cannot serve. Were mkfifo to fail, the folder would be an ordinary empty
    // one and the cases below would test nothing, hence the ASSERT.
    ASSERT_EQ(mkfifo((withFifo / "prefs.sqlite").c_str(), 0644), 0);
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
        int code;
    };
    // Two ways to be unusable: a path that is a regular file where a folder is needed, and a
    // folder holding the pipe. The batch and simulate cases without --data-dir reach the first
    // through TMPDIR, under which no temporary folder can be made. The same pipe folder gives 6
    // for simulate and 3 for prefs.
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
    // The failed runs must also leave the pipe as it was, neither deleted nor replaced by a new
    // database.
    EXPECT_TRUE(std::filesystem::is_fifo(withFifo / "prefs.sqlite"));
}

// The calls build on each other: the first stores a value and the later ones read it back from the
// same folder, which proves that each spelling of the option led to the same place. The value -5
// also shows that a leading minus is not taken for an option.
TEST(Program, PrefsTakeTheDataFolderAfterTheCommandToo)
{
    test::TempDir dir;
    auto data = (dir.Path() / "data").string();
    EXPECT_EQ(RunProgram({"prefs", "set", "lives", "int", "-5", "--data-dir", data}, dir.Path()).code, 0);
    EXPECT_EQ(RunProgram({"prefs", "--data-dir=" + data, "get", "lives"}, dir.Path()).out, "-5\n");
    // Compares the whole listing, so it has to run while "lives" is the only key; after "name" is
    // stored below there would be a second line.
    EXPECT_EQ(RunProgram({"prefs", "list", "--data-dir", data}, dir.Path()).out, "lives\tint\t-5\n");
    // Inside the command's own words it is a value like any other.
    EXPECT_EQ(RunProgram({"--data-dir", data, "prefs", "set", "name", "string", "--data-dir"}, dir.Path()).code, 0);
    EXPECT_EQ(RunProgram({"--data-dir", data, "prefs", "get", "name"}, dir.Path()).out, "--data-dir\n");
}

// Covers the failure twice: through the program with a trace file, and through RunDemo with a
// stream that cannot be written. Both must give 4.
TEST(Program, AFailedTimelineWriteIsReportedWithItsOwnCode)
{
    test::TempDir dir;
    // /dev/full opens normally and fails on writing with "no space left", so the error appears
    // only once output is really flushed, not when the file is opened.
    test::ProgramOutcome run =
        RunProgram({"simulate", "--autoplay", "--seconds", "30", "--trace", "/dev/full"}, dir.Path());
    EXPECT_EQ(run.code, 4);
    EXPECT_NE(run.err.find("could not be written in full to '/dev/full'"), std::string::npos) << run.err;

    // A stream without a buffer is in the bad state from the start, so everything written to it is
    // lost; RunDemo has to notice that from the stream's state.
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
        // 86400 seconds is a whole day of play, far more than is read here, so the end comes from
        // the signal and not from the time running out.
        ChildProcess child({"simulate", "--autoplay", "--seconds", "86400"}, dir.Path(), {"TMPDIR=" + tmp.string()},
                           ChildProcess::Stdout::Pipe);
        ASSERT_TRUE(child.Started());
        // Waiting for 64 KiB of output makes sure the run is well under way before the signal is
        // sent.
        std::string text = child.ReadStdout(64 * 1024);
        ASSERT_GE(text.size(), 64u * 1024u) << "the run is writing";
        child.Signal(signal);
        child.Signal(signal);
        // Reads to the end of the output before waiting. A child blocked on a full pipe could not
        // get to its end line, and Wait would then not return.
        text += child.ReadStdout(std::string::npos);
        // The shell's convention: SIGTERM is 15, so 143 is expected; SIGHUP is 1, so 129.
        EXPECT_EQ(child.Wait(), 128 + signal) << child.Err();
        std::vector<std::string> lines = Lines(text);
        ASSERT_FALSE(lines.empty());
        // Both reads were joined in text first, so a line cut at the 64 KiB mark is whole again
        // here. A line that still fails was broken by the program.
        for (const std::string& line : lines) {
            ASSERT_TRUE(line.starts_with("{\"t\":") && line.ends_with("}")) << line;
        }
        EXPECT_NE(lines.back().find(R"("ev":"end","reason":"signal")"), std::string::npos) << lines.back();
        // Lines drops the newlines, so only the raw text can show that the last line was finished.
        EXPECT_TRUE(text.ends_with("}\n"));
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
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
    // Must stop the test here: the string built next may not be made from a null pointer.
    ASSERT_NE(program, nullptr);
    // Bash counts this limit in blocks of 1024 bytes, so the trace may grow to 64 KiB. Bash is
    // named outright because other shells may count in other units. The limit holds for that shell
    // and its children, not for the test process. Paths are in single quotes because the whole
    // command is then wrapped in double quotes.
    std::string command = "ulimit -f 64; TMPDIR='" + tmp.string() + "' '" + program +
                          "' simulate --autoplay --seconds 600 --trace '" + (dir.Path() / "t.jsonl").string() +
                          "' 2>'" + (dir.Path() / "err").string() + "'";
    int status = std::system(("bash -c \"" + command + "\"").c_str());
    // A run killed by the signal would show up either here or as a code other than 4 below.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    std::ifstream err(dir.Path() / "err");
    std::stringstream text;
    // With an empty file this inserts nothing and text stays empty, so the search below fails as
    // it should.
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
    // Under the sanitizers the window's video driver, loaded and unloaded by SDL, leaves a few allocations of its own
    // unfreed at exit; that is no part of what this test checks, so this child alone does not look for leaks.
    ChildProcess child({"play", "--record", record.string(), "--trace", trace.string()}, dir.Path(),
                       {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                        "DROPZONE_DATA_DIR=" + (dir.Path() / "data").string(),
                        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"});
    ASSERT_TRUE(child.Started());
    // Until the game is under way: the trace grows.
    for (int i = 0; i < 400 && (!std::filesystem::exists(trace) || std::filesystem::file_size(trace) < 20000); ++i) {
        // Polls every 10 ms, at most 400 times, so about 4 seconds of sleep in all. The existence
        // test has to come first, since file_size throws for a missing file. Running out of tries
        // is no failure by itself: without a window no trace grows, and the exit code below tells
        // the cases apart.
        usleep(10000);
    }
    child.Signal(SIGHUP);
    child.Signal(SIGHUP);
    int code = child.Wait();
    // 5 is the code for having no window to open, a matter of the machine and not of signal
    // handling, so the test is skipped and not failed.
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
    // The recording is a script in its own right; its last step must be there with its newline, or
    // the file was cut short.
    EXPECT_TRUE(script.str().ends_with("quit\n")) << script.str();
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "prefs.sqlite")) << "the player's own folder";
}

// Without a display or a driver named on purpose a window would play unseen until killed.
TEST(Program, PlayWithNoDisplayExitsWithFive)
{
    test::TempDir dir;
    std::string data = "DROPZONE_DATA_DIR=" + (dir.Path() / "data").string();
    // The display variables are set for the child so that the outcome does not hang on the desktop
    // session the tests run in, and the data folder is put in the test's own one.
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
    // The time in the end line is the moment given with --at, 2, which ties the trace to the
    // picture.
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
    // Some output must have arrived first, so that the pipe is closed on a run that is already
    // writing.
    EXPECT_FALSE(child.ReadStdout(1000).empty());
    child.CloseStdout();
    // SIGPIPE is 13, so 141. Dying at once by the signal's default action would leave the
    // temporary folder behind, which is why the last check belongs with this one.
    EXPECT_EQ(child.Wait(), 128 + SIGPIPE);
    EXPECT_EQ(child.Err(), "") << "the reader has seen enough; nothing to tell";
    EXPECT_TRUE(Leftovers(tmp).empty());
}

// The program with its stdout on a full device: whatever it prints cannot be written.
int RunToFullStdout(const std::vector<std::string>& args, const std::filesystem::path& scratch)
{
    const char* bin = std::getenv("DZ_DROPZONE_BIN");
    // With exec the program takes the shell's place, so the status is the program's own. Without
    // the variable the name is looked up in PATH. Each argument is put in single quotes, so none
    // may contain one.
    std::string command = "exec '" + std::string(bin != nullptr ? bin : "dropzone") + "'";
    for (const std::string& arg : args) {
        command += " '" + arg + "'";
    }
    command += " >/dev/full 2>" + (scratch / "full-stdout.err").string();
    int status = std::system(command.c_str());
    // -1 stands for a run that did not exit by itself; it matches no real exit code, so a
    // comparison with 4 fails.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Follows links, and is false for a path that is missing, so a deleted device fails the check just
// as one turned into a regular file does.
bool IsCharacterDevice(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// A full device to write to. As root a regression that replaced it would replace the machine's /dev/full, so
// root gets its own node of the same device in the test's folder; anyone else cannot replace /dev/full anyway.
std::filesystem::path FullDevice(const std::filesystem::path& folder)
{
    std::filesystem::path own = folder / "full";
    // Major 1, minor 7 is /dev/full on Linux. Even root may be refused mknod, as in some
    // containers; the shared device is used then.
    if (::geteuid() == 0 && ::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) {
        return own;
    }
    return "/dev/full";
}

// A refused output must cost no work: those cases ask for 1000 matches or 900 seconds and expect
// 2. The device cases ask for one second, since the failure, code 4, comes only with the writing.
TEST(Program, OutputsAreCheckedBeforeTheWorkAndNeverReplaceADevice)
{
    test::TempDir dir;
    auto folder = dir.Path() / "folder";
    std::filesystem::create_directories(folder);
    auto lines = (dir.Path() / "lines.jsonl").string();
    auto missing = (dir.Path() / "missing" / "x").string();
    std::string full = FullDevice(dir.Path()).string();
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    const std::vector<Case> cases = {
        // Refused before the first match: a folder, one file for two outputs, a folder that is not there.
        {{"batch", "--matches", "1000", "--out", folder.string()}, 2, "is a folder"},
        {{"batch", "--matches", "1000", "--out", lines, "--picture", lines}, 2, "name the same file"},
        {{"batch", "merge", lines, "--out", folder.string()}, 2, "is a folder"},
        {{"simulate", "--seconds", "900", "--trace", lines, "--ui-dump", lines}, 2, "name the same file"},
        {{"simulate", "--seconds", "900", "--ui-dump", folder.string()}, 2, "is a folder"},
        {{"play", "--record", missing}, 2, "not in an existing folder"},
        {{"play", "--offscreen", "--at", "900", "--screenshot", missing}, 2, "not in an existing folder"},
        // A device is written in place: the full one fails and says so.
        {{"batch", "--matches", "1", "--seconds", "1", "--picture", full}, 4, "No space left on device"},
        {{"batch", "--matches", "1", "--seconds", "1", "--out", full}, 4, "No space left on device"},
        {{"simulate", "--seconds", "1", "--ui-dump", full}, 4, "No space left on device"},
    };
    // One valid result line, written before the loop so that the merge case has a real input and
    // its refusal can only be about --out.
    std::ofstream(lines) << R"({"seed":1,"level":"campaign","outcome":"none","reason":"error","error":"x"})"
                         << "\n";
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) {
            shown += "[" + a + "] ";
        }
        SCOPED_TRACE(shown);
        test::ProgramOutcome run = RunProgram(c.args, dir.Path());
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Checked after every case. A program that wrote a temporary file and renamed it over the
        // target would leave a regular file here.
        EXPECT_TRUE(IsCharacterDevice(full));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(Program, AStdoutThatCannotBeWrittenIsReported)
{
    test::TempDir dir;
    auto data = (dir.Path() / "data").string();
    auto lines = (dir.Path() / "lines.jsonl").string();
    // Both set-up runs must succeed: a missing key or a missing result file would make the cases
    // below fail for a reason of their own, before anything is printed.
    ASSERT_EQ(RunProgram({"prefs", "set", "lives", "int", "3", "--data-dir", data}, dir.Path()).code, 0);
    ASSERT_EQ(RunProgram({"batch", "--matches", "1", "--seconds", "1", "--out", lines}, dir.Path()).code, 0);
    const std::vector<std::vector<std::string>> cases = {
        {"batch", "--matches", "1", "--seconds", "1"},
        {"batch", "merge", lines},
        {"prefs", "list", "--data-dir", data},
        {"prefs", "get", "lives", "--data-dir", data},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        // The same code as for a trace or picture that could not be written.
        EXPECT_EQ(RunToFullStdout(args, dir.Path()), 4);
    }
}

TEST(Program, AScriptFromAPipeWithNoWriterEndsOnASignal)
{
    test::TempDir dir;
    auto fifo = dir.Path() / "fifo";
    // Opening a pipe for reading blocks until someone opens it for writing, which nobody does
    // here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto tmp = dir.Path() / "tmp";
    std::filesystem::create_directories(tmp);
    ChildProcess child({"simulate", "--script", fifo.string()}, dir.Path(), {"TMPDIR=" + tmp.string()});
    ASSERT_TRUE(child.Started());
    // Time to reach the wait for a writer: a signal before then ends it too, by the default action.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    child.Signal(SIGTERM);
    // Asked before Wait, so that a child that ignores the signal fails the test after 10 seconds
    // and does not hang it.
    ASSERT_TRUE(child.EndsWithin(10.0)) << "a wait for the pipe's writer that a signal does not end";
    EXPECT_EQ(child.Wait(), 128 + SIGTERM);
    // The exit code alone could come from a plain kill; this message shows that the program saw
    // the signal and ended by itself.
    EXPECT_NE(child.Err().find("stopped by signal 15"), std::string::npos) << child.Err();
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(Program, InputsAreBoundedAndRefusedWithTheirReason)
{
    test::TempDir dir;
    auto big = dir.Path() / "big.txt";
    {
        // The block closes the stream, so the whole file is written out before the program reads
        // it.
        std::ofstream out(big);
        // Each line is 1003 bytes, and 17408 of them make 17460224, just over the limit of
        // 16777216. The lines are far below the line limit, so only the file's size can be the
        // reason.
        std::string comment = "# " + std::string(1000, 'x') + "\n";
        for (int i = 0; i < 17 * 1024; ++i) {
            out << comment;
        }
    }
    auto longLine = dir.Path() / "long-line.txt";
    // 71682 bytes before the newline: over the line limit of 65536, yet a small file.
    std::ofstream(longLine) << "# " << std::string(70 * 1024, 'x') << "\n";
    auto longName = dir.Path() / "long-name.txt";
    // The line is only 2006 bytes, within its limit, but its second word has 2000 where 1024 are
    // allowed.
    std::ofstream(longName) << "click " << std::string(2000, 'n') << "\n";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The ":1:" is the number of the offending line. /dev/zero never ends, so a program that read
    // it before checking what it is would not come back by itself.
    const std::vector<Case> cases = {
        {{"simulate", "--script", "/dev/zero"}, "is not a regular file or a pipe"},
        {{"simulate", "--script", big.string()}, "larger than 16777216 bytes"},
        {{"simulate", "--script", longLine.string()}, ":1: a line longer than 65536 bytes"},
        {{"simulate", "--script", longName.string()}, ":1: a word longer than 1024 bytes"},
        {{"batch", "merge", "/dev/zero"}, "is not a regular file or a pipe"},
        {{"batch", "merge", dir.Path().string()}, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        test::ProgramOutcome run = RunProgram(c.args, dir.Path());
        EXPECT_EQ(run.code, 2) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Keeps the message from echoing the input: the 2000-byte word alone would break this
        // bound.
        EXPECT_LT(run.err.size(), 400u) << "one short line";
    }
}

// Every whole number is plain decimal: a leading zero is only a zero, and no other base is read.
TEST(Program, WholeNumbersArePlainDecimal)
{
    test::TempDir dir;
    // Read in their own base, 0x3c would be 60 and 0b11 would be 3, ordinary values, so only a
    // strict decimal reader refuses them. The last two are proper decimals that demo refuses for
    // their size.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"simulate", "--fps", "0x3c"},
             {"simulate", "--width", "0x40"},
             {"simulate", "--height", "1e3"},
             {"batch", "--matches", "0b11"},
             {"batch", "--matches", "2", "--jobs", "+2"},
             {"batch", "--matches", "2", "--fps", "0x3c"},
             {"play", "--width", "0x40"},
             {"demo", "--fps", "0x3c"},
             {"demo", "--fps", "1000"},
             {"demo", "--fps", "29"},
         }) {
        SCOPED_TRACE(args[0] + " " + args[args.size() - 2] + " " + args.back());
        test::ProgramOutcome run = RunProgram(args, dir.Path());
        EXPECT_EQ(run.code, 2) << run.err;
    }
    // Read as octal, 060 would be 48. One second at 60 frames gives 60 in the end line, and the
    // closing brace in the search keeps 600 from matching.
    test::ProgramOutcome octal = RunProgram({"simulate", "--fps", "060", "--seconds", "1"}, dir.Path());
    ASSERT_EQ(octal.code, 0) << octal.err;
    EXPECT_NE(Lines(octal.out).back().find(R"("frames":60})"), std::string::npos) << Lines(octal.out).back();
    // The same for demo: 030 is 30 frames, where octal would give 24.
    test::ProgramOutcome demo = RunProgram({"demo", "--fps", "030", "--seconds", "1"}, dir.Path());
    ASSERT_EQ(demo.code, 0) << demo.err;
    EXPECT_NE(Lines(demo.out).back().find(R"("frames":30})"), std::string::npos) << Lines(demo.out).back();
}

TEST(Program, TheSmallerEdgesOfTheCommandLine)
{
    test::TempDir dir;
    auto data = (dir.Path() / "data").string();
    test::ProgramOutcome none = RunProgram({}, dir.Path());
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("usage: dropzone"), std::string::npos) << none.err;

    // A key that is not there has its own code, 1, apart from a bad command's 2, and stdout stays
    // empty so that a script does not read the message as a value.
    test::ProgramOutcome absent = RunProgram({"prefs", "get", "nothing", "--data-dir", data}, dir.Path());
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_NE(absent.err.find("no key 'nothing'"), std::string::npos) << absent.err;
    for (const char* bad : {"nan", "inf", "-inf"}) {
        EXPECT_EQ(RunProgram({"prefs", "set", "k", "float", bad, "--data-dir", data}, dir.Path()).code, 2) << bad;
    }

    for (const char* command : {"simulate", "play", "demo"}) {
        test::ProgramOutcome help = RunProgram({command, "--help"}, dir.Path());
        EXPECT_NE(help.out.find("--data-dir"), std::string::npos) << command;
    }
    test::ProgramOutcome demo = RunProgram({"demo", "--seconds", "1", "--data-dir", data}, dir.Path());
    EXPECT_EQ(demo.code, 0) << demo.err;
    ASSERT_FALSE(Lines(demo.out).empty());
    EXPECT_NE(Lines(demo.out).back().find(R"("ev":"end","reason":"time")"), std::string::npos);

    test::ProgramOutcome play = RunProgram({"play", "--at", "-1"}, dir.Path());
    EXPECT_EQ(play.code, 2);
    test::ProgramOutcome playStart = RunProgram(
        {"play", "--offscreen", "--screenshot", (dir.Path() / "s.png").string(), "--start", "Nowhere"}, dir.Path());
    EXPECT_NE(playStart.err.find("dropzone play: --start"), std::string::npos) << playStart.err;
    // The message must name the command that was typed, and not simulate, which takes --start as
    // well.
    EXPECT_EQ(playStart.err.find("dropzone simulate"), std::string::npos) << playStart.err;

    for (const char* command : {"simulate", "play"}) {
        test::ProgramOutcome empty = RunProgram({command, "--start", ""}, dir.Path());
        EXPECT_EQ(empty.code, 2) << command;
        EXPECT_NE(empty.err.find("--start needs a scene"), std::string::npos) << empty.err;
    }
    // A report is of a level's match: a start that is no level is refused, a level started directly named.
    test::ProgramOutcome adDemo = RunProgram({"simulate", "--report", "--start", "AdDemo"}, dir.Path());
    EXPECT_EQ(adDemo.code, 2);
    EXPECT_EQ(adDemo.out, "");
    test::ProgramOutcome campaign =
        RunProgram({"simulate", "--report", "--start", "Campaign", "--seconds", "0.5"}, dir.Path());
    EXPECT_EQ(campaign.code, 0) << campaign.err;
    EXPECT_NE(campaign.out.find(R"("level":"campaign")"), std::string::npos) << campaign.out;

    // An empty script is a script with no steps, as one of comments only is.
    auto empty = dir.Path() / "empty.txt";
    // Opening the stream is what creates the file; nothing is written to it.
    std::ofstream(empty).flush();
    auto comments = dir.Path() / "comments.txt";
    std::ofstream(comments) << "# nothing\n";
    test::ProgramOutcome noSteps = RunProgram({"simulate", "--script", empty.string(), "--seconds", "0.5"}, dir.Path());
    test::ProgramOutcome onlyComments =
        RunProgram({"simulate", "--script", comments.string(), "--seconds", "0.5"}, dir.Path());
    EXPECT_EQ(noSteps.code, 0) << noSteps.err;
    // Compares the complete output of two runs that differ only in their script, so it also relies
    // on equal runs printing equal text.
    EXPECT_EQ(noSteps.out, onlyComments.out);

    // The merge takes its own options only.
    test::ProgramOutcome mergeWithMatches =
        RunProgram({"batch", "--matches", "3", "merge", empty.string()}, dir.Path());
    EXPECT_EQ(mergeWithMatches.code, 2);
    EXPECT_NE(mergeWithMatches.err.find("not --matches"), std::string::npos) << mergeWithMatches.err;
}

} // namespace
} // namespace dz
