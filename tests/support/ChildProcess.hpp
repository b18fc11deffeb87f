#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace dz::test {

// A program run as a separate process: by default the built `dropzone` (its path comes from DZ_DROPZONE_BIN,
// which CTest sets), or another one the tests build, named by its path. With extra environment entries, stderr caught
// in a file and stdout either in a file or in a pipe the test reads and may close. Ended and reaped when the object
// ends, if the test has not waited for it.
class ChildProcess {
  public:
    enum class Stdout { File, Pipe };
    // A program other than `dropzone`.
    struct Program {
        std::filesystem::path path;
    };

    ChildProcess(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                 const std::vector<std::string>& extraEnv = {}, Stdout out = Stdout::File);
    ChildProcess(const Program& program, const std::vector<std::string>& args, const std::filesystem::path& scratch,
                 const std::vector<std::string>& extraEnv = {}, Stdout out = Stdout::File);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // Reads from the stdout pipe until at least bytes have come or it ends; returns what was read.
    std::string ReadStdout(std::size_t bytes);
    void CloseStdout();
    void Signal(int signal);
    // Waits for the end: the exit code, or 128 + the signal that ended it, as a shell reports.
    int Wait();
    // Whether it has ended within that many seconds of wall time (a check that it does not hang; Wait then
    // gives its code at once).
    bool EndsWithin(double seconds);
    std::string Out() const;
    std::string Err() const;

  private:
    void Start(const std::string& bin, const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               Stdout out);

    pid_t pid_ = -1;
    int pipe_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    std::filesystem::path outFile_;
    std::filesystem::path errFile_;
};

struct ProgramOutcome {
    int code;
    std::string out;
    std::string err;
};

// Runs the program to its end with its output in files under scratch.
ProgramOutcome RunProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                          const std::vector<std::string>& extraEnv = {});

} // namespace dz::test
