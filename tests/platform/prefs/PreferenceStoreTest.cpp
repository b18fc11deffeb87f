/*
 * Checks the preference store against real SQLite files in temporary folders, from typed reads and
 * exact round trips to failed commits, a killed writer and files that are damaged, foreign or
 * locked. The usual path is to write through one store, destroy it so that its file is closed,
 * then open another store on the same path and read what reached the disk. Stores made on the
 * fixture share its log and timeline, whose lines add up until a test clears them, so clearing has
 * to come just before the calls under test. Raw sqlite3 connections act as other programs that
 * hold locks or leave their own databases behind. The last part checks the order in which the data
 * folder is chosen from the command line and the environment.
 */
#include "platform/prefs/PreferenceStore.hpp"

#include "platform/log/Log.hpp"
#include "platform/time/GameClock.hpp"
#include "platform/trace/Timeline.hpp"
#include "support/AllocationCounter.hpp"
#include "support/KilledChild.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace dz {
namespace {

using namespace std::string_literals;

// A file that cannot be opened reads as an empty string, the same as an empty file, so comparing
// two reads proves something only if one side is known to have bytes.
std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed before
// the function returns and a store can open the file straight away.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Copies the texts out in log order, so the result stays valid after the log is cleared.
std::vector<std::string> ErrorLines(const Log& log)
{
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
        if (line.level == LogLevel::Error) {
            errors.push_back(line.text);
        }
    }
    return errors;
}

class PreferenceStoreTest : public ::testing::Test {
  protected:
    PreferenceStoreTest()
    {
        timeline_.ToMemory();
        log_.SetEcho(false);
    }

    std::filesystem::path File() const { return dir_.Path() / kPreferencesFileName; }

    // The caller has to destroy an earlier store first if the test is about what reached the disk.
    // A failed open marks the test as failed but still returns the store, which then works in
    // memory only.
    std::unique_ptr<PreferenceStore> Reopen()
    {
        auto store = std::make_unique<PreferenceStore>(log_, timeline_);
        EXPECT_TRUE(store->Open(File()));
        return store;
    }

    // The order of these members matters: the timeline is built from the clock and the log from
    // the timeline, so each must be declared after the one it uses.
    GameClock clock_;
    Timeline timeline_{clock_};
    Log log_{timeline_};
    test::TempDir dir_;
};

// One table is checked against a store that was never opened and one loaded back from its file, so
// both have to agree on types, defaults and missing keys. "Lives" is absent although "lives" is
// there, since keys are case-sensitive.
TEST_F(PreferenceStoreTest, ReadsByTypeWithDefaultsForAbsentAndMismatchedKeys)
{
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
        bool present;
    };
    // Reads pass defaults of -1, -1.5 and "def": any of those in the table is a key read as absent.
    const Case cases[] = {
        {"lives", 3, -1.5f, "def", true},     {"sensitivity", -1, 0.75f, "def", true},
        {"name", -1, -1.5f, "Diver", true},   {"retyped", -1, -1.5f, "now a string", true},
        {"emptyString", -1, -1.5f, "", true}, {"Lives", -1, -1.5f, "def", false},
        {"missing", -1, -1.5f, "def", false}, {"", -1, -1.5f, "def", false},
    };
    // "retyped" is written as an int and then as a string. The later write replaces value and
    // type, so GetInt falls back to its default instead of finding the old 9.
    auto fill = [](PreferenceStore& store) {
        store.SetInt("lives", 3);
        store.SetFloat("sensitivity", 0.75f);
        store.SetString("name", "Diver");
        store.SetInt("retyped", 9);
        store.SetString("retyped", "now a string");
        store.SetString("emptyString", "");
    };
    PreferenceStore inMemory(log_, timeline_);
    fill(inMemory);
    {
        // The block destroys this store before the next one opens, so the values below can only
        // come from the file.
        auto onFile = Reopen();
        fill(*onFile);
    }
    auto reopened = Reopen();

    for (const PreferenceStore* store : {&inMemory, reopened.get()}) {
        SCOPED_TRACE(store == &inMemory ? "in memory" : "reopened from file");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
            // Without an explicit default the fallback is 0, so the table's -1 is translated:
            // "name" gives 0 here, while "lives" still gives 3.
            EXPECT_EQ(store->GetInt(c.key), c.asInt == -1 ? 0 : c.asInt);
            EXPECT_EQ(store->GetFloat(c.key, -1.5f), c.asFloat);
            EXPECT_EQ(store->GetFloat(c.key), c.asFloat == -1.5f ? 0.0f : c.asFloat);
            EXPECT_EQ(store->GetString(c.key, "def"), c.asString);
            // The s suffix makes this a comparison of contents. Comparing the pointer with a bare
            // literal would depend on where the two literals are stored.
            EXPECT_EQ(store->GetString(c.key), c.asString == "def"s ? "" : c.asString);
            EXPECT_EQ(store->HasKey(c.key), c.present);
        }
    }
    EXPECT_TRUE(ErrorLines(log_).empty());
}

TEST_F(PreferenceStoreTest, ValuesReadBackExactlyAfterReopen)
{
    const std::uint32_t floatBits[] = {
        std::bit_cast<std::uint32_t>(0.1f),
        0x80000000u, // -0
        0x00000001u, // smallest subnormal
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max()),
        std::bit_cast<std::uint32_t>(std::numeric_limits<float>::lowest()),
        0x7f800000u, // +inf
        0xff800000u, // -inf
        0x7fc01234u, // quiet NaN with a payload
        0xffc00001u, // negative NaN
    };
    // The two extremes would show any narrowing or sign change on the way through the database.
    const int ints[] = {0, -1, INT_MIN, INT_MAX};
    // The s suffix keeps all 8 characters of the second string. Built from a plain char pointer it
    // would end at the nul, after 4, and the test would not cover embedded nuls.
    const std::string strings[] = {"", "with\0nul"s, "h\xc3\xa9llo \xe2\x9c\x93", std::string(100000, 'x'),
                                   "quote ' and \" and \\"};
    {
        auto store = Reopen();
        for (std::size_t i = 0; i < std::size(floatBits); ++i) {
            store->SetFloat("f" + std::to_string(i), std::bit_cast<float>(floatBits[i]));
        }
        for (std::size_t i = 0; i < std::size(ints); ++i) {
            store->SetInt("i" + std::to_string(i), ints[i]);
        }
        for (std::size_t i = 0; i < std::size(strings); ++i) {
            store->SetString("s" + std::to_string(i), strings[i]);
        }
    }
    auto store = Reopen();
    for (std::size_t i = 0; i < std::size(floatBits); ++i) {
        SCOPED_TRACE("float " + std::to_string(i));
        // Bits are compared because NaN is unequal even to itself and -0 equals 0, so comparing
        // floats would fail on the first and miss a lost sign on the second. The default 7 is not
        // among the stored values, so a lost key shows up too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("f" + std::to_string(i), 7.0f)), floatBits[i]);
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(store->GetInt("i" + std::to_string(i), 7), ints[i]);
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(store->GetString("s" + std::to_string(i), "def"), strings[i]);
    }
    EXPECT_TRUE(ErrorLines(log_).empty());
}

// The order is by byte value, not alphabetical: "C" (0x43) comes before "a" (0x61), although it
// was set third. A whole float prints without a fraction, so 3.0f becomes "3" and only the type
// column tells it from an int.
TEST_F(PreferenceStoreTest, EntriesAreSortedWithValuesAsText)
{
    PreferenceStore store(log_, timeline_);
    store.SetString("b", "two words");
    store.SetFloat("a", 0.1f);
    store.SetInt("C", -40);
    store.SetFloat("d", 3.0f);
    auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 4u);
    auto row = [](const PreferenceStore::Entry& e) {
        return e.key + "|" + std::string(PreferenceTypeName(e.type)) + "|" + e.value;
    };
    EXPECT_EQ(row(entries[0]), "C|int|-40");
    EXPECT_EQ(row(entries[1]), "a|float|0.1");
    EXPECT_EQ(row(entries[2]), "b|string|two words");
    EXPECT_EQ(row(entries[3]), "d|float|3");
}

TEST_F(PreferenceStoreTest, WritesAndDeletesGoToTheTimeline)
{
    auto store = Reopen();
    // Drops whatever opening the store may have put on the timeline, because the comparison below
    // is with the full list of lines.
    timeline_.ClearLines();
    store->SetInt("score", 12);
    store->SetFloat("volume", 0.5f);
    store->SetString("name", "Sky\"Diver");
    store->DeleteKey("score");
    // The key is already gone, so this second delete must add no line. DeleteAll then writes one
    // line for each key still there, in key order: name before volume, although volume was set
    // first.
    store->DeleteKey("score");
    store->DeleteAll();
    // The clock is not advanced in this test, so the time and frame fields are zero in each
    // expected line.
    const std::string head = R"({"t":0.0000,"rt":0.0000,"f":0,"ev":"pref",)";
    const std::vector<std::string> expected = {
        head + R"("key":"score","type":"int","value":12})",
        head + R"("key":"volume","type":"float","value":0.5})",
        head + R"("key":"name","type":"string","value":"Sky\"Diver"})",
        head + R"("key":"score","deleted":true})",
        head + R"("key":"name","deleted":true})",
        head + R"("key":"volume","deleted":true})",
    };
    EXPECT_EQ(timeline_.Lines(), expected);
}

TEST_F(PreferenceStoreTest, DeletesSurviveReopen)
{
    {
        auto store = Reopen();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        store->DeleteKey("b");
    }
    {
        auto store = Reopen();
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetInt("c"), 3);
        // A write after DeleteAll on the same store has to survive it, so the last reopen finds
        // "d" and nothing else.
        store->DeleteAll();
        store->SetInt("d", 4);
    }
    auto store = Reopen();
    ASSERT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(store->GetInt("d"), 4);
}

TEST_F(PreferenceStoreTest, KeysThatLookLikeSqlAreJustKeys)
{
    const std::string keys[] = {
        "a'); DROP TABLE prefs; --", "'", "\"", "'; DELETE FROM prefs WHERE '1'='1", "?1", ":key", "key\0tail"s, "key",
    };
    {
        auto store = Reopen();
        for (std::size_t i = 0; i < std::size(keys); ++i) {
            store->SetInt(keys[i], static_cast<int>(i) + 100);
        }
        // Deletes "key" while "key\0tail" exists. If keys were cut at the nul, the two would be
        // one entry, and the count or the value 106 below would be wrong. Setting 107 again
        // restores the i + 100 pattern for index 7.
        store->DeleteKey("key");
        store->SetInt("key", 107);
    }
    auto store = Reopen();
    ASSERT_EQ(store->Entries().size(), std::size(keys));
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100);
    }
    EXPECT_TRUE(ErrorLines(log_).empty());
}

TEST_F(PreferenceStoreTest, ReadingAPresentNumberDoesNotAllocate)
{
    // Longer than any small-string buffer, so a lookup that builds a std::string would show.
    const std::string_view key = "hud.crosshair.sensitivity.vertical";
    PreferenceStore store(log_, timeline_);
    store.SetInt(key, 5);
    store.SetFloat("float." + std::string(key), 0.5f);
    // Counting starts only after the writes, which are free to allocate.
    test::AllocationCounter counter;
    // Results go into locals and are checked afterwards, so no assertion code runs between the
    // counted reads. The float key is passed as a literal for the same reason: joining strings
    // here would itself allocate.
    int i = store.GetInt(key);
    float f = store.GetFloat("float.hud.crosshair.sensitivity.vertical");
    bool has = store.HasKey(key);
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(has);
}

// Memory and file may drift apart after a failed commit: each call returns false and logs one
// error, yet later reads see the new state. Three failing calls therefore give exactly three
// errors.
TEST_F(PreferenceStoreTest, FailedWriteIsLoggedAndKeptInMemory)
{
    auto store = Reopen();
    store->SetInt("score", 1);

    // Another connection holding the write lock past the store's wait makes its commits fail.
    store->SetBusyTimeout(5);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first write, and
    // the store's commits would still go through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    timeline_.ClearLines();
    EXPECT_FALSE(store->SetInt("score", 2));
    EXPECT_FALSE(store->DeleteAll());
    // The failed DeleteAll still emptied the memory, so this reads the default 0, neither the
    // saved 1 nor the rejected 2.
    EXPECT_EQ(store->GetInt("score"), 0);
    EXPECT_FALSE(store->SetString("name", "kept"));
    EXPECT_EQ(store->GetString("name"), "kept");
    auto errors = ErrorLines(log_);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Cannot save the preference score"), std::string::npos) << errors[0];
    // The write comes first on the timeline, then the error about it.
    ASSERT_GE(timeline_.Lines().size(), 2u);
    EXPECT_NE(timeline_.Lines()[0].find(R"("ev":"pref","key":"score")"), std::string::npos);
    EXPECT_NE(timeline_.Lines()[1].find(R"("ev":"log","level":"error")"), std::string::npos);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // With the lock gone the same store saves again without being reopened. Only this key is
    // written: the earlier "name" is not retried, as the reopened file shows.
    EXPECT_TRUE(store->SetInt("score", 3));
    store.reset();
    auto reopened = Reopen();
    EXPECT_EQ(reopened->GetInt("score"), 3);
    // The string whose commit failed never reached the file.
    EXPECT_FALSE(reopened->HasKey("name"));
}

// Keys k<i> of rotating types and a counter overwritten with i; i goes down ackFd once both writes returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int ackFd)
{
    GameClock clock;
    Timeline timeline(clock);
    Log log(timeline);
    log.SetEcho(false);
    PreferenceStore store(log, timeline);
    if (!store.Open(file)) {
        // _exit ends the process without running destructors or exit handlers. The codes tell the
        // causes apart: 3 for a failed open, 4 for a failed save or acknowledgement.
        _exit(3);
    }
    for (int i = 0; i < 10000000; ++i) {
        std::string key = "k" + std::to_string(i);
        // The type follows from i % 3, and the reading test repeats the same rule: k3 is the int
        // 3, k4 the float 4.25, k5 the string "v5".
        bool saved = i % 3 == 0   ? store.SetInt(key, i)
                     : i % 3 == 1 ? store.SetFloat(key, static_cast<float>(i) + 0.25f)
                                  : store.SetString(key, "v" + std::to_string(i));
        // The && skips the counter when the key was not saved, so the counter cannot run ahead of
        // the keys.
        saved = saved && store.SetInt("counter", i);
        if (!saved || write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            _exit(4);
        }
    }
    _exit(0);
}

TEST_F(PreferenceStoreTest, AcknowledgedWritesSurviveKillMinus9)
{
    for (int killAfter : {1, 150, 2000}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " acknowledgements");
        test::TempDir dir;
        // The "nested" folder does not exist yet, so opening the store has to create it.
        auto file = dir.Path() / "nested" / kPreferencesFileName;
        test::KilledChild child = test::RunUntilKilled([&](int ackFd) { WriteUntilKilled(file, ackFd); }, killAfter);
        ASSERT_TRUE(child.killedInOrder);
        int last = child.last;
        // Acknowledgements count from 0, so the 150th carries 149. The child goes on writing until
        // the signal lands, so the last number may be higher.
        ASSERT_GE(last, killAfter - 1);

        Log log(timeline_);
        log.SetEcho(false);
        PreferenceStore store(log, timeline_);
        ASSERT_TRUE(store.Open(file));
        EXPECT_TRUE(ErrorLines(log).empty());
        for (int k = 0; k <= last; ++k) {
            std::string key = "k" + std::to_string(k);
            switch (k % 3) {
            case 0: ASSERT_EQ(store.GetInt(key, -1), k) << key; break;
            case 1: ASSERT_EQ(store.GetFloat(key, -1.0f), static_cast<float>(k) + 0.25f) << key; break;
            default: ASSERT_EQ(store.GetString(key), "v" + std::to_string(k)) << key; break;
            }
        }
        // The write the kill interrupted may or may not have landed; nothing before it may be missing.
        EXPECT_GE(store.GetInt("counter", -1), last);
        // With last at 149 the counter is 149 or 150: the child cannot start on 151 before it has
        // acknowledged 150.
        EXPECT_LE(store.GetInt("counter", -1), last + 1);
    }
}

// A store of ours with enough rows to span many pages, closed so that everything is in the main file.
std::string SoundStoreBytes(const std::filesystem::path& file, Log& log, Timeline& timeline)
{
    {
        PreferenceStore store(log, timeline);
        EXPECT_TRUE(store.Open(file));
        for (int i = 0; i < 200; ++i) {
            // 200 values of 400 bytes make 80,000 bytes, more than the 65,536 that the caller
            // insists on, so cutting the file in half is sure to lose pages.
            store.SetString("key" + std::to_string(i), std::string(400, static_cast<char>('a' + i % 26)));
        }
    }
    std::string bytes = ReadBytes(file);
    std::filesystem::remove(file);
    return bytes;
}

// A valid SQLite database whose table has the name prefs but different columns, so a store that
// looked only at the table name would accept it. The file is removed again; only its bytes are
// used.
std::string ForeignDatabaseBytes(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('x', 1)", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    std::string bytes = ReadBytes(file);
    std::filesystem::remove(file);
    return bytes;
}

TEST_F(PreferenceStoreTest, UnusableFileIsSetAsideAndAFreshStoreStarts)
{
    std::string garbage;
    for (int i = 0; i < 8192; ++i) {
        // A fixed formula gives the same bytes on each run, starting 13, 252, so the data is
        // repeatable and does not begin with SQLite's header text.
        garbage.push_back(static_cast<char>((i * 7919 + 13) & 0xff));
    }
    const std::string sound = SoundStoreBytes(dir_.Path() / "sound.sqlite", log_, timeline_);
    ASSERT_GT(sound.size(), 16u * 4096u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage bytes", garbage},
        {"truncated to half", sound.substr(0, sound.size() / 2)},
        {"truncated inside the header", sound.substr(0, 60)},
        {"sound header, garbage pages", sound.substr(0, 4096) + garbage},
        {"another program's prefs table", ForeignDatabaseBytes(dir_.Path() / "foreign.sqlite")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        auto file = dir.Path() / kPreferencesFileName;
        WriteBytes(file, c.bytes);
        // Each case expects exactly one error, so lines from the case before must go.
        log_.Clear();

        PreferenceStore store(log_, timeline_);
        ASSERT_TRUE(store.Open(file));
        auto aside = dir.Path() / (std::string(kPreferencesFileName) + ".unreadable");
        // The old file has to be kept byte for byte, since it may be the only copy of the user's
        // data.
        EXPECT_EQ(ReadBytes(aside), c.bytes);
        auto errors = ErrorLines(log_);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("set aside as " + aside.string()), std::string::npos) << errors[0];
        EXPECT_TRUE(store.Entries().empty());

        EXPECT_TRUE(store.SetInt("lives", 3));
        // Closing and opening again shows that the replacement is a store in its own right: it is
        // accepted without an error or another set-aside, and the value is there.
        store.Close();
        log_.Clear();
        EXPECT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("lives"), 3);
        EXPECT_TRUE(ErrorLines(log_).empty());
    }
}

TEST_F(PreferenceStoreTest, SetAsideTakesCompanionsAndNeverReplacesAnEarlierOne)
{
    const std::string name = kPreferencesFileName;
    const std::string aside = name + ".unreadable";
    // Takes the first-choice name, so the store has to move on to the one ending in "-1".
    WriteBytes(dir_.Path() / aside, "an earlier broken file");
    {
        // Another program's WAL database, left with its last write only in the -wal.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE prefs (a); "
                     "INSERT INTO prefs VALUES ('only in the log')",
                     nullptr, nullptr, nullptr);
        // Closing the last connection normally copies the log into the main file and deletes it.
        // This switch, with automatic checkpoints off above, leaves the inserted row only in the
        // -wal.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close(db);
    }
    const std::string mainBytes = ReadBytes(File());
    const std::string walBytes = ReadBytes(dir_.Path() / (name + "-wal"));
    // Without this check a missing log and a missing copy would both read as empty and compare
    // equal below.
    ASSERT_FALSE(walBytes.empty());

    auto store = Reopen();
    EXPECT_EQ(ReadBytes(dir_.Path() / aside), "an earlier broken file");
    EXPECT_EQ(ReadBytes(dir_.Path() / (aside + "-1")), mainBytes);
    // The suffix goes after the whole new name because SQLite finds a log by adding "-wal" to the
    // database's path. Any other name would cut the log off from its database and lose the last
    // write.
    EXPECT_EQ(ReadBytes(dir_.Path() / (aside + "-1-wal")), walBytes);
    EXPECT_TRUE(std::filesystem::exists(dir_.Path() / (aside + "-1-shm")));
    ASSERT_EQ(ErrorLines(log_).size(), 1u);
    EXPECT_NE(ErrorLines(log_)[0].find(aside + "-1,"), std::string::npos) << ErrorLines(log_)[0];

    // The set-aside pair is still one database, last write included.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_.Path() / (aside + "-1")).c_str(), &db), SQLITE_OK);
    std::string found;
    sqlite3_exec(
        db, "SELECT a FROM prefs",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0];
            // A non-zero result would make sqlite3_exec stop with an error.
            return 0;
        },
        &found, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(found, "only in the log");

    // And the fresh store at the old path did not pick up the old log.
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_TRUE(store->SetInt("lives", 3));
    store.reset();
    EXPECT_EQ(Reopen()->Entries().size(), 1u);
}

TEST_F(PreferenceStoreTest, OpensInWalWithTheChosenSynchronousLevel)
{
    {
        // A file left in the rollback journal by some earlier build is switched over too.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // The journal mode is stored in the file, but the synchronous level belongs to a connection,
    // so it has to be set at each open. The second round opens a file already switched to WAL and
    // must still get its own level.
    for (auto [sync, level] :
         {std::pair{PreferenceStore::kDefaultSyncLevel, 1}, std::pair{PreferenceStore::SyncLevel::Full, 2}}) {
        SCOPED_TRACE(level);
        PreferenceStore store(log_, timeline_);
        ASSERT_TRUE(store.Open(File(), sync));
        EXPECT_EQ(store.JournalMode(), "wal");
        EXPECT_EQ(store.SynchronousLevel(), level) << "1 is NORMAL, 2 is FULL";
    }
    PreferenceStore closed(log_, timeline_);
    // A store that was never opened answers with an empty mode and -1 instead of failing.
    EXPECT_EQ(closed.JournalMode(), "");
    EXPECT_EQ(closed.SynchronousLevel(), -1);
}

TEST_F(PreferenceStoreTest, AFileAnotherConnectionHoldsLockedIsKeptAndReadOnceTheLockIsGone)
{
    {
        auto store = Reopen();
        ASSERT_TRUE(store->SetInt("lives", 3));
        ASSERT_TRUE(store->SetString("name", "Ana"));
    }
    const std::string before = ReadBytes(File());

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets readers in. The exclusive locking mode shuts
    // them out as well, so the store cannot even read the file.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    log_.Clear();
    {
        PreferenceStore store(log_, timeline_);
        // The lock is held past any wait; no need to wait the full time for it.
        store.SetBusyTimeout(5);
        // A locked file is not a broken one: the open fails with one error, and nothing is moved
        // aside or replaced.
        EXPECT_FALSE(store.Open(File()));
        EXPECT_FALSE(store.IsOpen());
        auto errors = ErrorLines(log_);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("kept in memory only"), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find("set aside"), std::string::npos) << errors[0];
        // The game goes on in memory meanwhile.
        EXPECT_TRUE(store.SetInt("lives", 9));
        EXPECT_EQ(store.GetInt("lives"), 9);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        EXPECT_EQ(entry.path().filename().string().find(".unreadable"), std::string::npos) << entry.path();
    }
    // The comparison is made inside EXPECT_TRUE so that a failure does not print the whole binary
    // file.
    EXPECT_TRUE(ReadBytes(File()) == before) << "the file is untouched";

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    log_.Clear();
    auto store = Reopen();
    // The 9 set while the file was locked lived only in that store's memory and is not merged in
    // later, so the saved 3 is back.
    EXPECT_EQ(store->GetInt("lives"), 3);
    EXPECT_EQ(store->GetString("name"), "Ana");
    EXPECT_TRUE(ErrorLines(log_).empty());
}

TEST_F(PreferenceStoreTest, WithoutAFileItGoesOnInMemory)
{
    WriteBytes(dir_.Path() / "plain-file", "a file where the folder should be");
    PreferenceStore store(log_, timeline_);
    // The parent of this path is a regular file, so no folder can be made there. The open must
    // fail with one error, leave that file alone and still let the store work in memory.
    EXPECT_FALSE(store.Open(dir_.Path() / "plain-file" / kPreferencesFileName));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(ErrorLines(log_).size(), 1u);
    EXPECT_EQ(ReadBytes(dir_.Path() / "plain-file"), "a file where the folder should be");
    EXPECT_TRUE(store.SetInt("lives", 3));
    EXPECT_EQ(store.GetInt("lives"), 3);
}

// Changes one environment variable for the length of a scope and puts the former state back at its
// end. A null value removes the variable, while an empty string sets it to empty, a difference the
// folder test relies on.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            // The value is copied before the variable changes, because the pointer from getenv may
            // not stay valid after setenv or unsetenv.
            old_ = old;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly after something else had set it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    // Empty when the variable was not set at all, which the destructor restores by unsetting it
    // rather than by setting an empty value.
    std::optional<std::string> old_;
};

// An empty command line or own variable counts as not given, and a relative XDG path is passed
// over in favour of HOME. The first two are used as they stand, while the XDG and HOME folders get
// "dropzone" added. With nothing set the result is an empty path.
TEST(ResolveDataFolder, CommandLineThenOwnVariableThenXdgThenHome)
{
    struct Case {
        const char* commandLine;
        const char* own;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/cli", "/own", "/xdg", "/home/p", "/cli"},
        {nullptr, "/own", "/xdg", "/home/p", "/own"},
        {"", "/own", "/xdg", "/home/p", "/own"},
        {nullptr, nullptr, "/xdg", "/home/p", "/xdg/dropzone"},
        {nullptr, "", "/xdg", "/home/p", "/xdg/dropzone"},
        {nullptr, nullptr, nullptr, "/home/p", "/home/p/.local/share/dropzone"},
        {nullptr, nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/dropzone"},
        {nullptr, nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // All three variables are set or removed for each case, so the environment of the machine
        // running the test cannot leak in.
        ScopedEnv own("DROPZONE_DATA_DIR", c.own);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        auto fromCommandLine =
            c.commandLine != nullptr ? std::optional<std::filesystem::path>(c.commandLine) : std::nullopt;
        EXPECT_EQ(ResolveDataFolder(fromCommandLine), std::filesystem::path(c.expected));
    }
}

} // namespace
} // namespace dz
