/*
 * Starts a program as a child process, catches its output and reports how it ended. Start sets up
 * the descriptors, environment and signals and spawns it; standard error goes to a file in the
 * scratch directory, standard output to a file or a pipe. Wait and EndsWithin share the stored
 * status and the reaped flag, so the child is collected once and its result can be asked for
 * again. If it cannot be started, a test failure is recorded and the object stays without a child.
 */
#include "support/ChildProcess.hpp"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace dz::test {

namespace {

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds the null-terminated array that argv and envp must be. The pointers borrow from text,
// which has to stay alive and unchanged until the spawn is done.
std::vector<char*> Pointers(std::vector<std::string>& text)
{
    std::vector<char*> pointers;
    pointers.reserve(text.size() + 1);
    for (auto& t : text) {
        pointers.push_back(t.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

// Takes the program's path from the environment; the other constructor is told it.
ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                           const std::vector<std::string>& extraEnv, Stdout out)
    : outFile_(scratch / "stdout.txt"), errFile_(scratch / "stderr.txt")
{
    const char* bin = std::getenv("DZ_DROPZONE_BIN");
    if (bin == nullptr) {
        ADD_FAILURE() << "DZ_DROPZONE_BIN is not set";
        return;
    }
    Start(bin, args, extraEnv, out);
}

ChildProcess::ChildProcess(const Program& program, const std::vector<std::string>& args,
                           const std::filesystem::path& scratch, const std::vector<std::string>& extraEnv, Stdout out)
    : outFile_(scratch / "stdout.txt"), errFile_(scratch / "stderr.txt")
{
    Start(program.path.string(), args, extraEnv, out);
}

void ChildProcess::Start(const std::string& bin, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv, Stdout out)
{
    // By convention the first argument is the program itself.
    std::vector<std::string> argvText = {bin};
    argvText.insert(argvText.end(), args.begin(), args.end());
    // Entries given first win over the inherited ones of the same name.
    std::vector<std::string> envText = extraEnv;
    for (char** e = environ; *e != nullptr; ++e) {
        envText.emplace_back(*e);
    }
    std::vector<char*> argv = Pointers(argvText);
    std::vector<char*> envp = Pointers(envText);

    int ends[2] = {-1, -1};
    // Close-on-exec keeps both original ends out of the child. The copy that dup2 makes on
    // descriptor 1 does not carry the flag, so it survives the exec.
    if (out == Stdout::Pipe && pipe2(ends, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot make a pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out == Stdout::Pipe) {
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child starts with default signal handling whatever the test runner set.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // A blocked signal stays blocked across exec, so the mask is emptied too; otherwise a signal
    // sent by a test might never arrive.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // Returns an error number instead of setting errno, and takes bin as a path without searching
    // PATH.
    int spawned = posix_spawn(&pid, bin.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (out == Stdout::Pipe) {
        // The parent must give up its write end, or ReadStdout would never see the end of the
        // stream after the child exits.
        close(ends[1]);
        pipe_ = ends[0];
    }
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << bin;
        return;
    }
    pid_ = pid;
}

// A child still running is killed and then waited for, so that no process or zombie outlives the
// object.
ChildProcess::~ChildProcess()
{
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        Wait();
    }
    CloseStdout();
}

// Blocks until at least that many bytes have come, or the stream ends or fails. It reads in
// blocks, so it may return more than asked: a request for 10 can bring 4096.
std::string ChildProcess::ReadStdout(std::size_t bytes)
{
    std::string got;
    char buffer[4096];
    while (pipe_ >= 0 && got.size() < bytes) {
        ssize_t n = read(pipe_, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

// Once the read end is closed, a child that writes on gets SIGPIPE, which Start has set back to
// its default. Resetting pipe_ makes a second call harmless.
void ChildProcess::CloseStdout()
{
    if (pipe_ >= 0) {
        close(pipe_);
        pipe_ = -1;
    }
}

void ChildProcess::Signal(int signal)
{
    // After reaping, the system may give the number to another process, so nothing is sent then.
    if (pid_ > 0 && !reaped_) {
        kill(pid_, signal);
    }
}

// Gives the exit code, or 128 plus the signal number as shells do: a child ended by SIGKILL, 9,
// gives 137. Without a child it is -1.
int ChildProcess::Wait()
{
    if (pid_ <= 0) {
        return -1;
    }
    if (!reaped_) {
        waitpid(pid_, &status_, 0);
        reaped_ = true;
    }
    if (WIFSIGNALED(status_)) {
        return 128 + WTERMSIG(status_);
    }
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

// Polls every 10 milliseconds without blocking. A child found ended is reaped here and its status
// kept for Wait; on a timeout it is left running.
bool ChildProcess::EndsWithin(double seconds)
{
    if (pid_ <= 0) {
        return false;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!reaped_) {
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            reaped_ = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string ChildProcess::Out() const
{
    return ReadBytes(outFile_);
}

std::string ChildProcess::Err() const
{
    return ReadBytes(errFile_);
}

// Waits before reading, so both files are complete. As output goes to files, a child that writes a
// lot cannot stall on a full pipe.
ProgramOutcome RunProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                          const std::vector<std::string>& extraEnv)
{
    ChildProcess child(args, scratch, extraEnv);
    int code = child.Wait();
    return {code, child.Out(), child.Err()};
}

} // namespace dz::test
