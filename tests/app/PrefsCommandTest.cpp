/*
 * Checks the command that reads and edits a preferences store, looking at exit code, standard
 * output and error text together. Many checks call RunPrefsCommand inside the test process with
 * string streams; those about the data folder option, the environment or the program's own stderr
 * start a child process instead. Successive calls share only the folder path, so a value written
 * by one and read by the next has to be found through that folder. Cases that must not write
 * compare the store file byte for byte before and after.
 */
#include "app/PrefsCommand.hpp"

#include "platform/prefs/PreferenceStore.hpp"
#include "support/ChildProcess.hpp"
#include "support/FullDisk.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace dz {
namespace {

// Both run helpers fill this by position as code, out, err. Swapping the two strings in the
// declaration would still compile and would silently exchange the streams in every check.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Only text written to the two passed streams is captured. Anything sent to the process's real
// stderr is not seen here, so checks on logging go through RunProgram.
Outcome RunInProcess(const std::vector<std::string>& args, const std::filesystem::path& dataFolder)
{
    std::ostringstream out;
    std::ostringstream err;
    int code = RunPrefsCommand(args, dataFolder, out, err);
    return {code, out.str(), err.str()};
}

// Binary mode keeps line ends as they are, so comparisons are exact. A file that cannot be opened
// gives an empty string, the same as an empty file, so absence has to be checked separately with
// exists().
std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Outcome RunProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                   const std::vector<std::string>& extraEnv = {})
{
    test::ProgramOutcome run = test::RunProgram(args, scratch, extraEnv);
    return {run.code, run.out, run.err};
}

TEST(PrefsCommand, SetsGetsListsAndDeletes)
{
    test::TempDir dir;
    // The order matters for "retyped": it is set as an int and then as a string, and the second
    // call must replace both type and value. The offset is the smallest 32-bit int, and the name
    // holds a real tab.
    const std::vector<std::vector<std::string>> sets = {
        {"set", "lives", "int", "3"},           {"set", "offset", "int", "-2147483648"},
        {"set", "sensitivity", "float", "0.1"}, {"set", "name", "string", "Sky\tDiver"},
        {"set", "retyped", "int", "1"},         {"set", "retyped", "string", ""},
    };
    for (const auto& args : sets) {
        Outcome set = RunInProcess(args, dir.Path());
        EXPECT_EQ(set.code, kPrefsExitOk) << set.err;
        EXPECT_EQ(set.out, "");
    }
    EXPECT_EQ(RunInProcess({"get", "lives"}, dir.Path()).out, "3\n");
    EXPECT_EQ(RunInProcess({"get", "sensitivity"}, dir.Path()).out, "0.1\n");
    // A single value is printed raw, tab included, because nothing else shares its line. The
    // listing below escapes the same tab.
    EXPECT_EQ(RunInProcess({"get", "name"}, dir.Path()).out, "Sky\tDiver\n");

    Outcome list = RunInProcess({"list"}, dir.Path());
    EXPECT_EQ(list.code, kPrefsExitOk);
    // Lines come out ordered by key, not by time of setting: "offset" was set second but is listed
    // third. Tabs separate the three columns, so a tab inside a value is written as a backslash
    // and a t. An empty string leaves its line ending in the separator.
    EXPECT_EQ(list.out, "lives\tint\t3\n"
                        "name\tstring\tSky\\tDiver\n"
                        "offset\tint\t-2147483648\n"
                        "retyped\tstring\t\n"
                        "sensitivity\tfloat\t0.1\n");
    EXPECT_EQ(list.err, "");

    EXPECT_EQ(RunInProcess({"delete", "lives"}, dir.Path()).code, kPrefsExitOk);
    Outcome absent = RunInProcess({"get", "lives"}, dir.Path());
    EXPECT_EQ(absent.code, kPrefsExitAbsent);
    EXPECT_EQ(absent.out, "");
    // Keys are case sensitive: "name" is still stored at this point, yet "Name" counts as absent.
    EXPECT_EQ(RunInProcess({"get", "Name"}, dir.Path()).code, kPrefsExitAbsent);
}

TEST(PrefsCommand, BadInputPrintsUsageAndWritesNothing)
{
    // The numeric cases sit just past a limit or carry stray characters. -2147483649 is one below
    // the 32-bit minimum. 1e39 and -3.5e38 fit a double but exceed the largest float, about
    // 3.4e38, so a check made only on the double would let them through.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"list", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"delete"},
        {"set", "k"},
        {"set", "k", "int"},
        {"set", "k", "int", "1", "2"},
        {"set", "k", "int", ""},
        {"set", "k", "int", "12x"},
        {"set", "k", "int", " 12"},
        {"set", "k", "int", "1.5"},
        {"set", "k", "int", "99999999999"},
        {"set", "k", "int", "-2147483649"},
        {"set", "k", "float", "abc"},
        {"set", "k", "float", "1e999"},
        {"set", "k", "float", "0.5f"},
        {"set", "k", "float", "1e39"},
        {"set", "k", "float", "-3.5e38"},
        {"set", "k", "bool", "1"},
        {"set", "k", "Int", "1"},
    };
    test::TempDir dir;
    auto populated = dir.Path() / "populated";
    ASSERT_EQ(RunInProcess({"set", "k", "int", "7"}, populated).code, kPrefsExitOk);
    const std::string before = ReadBytes(populated / kPreferencesFileName);
    auto missing = dir.Path() / "missing";

    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) {
            shown += "[" + a + "]";
        }
        SCOPED_TRACE(shown);
        // Each bad command runs against both folders: the missing one shows that a rejected
        // command does not even create the folder, the populated one that it leaves an existing
        // store alone.
        for (const auto& folder : {missing, populated}) {
            Outcome bad = RunInProcess(args, folder);
            EXPECT_EQ(bad.code, kPrefsExitUsage);
            EXPECT_EQ(bad.out, "");
            EXPECT_NE(bad.err.find("usage: dropzone"), std::string::npos) << bad.err;
        }
        EXPECT_FALSE(std::filesystem::exists(missing));
        EXPECT_EQ(ReadBytes(populated / kPreferencesFileName), before);
    }
    // The rejected set commands all used this same key, so reading 7 shows that none of their
    // values got in.
    EXPECT_EQ(RunInProcess({"get", "k"}, populated).out, "7\n");
}

TEST(PrefsCommand, AStoreThatCannotBeOpenedExitsWithThreeAndWritesNothing)
{
    test::TempDir dir;
    auto file = dir.Path() / "a-file";
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // the file closed before the first command runs.
    std::ofstream(file) << "not a folder";
    // The first element spells out its type because a range-for over nested braces alone could not
    // deduce one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"get", "k"}, {"set", "k", "int", "1"}, {"delete", "k"}}) {
        SCOPED_TRACE(args.front());
        // The folder is first a plain file itself and then a path below that file; neither can be
        // made into a directory.
        for (const auto& folder : {file, file / "below"}) {
            Outcome run = RunInProcess(args, folder);
            EXPECT_EQ(run.code, kPrefsExitStoreFailed) << run.err;
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find("Cannot create the preferences folder"), std::string::npos) << run.err;
        }
        EXPECT_EQ(ReadBytes(file), "not a folder");
    }
    // The literal 3 pins the number a caller of the program sees, which comparing with the named
    // constant would not.
    EXPECT_EQ(RunProgram({"--data-dir", file.string(), "prefs", "list"}, dir.Path()).code, 3);
}

TEST(PrefsCommand, ProgramTakesTheDataFolderFromTheCommandLineOrTheEnvironment)
{
    test::TempDir dir;
    auto fromFlag = dir.Path() / "flag";
    auto fromEnv = dir.Path() / "env";
    // The environment stays set while the flag is used. The same key gets -5 through the flag and
    // 9 through the environment, so if the flag were ignored, both writes would land in one folder
    // and the first read would print 9.
    const std::vector<std::string> env = {"DROPZONE_DATA_DIR=" + fromEnv.string()};

    // A value that starts with a dash is a value, not an option.
    Outcome set = RunProgram({"--data-dir", fromFlag.string(), "prefs", "set", "lives", "int", "-5"}, dir.Path(), env);
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(RunProgram({"prefs", "set", "lives", "int", "9"}, dir.Path(), env).code, 0);

    EXPECT_EQ(RunProgram({"--data-dir", fromFlag.string(), "prefs", "get", "lives"}, dir.Path(), env).out, "-5\n");
    EXPECT_EQ(RunProgram({"prefs", "get", "lives"}, dir.Path(), env).out, "9\n");

    Outcome bad = RunProgram({"--data-dir", fromFlag.string(), "prefs", "set", "lives", "int", "12x"}, dir.Path());
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("usage: dropzone"), std::string::npos) << bad.err;

    Outcome absent = RunProgram({"--data-dir", fromFlag.string(), "prefs", "get", "nothing"}, dir.Path());
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");

    Outcome version = RunProgram({"--version"}, dir.Path());
    EXPECT_EQ(version.code, 0);
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test:
    // it returns 0 on a match and npos otherwise.
    EXPECT_EQ(version.out.rfind("dropzone ", 0), 0u) << version.out;
}

TEST(PrefsCommand, ProgramLogsToStderrOnly)
{
    test::TempDir dir;
    auto folder = dir.Path() / "data";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / kPreferencesFileName) << "not a database";

    Outcome list = RunProgram({"--data-dir", folder.string(), "prefs", "list"}, dir.Path());
    // An unreadable store is moved aside and the command carries on with nothing stored, so
    // listing succeeds with empty output and only stderr tells of the move.
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(list.out, "");
    EXPECT_NE(list.err.find("[error] "), std::string::npos) << list.err;
    EXPECT_NE(list.err.find("set aside as " + (folder / kPreferencesFileName).string() + ".unreadable"),
              std::string::npos)
        << list.err;

    // This write makes a new store under the original name, so the next listing finds a readable
    // file and has nothing to log.
    EXPECT_EQ(RunProgram({"--data-dir", folder.string(), "prefs", "set", "k", "string", "v"}, dir.Path()).code, 0);
    Outcome clean = RunProgram({"--data-dir", folder.string(), "prefs", "list"}, dir.Path());
    EXPECT_EQ(clean.out, "k\tstring\tv\n");
    EXPECT_EQ(clean.err, "");
}

using test::FullDisk;

TEST(PrefsCommand, ReadingWorksOnAFullDiskAndWritesNothing)
{
    test::TempDir dir;
    ASSERT_EQ(RunInProcess({"set", "lives", "int", "3"}, dir.Path()).code, kPrefsExitOk);
    ASSERT_EQ(RunInProcess({"set", "name", "string", "Sky"}, dir.Path()).code, kPrefsExitOk);
    const std::string before = ReadBytes(dir.Path() / kPreferencesFileName);
    Outcome list;
    Outcome get;
    Outcome set;
    {
        // The block bounds this object's lifetime. The outcomes are declared outside it, so the
        // checks and the byte comparison run after it is gone.
        FullDisk full;
        list = RunInProcess({"list"}, dir.Path());
        get = RunInProcess({"get", "lives"}, dir.Path());
        set = RunInProcess({"set", "lives", "int", "4"}, dir.Path());
    }
    EXPECT_EQ(list.code, kPrefsExitOk) << list.err;
    EXPECT_EQ(list.out, "lives\tint\t3\nname\tstring\tSky\n");
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(get.code, kPrefsExitOk) << get.err;
    EXPECT_EQ(get.out, "3\n");
    EXPECT_EQ(set.code, kPrefsExitStoreFailed) << "a write still needs the space";
    EXPECT_EQ(ReadBytes(dir.Path() / kPreferencesFileName), before);

    // Nothing to read is nothing listed: no file is made for it.
    auto empty = dir.Path() / "empty";
    EXPECT_EQ(RunInProcess({"list"}, empty).code, kPrefsExitOk);
    EXPECT_EQ(RunInProcess({"get", "lives"}, empty).code, kPrefsExitAbsent);
    EXPECT_FALSE(std::filesystem::exists(empty / kPreferencesFileName));
}

TEST(PrefsCommand, AFifoInThePlaceOfTheStoreOrItsLogIsRefusedAndLeftAlone)
{
    for (const char* fifoName : {"prefs.sqlite", "prefs.sqlite-wal"}) {
        SCOPED_TRACE(fifoName);
        test::TempDir dir;
        // For the log name a real store has to exist first, so that the FIFO lies beside valid
        // data. For the store's own name nothing may be created, since mkfifo fails on an existing
        // path.
        if (std::string(fifoName) != kPreferencesFileName) {
            ASSERT_EQ(RunInProcess({"set", "lives", "int", "3"}, dir.Path()).code, kPrefsExitOk);
        }
        auto fifo = dir.Path() / fifoName;
        // This also relies on the earlier set leaving no log file behind, for the same reason.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"list"}, {"get", "lives"}, {"set", "lives", "int", "1"}, {"delete", "lives"}}) {
            SCOPED_TRACE(args.front());
            // Opening a FIFO to read normally blocks until a writer appears, so a command that
            // simply opened it could hang here instead of returning an error.
            Outcome run = RunInProcess(args, dir.Path());
            EXPECT_EQ(run.code, kPrefsExitStoreFailed);
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(fifo.string() + " is not a regular file"), std::string::npos) << run.err;
            EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        }
    }
}

} // namespace
} // namespace dz
