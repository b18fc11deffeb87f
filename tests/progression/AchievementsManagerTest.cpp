/*
 * Checks how achievement counts are kept, saved and loaded, using real files in temporary folders.
 * A run of the game is a world over a data folder: the test's definitions go in first, and the
 * first frame lays the records of the file over them. UpdateAchievements then counts into the
 * first open tier of a type and saves at once, so a test can compare memory with the file after
 * each change. Further runs, child processes and blocked files on the same folder show what
 * survives restarts, kills, parallel writers and failing saves. Records carry no title or type, so
 * the order of the definitions alone ties them to their tiers.
 */
#include "progression/AchievementsManager.hpp"
#include "content/Progression.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progression/AchievementItem.hpp"
#include "progression/AchievementsUI.hpp"
#include "progression/ProgressFile.hpp"
#include "progression/UnlockMessage.hpp"
#include "support/FullDisk.hpp"
#include "support/KilledChild.hpp"
#include "support/TempDir.hpp"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dz {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

ItemData Definition(const char* title, std::int32_t max, AchievementType type, ItemValue values = {})
{
    ItemData item;
    item.Title = title;
    item.max = max;
    item.type = type;
    item.values = values;
    return item;
}

// A file that is missing or cannot be opened reads as an empty string, the same as an empty file,
// so callers that care check for the path first.
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before a run is started on it.
void WriteAll(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// One run of the game over a data folder: a World with the achievements manager of the scenes, its definitions
// replaced by the test's, started (so the file is loaded) by the first Step. A scratch folder's files are not
// flushed to the disk.
class GameRun {
  public:
    GameRun(const std::filesystem::path& folder, std::vector<ItemData> definitions, bool scratch = false)
    {
        WorldOptions options = WorldOptions::Quiet();
        options.dataFolder = folder;
        options.scratchData = scratch;
        world = std::make_unique<World>(options);
        world->GetTimeline().ToMemory();
        manager = &content::BuildAchievementsManager(*world);
        // This has to happen before the Step below, because that first frame loads the file and
        // matches its records to whatever definitions are in place then.
        manager->data.gameAchievements = std::move(definitions);
        Step();
    }
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            world->Tick(kFrame);
        }
    }
    void Advance(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    // The counts come in the order of the definitions, which is also the order of the records in
    // the file.
    std::vector<std::int32_t> Currents() const
    {
        std::vector<std::int32_t> out;
        for (const ItemData& item : manager->data.gameAchievements) {
            out.push_back(item.values.current);
        }
        return out;
    }
    std::size_t Notices() const
    {
        std::vector<UnlockMessage*> notices;
        world->FindObjectsOfType(notices);
        return notices.size();
    }
    std::size_t Errors() const
    {
        std::size_t n = 0;
        for (const LogLine& line : world->GetLog().Lines()) {
            n += line.level == LogLevel::Error ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<World> world;
    // Points into the world above, which owns the manager, so it is valid just as long as the run.
    AchievementsManager* manager = nullptr;
};

// The first two tiers share one type, so kills go to index 0 until it holds 5 and then to index 1.
// Head shots have a tier of their own at index 2 and are not touched by kills.
std::vector<ItemData> KillTiers()
{
    return {Definition("Five", 5, AchievementType::EnemyKill), Definition("Twenty", 20, AchievementType::EnemyKill),
            Definition("Heads", 5, AchievementType::HeadShot)};
}

class AchievementsManagerTest : public ::testing::Test {
  protected:
    std::filesystem::path File() const { return dir.Path() / "achievements.json"; }
    test::TempDir dir;
};

TEST_F(AchievementsManagerTest, TiersFillInOrderAndTheFifthKillShowsOneNotice)
{
    GameRun run(dir.Path(), KillTiers());
    EXPECT_TRUE(run.world->GetLog().Contains("not Exist"));
    // Four kills leave the first tier at 4 of 5, one short of a notice.
    for (int kill = 1; kill <= 4; ++kill) {
        run.manager->UpdateAchievements(AchievementType::EnemyKill, 1);
    }
    run.Step();
    EXPECT_EQ(run.Notices(), 0u);
    run.manager->UpdateAchievements(AchievementType::EnemyKill, 1);
    run.Step();
    EXPECT_EQ(run.Notices(), 1u);
    auto* notice = run.world->FindObjectOfType<UnlockMessage>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->title->GetText(), "Five");
    EXPECT_EQ(notice->messageType->GetText(), "Achievement Unlocked");
    // The notice hangs below the manager's own object, not loose in the scene.
    EXPECT_EQ(&notice->gameObject().Parent()->GetComponentInParent<AchievementsManager>()->gameObject(),
              &run.manager->gameObject());
    // The record saved right after this still has isCompleted false, so a tier counts as completed
    // here by its count having reached 5, not by that flag.
    EXPECT_EQ(run.manager->CompletedCount(), 1);
    // The first tier is full, so the sixth kill opens the second one at 1; that is no unlock, and
    // the number of notices stays at one.
    run.manager->UpdateAchievements(AchievementType::EnemyKill, 1);
    EXPECT_EQ(run.Currents(), (std::vector<std::int32_t>{5, 1, 0}));
    run.Step();
    EXPECT_EQ(run.Notices(), 1u);
    std::string why;
    EXPECT_EQ(ReadProgressFile(ReadAll(File()), why),
              (std::vector<ItemValue>{{5, false, false}, {1, false, false}, {0, false, false}}));
}

TEST_F(AchievementsManagerTest, AnOvershootIsNotCarriedIntoTheNextTier)
{
    auto tiers = KillTiers();
    // One short of full, so adding 3 gives 7 in a tier of 5. The surplus of 2 stays there, the
    // second tier remains at 0, and the jump past the limit still gives exactly one notice.
    tiers[0].values.current = 4;
    GameRun run(dir.Path(), tiers);
    run.manager->UpdateAchievements(AchievementType::EnemyKill, 3);
    run.Step();
    EXPECT_EQ(run.Currents(), (std::vector<std::int32_t>{7, 0, 0}));
    EXPECT_EQ(run.Notices(), 1u);
}

TEST_F(AchievementsManagerTest, ATypeWithNoOpenTierChangesNothingAndWritesNoFile)
{
    auto tiers = KillTiers();
    // Fills the only head shot tier, which leaves kills as the one type that can still count.
    tiers[2].values.current = 5;
    GameRun run(dir.Path(), tiers);
    for (int type : {7, 13, 1}) {
        SCOPED_TRACE(type);
        run.manager->UpdateAchievements(static_cast<AchievementType>(type), 1);
        EXPECT_EQ(run.Currents(), (std::vector<std::int32_t>{0, 0, 5}));
        // Saving follows a change, so an update that finds no open tier must not even create the
        // file.
        EXPECT_FALSE(PathExists(File()));
    }
    // The test operation draws a type from 0 to 13: most draws have no tier at all.
    for (int i = 0; i < 200; ++i) {
        run.manager->TestAchievements();
    }
    // The sum starts at 5 from the full head shot tier. More than 5 means that at least one random
    // draw counted, and the loose upper bound of 65 allows for luck while still showing that most
    // of the 200 draws changed nothing.
    std::int32_t total = run.Currents()[0] + run.Currents()[1] + run.Currents()[2];
    EXPECT_GT(total, 5);
    EXPECT_LT(total, 5 + 60);
}

TEST_F(AchievementsManagerTest, ShowStartDetailCountsCollectedAndCompleted)
{
    GameRun run(dir.Path(), {Definition("A", 5, AchievementType::EnemyKill, {5, true, true}),
                             Definition("B", 5, AchievementType::EnemyKill, {5, true, false}),
                             Definition("C", 5, AchievementType::HeadShot, {2, false, false})});
    AchievementsUI& screen = content::BuildAchievementsScreen(*run.world, nullptr);
    run.Step();
    content::ShowStartDetailAction(screen)();
    // A is collected and B is completed but not collected, so each count is 1: a collected tier is
    // no longer part of CompletedCount. C, at 2 of 5, is in neither.
    EXPECT_EQ(run.manager->CollectedCount(), 1);
    EXPECT_EQ(run.manager->CompletedCount(), 1);
    EXPECT_EQ(run.manager->maxItems, 3);
    EXPECT_EQ(screen.ratioText->GetText(), "01 / 03");
    // One of three items gives a bar filled to a third, matching the "01 / 03" text, whose numbers
    // are padded to two digits.
    EXPECT_FLOAT_EQ(screen.filler->FillAmount(), 1.0f / 3.0f);
    EXPECT_EQ(screen.counterText->GetText(), "01");
    EXPECT_TRUE(screen.completedCounter->ActiveSelf());
}

TEST_F(AchievementsManagerTest, ProgressSurvivesARestartInTheSameOrder)
{
    {
        // The inner scope ends the first run before the second one opens the same folder, as a
        // restart would. Seven kills fill the first tier with 5 and put 2 in the second.
        GameRun first(dir.Path(), KillTiers());
        for (int i = 0; i < 7; ++i) {
            first.manager->UpdateAchievements(AchievementType::EnemyKill, 1);
        }
        first.manager->UpdateAchievements(AchievementType::HeadShot, 1);
    }
    GameRun second(dir.Path(), KillTiers());
    EXPECT_TRUE(second.world->GetLog().Contains("Exist"));
    EXPECT_EQ(second.Currents(), (std::vector<std::int32_t>{5, 2, 1}));
    second.manager->UpdateAchievements(AchievementType::EnemyKill, 1);
    EXPECT_EQ(second.Currents(), (std::vector<std::int32_t>{5, 3, 1}));
}

TEST_F(AchievementsManagerTest, RecordsBeyondOrShortOfTheDefinitionsAreIgnoredOrLeftFromTheDesigner)
{
    struct Case {
        const char* name;
        std::vector<ItemValue> records;
        std::vector<std::int32_t> expected;
    };
    // Records are matched to definitions by position. A fourth record has no definition and is
    // dropped, and definitions without a record keep the designer's value, which is why the last
    // tier expects 1 in the two short cases.
    const Case cases[] = {
        {"more records", {{3, false, false}, {4, false, false}, {2, false, false}, {9, true, true}}, {3, 4, 2}},
        {"fewer records", {{3, false, false}}, {3, 0, 1}},
        {"no records", {}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(File(), WriteProgressFile(c.records));
        auto tiers = KillTiers();
        // A value other than 0 makes it visible whether a tier was left alone or reset by the
        // load.
        tiers[2].values.current = 1;
        GameRun run(dir.Path(), tiers);
        EXPECT_EQ(run.Currents(), c.expected);
        EXPECT_EQ(run.Errors(), 0u);
    }
}

TEST_F(AchievementsManagerTest, AnUnreadableFileIsSetAsideAndPlayGoesOnFromTheDesignersRecords)
{
    std::string sound = WriteProgressFile({{3, false, false}, {1, false, false}, {0, false, false}});
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each entry breaks the file in another way, from bytes that are no JSON to well-formed JSON
    // of the wrong shape. The garbage entry gives its length of 10 because it starts with a zero
    // byte, which would otherwise end the string at once. The count 4294967296 is 2 to the power
    // of 32, so cutting it down to 32 bits would quietly turn it into 0.
    const Case cases[] = {
        {"truncated", sound.substr(0, sound.size() / 2)},
        {"garbage", std::string("\x00\xff\x13garbage", 10)},
        {"empty", ""},
        {"an object", R"({"current":3})"},
        {"a record without a flag", R"([{"current":3,"isCompleted":false}])"},
        {"a count as text", R"([{"current":"3","isCompleted":false,"isRewadCollect":false}])"},
        {"a count beyond 32 bits", R"([{"current":4294967296,"isCompleted":false,"isRewadCollect":false}])"},
        {"too deep", std::string(500, '[') + std::string(500, ']')},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case, so that a file set aside by one case cannot take the name the next
        // one expects.
        test::TempDir folder;
        auto file = folder.Path() / "achievements.json";
        WriteAll(file, c.bytes);
        GameRun run(folder.Path(), KillTiers());
        EXPECT_EQ(run.Errors(), 1u);
        EXPECT_EQ(run.Currents(), (std::vector<std::int32_t>{0, 0, 0}));
        auto aside = folder.Path() / "achievements.json.unreadable";
        ASSERT_TRUE(PathExists(aside));
        EXPECT_EQ(ReadAll(aside), c.bytes);
        // The broken file was moved and not copied, so its name is free and the next save creates
        // a sound file there.
        EXPECT_FALSE(PathExists(file));
        run.manager->UpdateAchievements(AchievementType::EnemyKill, 1);
        EXPECT_EQ(ReadAll(aside), c.bytes) << "the set-aside file is never written over";
        std::string why;
        EXPECT_TRUE(ReadProgressFile(ReadAll(file), why).has_value()) << why;
        ++n;
    }
    // A second broken file next to the first set-aside one takes the next free name.
    WriteAll(File(), "nope");
    // With the plain name taken, the broken file must go to the one ending in -1, and the older
    // set-aside file keeps its bytes.
    WriteAll(dir.Path() / "achievements.json.unreadable", "older");
    GameRun run(dir.Path(), KillTiers());
    EXPECT_EQ(ReadAll(dir.Path() / "achievements.json.unreadable"), "older");
    EXPECT_EQ(ReadAll(dir.Path() / "achievements.json.unreadable-1"), "nope");
}

// Counts kills as fast as it can, acknowledging each saved count on the pipe, until it is killed.
[[noreturn]] void CountUntilKilled(const std::filesystem::path& folder, bool scratch, int ackFd)
{
    // The limit of 1 << 30, or 1073741824, is far out of reach, so the tier stays open and the
    // single count equals the number of kills.
    GameRun run(folder, {Definition("Endless", 1 << 30, AchievementType::EnemyKill)}, scratch);
    for (int i = 1;; ++i) {
        run.manager->UpdateAchievements(AchievementType::EnemyKill, 1);
        // The number is sent only after UpdateAchievements has returned, so a count that reaches
        // the parent has already been saved. If the pipe fails, the child leaves through _exit,
        // which runs no destructors and so adds no late save.
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            _exit(4);
        }
    }
}

// Also when nothing is flushed to the disk (a simulation's scratch folder): a file is swapped in whole.
TEST_F(AchievementsManagerTest, AProcessKilledWhileSavingLosesAtMostTheChangeBeingSaved)
{
    for (auto [killAfter, scratch] :
         {std::pair{1, false}, std::pair{30, false}, std::pair{150, false}, std::pair{1, true}, std::pair{150, true}}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " saves" + (scratch ? ", scratch folder" : ""));
        test::TempDir folder;
        // A structured binding cannot be captured directly by a lambda in every language version,
        // so scratch is copied into a capture of its own.
        test::KilledChild child = test::RunUntilKilled(
            [&, scratch = scratch](int ackFd) { CountUntilKilled(folder.Path(), scratch, ackFd); }, killAfter);
        ASSERT_TRUE(child.killedInOrder);
        int last = child.last;

        GameRun run(folder.Path(), {Definition("Endless", 1 << 30, AchievementType::EnemyKill)});
        EXPECT_EQ(run.Errors(), 0u);
        // The kill may fall between a save and its message. If 150 was the last count received,
        // the file holds 150, or 151 when the next save had just finished; anything lower would be
        // lost progress.
        EXPECT_GE(run.Currents()[0], last);
        EXPECT_LE(run.Currents()[0], last + 1);
    }
}

// The names in a folder, sorted, for checking that nothing was written there.
std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted before tests compare them
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
}

// A file that does not parse fails the running test without stopping it, and the caller gets an
// empty list.
std::vector<ItemValue> FileRecords(const std::filesystem::path& file)
{
    std::string why;
    std::optional<std::vector<ItemValue>> records = ReadProgressFile(ReadAll(file), why);
    EXPECT_TRUE(records.has_value()) << why;
    return records.value_or(std::vector<ItemValue>{});
}

TEST_F(AchievementsManagerTest, EveryCompletedAndCollectedCombinationComesBackFromTheFile)
{
    std::vector<ItemData> definitions;
    std::vector<ItemValue> expected;
    std::int32_t count = 0;
    for (bool completed : {false, true}) {
        for (bool collected : {false, true}) {
            // The count grows by 3 with each combination, giving 3, 6, 9 and 12, so that records
            // swapped on the way to the file or back would show.
            ItemValue value{count += 3, completed, collected};
            expected.push_back(value);
            definitions.push_back(Definition("Any", 100, AchievementType::EnemyKill, value));
        }
    }
    {
        GameRun first(dir.Path(), definitions);
        first.manager->Save();
        EXPECT_EQ(FileRecords(File()), expected);
    }
    // Progress is wiped from the definitions, so whatever the second run holds can only have come
    // from the file.
    for (ItemData& item : definitions) {
        item.values = {};
    }
    GameRun second(dir.Path(), definitions);
    EXPECT_EQ(second.manager->ValueList(), expected);
    EXPECT_EQ(second.Errors(), 0u);
}

TEST_F(AchievementsManagerTest, TwoRunsOnOneFolderAddUpAndTheFileIsNeverEmpty)
{
    GameRun a(dir.Path(), KillTiers());
    GameRun b(dir.Path(), KillTiers());
    // Interleaved as two players' kills would come; each run's saves carry the other's kills along.
    const char pattern[] = "aabababbbaHhab";
    for (char who : pattern) {
        // The loop covers the whole array, including the zero that ends the string.
        if (who == '\0') {
            break;
        }
        GameRun& run = (who == 'a' || who == 'H') ? a : b;
        run.manager->UpdateAchievements(who == 'H' ? AchievementType::HeadShot : AchievementType::EnemyKill, 1);
        std::vector<ItemValue> now = FileRecords(File());
        ASSERT_EQ(now.size(), 3u);
        // A save merges the other run's progress into this run as well, which is how the next kill
        // finds the right open tier.
        EXPECT_EQ(now, run.manager->ValueList()) << "the saving run holds what it wrote";
    }
    // 13 kills and a head shot. A run counts a kill in the tier it last saw open, so the other run's fifth kill
    // may land beside its own in the first tier: the sum is kept, the split may lean one kill to the first.
    EXPECT_EQ(FileRecords(File()), (std::vector<ItemValue>{{6, false, false}, {7, false, false}, {1, false, false}}));
    // A collection in one run and kills in the other both stand.
    a.manager->data.gameAchievements[0].values.isCompleted = true;
    a.manager->data.gameAchievements[0].values.isRewadCollect = true;
    a.manager->Save();
    // Run b still has both flags false for the first tier, and its save must not clear what a has
    // just written; its kill raises the second tier from 7 to 8.
    b.manager->UpdateAchievements(AchievementType::EnemyKill, 1);
    EXPECT_EQ(FileRecords(File()), (std::vector<ItemValue>{{6, true, true}, {8, false, false}, {1, false, false}}));
    // The lock file stays in the folder between saves, while no half-written file may remain. The
    // -shm and -wal files are SQLite's own, there because both runs still have the preferences
    // open.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"achievements.json", "achievements.json.lock",
                                                           "prefs.sqlite", "prefs.sqlite-shm", "prefs.sqlite-wal"}));
}

// Counts kills to the end, then exits.
[[noreturn]] void CountKills(const std::filesystem::path& folder, int kills)
{
    {
        // The inner scope ends the run before _exit, which would skip its destructors and with
        // them the last save of progress not yet written. Using _exit also keeps the child from
        // running the test program's own exit steps.
        GameRun run(folder, {Definition("Endless", 1 << 30, AchievementType::EnemyKill)});
        for (int i = 0; i < kills; ++i) {
            run.manager->UpdateAchievements(AchievementType::EnemyKill, 1);
        }
    }
    _exit(0);
}

TEST_F(AchievementsManagerTest, TwoProcessesCountingAtOnceKeepTheSumAndReadersNeverSeeAnEmptyFile)
{
    constexpr int kKills = 300;
    std::vector<pid_t> children;
    for (int i = 0; i < 2; ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never comes back from CountKills, so only the parent goes on with the loop and
        // starts the second process.
        if (child == 0) {
            CountKills(dir.Path(), kKills);
        }
        children.push_back(child);
    }
    // Reads as a third run would while the two write.
    int reads = 0;
    int bad = 0;
    // Polls without blocking, so the reads go on while the children write. A child that has ended
    // is set to 0 after its exit status is checked, which keeps it from being waited for twice.
    auto stillRunning = [&] {
        int status = 0;
        for (pid_t& child : children) {
            if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                child = 0;
            }
        }
        return std::any_of(children.begin(), children.end(), [](pid_t c) { return c > 0; });
    };
    while (stillRunning()) {
        // Until the first save there is no file at all, which is not a fault and is not counted as
        // a read.
        if (!PathExists(File())) {
            continue;
        }
        std::string why;
        ++reads;
        bad += ReadProgressFile(ReadAll(File()), why) ? 0 : 1;
    }
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    // Two processes with 300 kills each must give exactly 600; a save that wrote back an old count
    // would leave less.
    EXPECT_EQ(FileRecords(File()), (std::vector<ItemValue>{{2 * kKills, false, false}}));
    for (const std::string& name : Names(dir.Path())) {
        EXPECT_EQ(name.find(".new"), std::string::npos) << name;
    }
}

using test::FullDisk;

TEST_F(AchievementsManagerTest, ProgressEarnedWhileSavesFailIsWrittenAtTheNextChangeOrWhenTheRunEnds)
{
    const std::vector<std::pair<const char*, bool>> cases = {{"a full disk, then a change", true},
                                                             {"a full disk, then the end", false},
                                                             {"a lock that cannot be taken, then a change", true},
                                                             {"a lock that cannot be taken, then the end", false}};
    for (auto [name, thenAChange] : cases) {
        SCOPED_TRACE(name);
        test::TempDir folder;
        auto file = folder.Path() / "achievements.json";
        // The way of failing is picked from the words in the case name, so rewording a name
        // changes what the case does.
        bool fullDisk = std::string(name).find("full disk") != std::string::npos;
        {
            GameRun run(folder.Path(), {Definition("Endless", 1000, AchievementType::EnemyKill)});
            run.manager->UpdateAchievements(AchievementType::EnemyKill, 2);
            EXPECT_EQ(FileRecords(file)[0].current, 2);
            {
                // The full disk lasts as long as this object, which goes at the end of the inner
                // scope, before the file is looked at again.
                std::optional<FullDisk> full;
                if (fullDisk) {
                    full.emplace();
                } else {
                    // A folder takes the place of the lock file, so it cannot be opened for
                    // locking and saves fail before they reach the progress file.
                    std::filesystem::create_directory(folder.Path() / "achievements.json.lock.tmp");
                    std::filesystem::remove(folder.Path() / "achievements.json.lock");
                    std::filesystem::rename(folder.Path() / "achievements.json.lock.tmp",
                                            folder.Path() / "achievements.json.lock");
                }
                for (int i = 0; i < 3; ++i) {
                    run.manager->UpdateAchievements(AchievementType::EnemyKill, 1);
                }
            }
            if (!fullDisk) {
                std::filesystem::remove(folder.Path() / "achievements.json.lock");
            }
            // One error for each of the three failed saves: a failure is reported every time and
            // does not stop later attempts.
            EXPECT_EQ(run.Errors(), 3u);
            for (const LogLine& line : run.world->GetLog().Lines()) {
                if (line.level != LogLevel::Error) {
                    continue;
                }
                // Searching backwards from position 0 can match only at the start, so this checks
                // the beginning of the line and leaves the reason after the colon open.
                EXPECT_EQ(line.text.rfind("Cannot save the achievements file " + run.manager->FilePath() + ": ", 0), 0u)
                    << line.text;
            }
            EXPECT_EQ(FileRecords(file)[0].current, 2);
            EXPECT_TRUE(run.manager->HasUnsavedProgress());
            if (thenAChange) {
                run.manager->UpdateAchievements(AchievementType::EnemyKill, 1);
                // The 2 saved kills, the 3 held in memory and the new one make 6, so one working
                // save writes everything that was waiting.
                EXPECT_EQ(FileRecords(file)[0].current, 6);
                EXPECT_FALSE(run.manager->HasUnsavedProgress());
            }
        }
        // Without another change the file is written as the run ends, with 2 + 3 = 5.
        EXPECT_EQ(FileRecords(file)[0].current, thenAChange ? 6 : 5);
        for (const std::string& entry : Names(folder.Path())) {
            EXPECT_EQ(entry.find(".new"), std::string::npos) << entry;
        }
    }
}

TEST_F(AchievementsManagerTest, AFifoAFolderOrADeviceInThePlaceOfTheFileIsLeftAloneAndNeverWrittenOver)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a folder",
         [](const std::filesystem::path& p) {
             std::filesystem::create_directory(p);
             WriteAll(p / "inside", "kept");
         }},
        {"a device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/null", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        auto file = folder.Path() / "achievements.json";
        c.make(file);
        // The link itself is looked at and not its target, so a symlink to a device that was
        // replaced by a regular file would show as a changed type.
        auto type = std::filesystem::symlink_status(file).type();
        {
            // Opening a FIFO for reading normally blocks until a writer comes, so the run has to
            // learn what kind of file it is before opening it.
            GameRun run(folder.Path(), KillTiers());
            EXPECT_EQ(run.Errors(), 1u);
            EXPECT_TRUE(run.world->GetLog().Contains("Cannot read the achievements file " + run.manager->FilePath() +
                                                     " (not a regular file); progress is kept in memory only"));
            for (int i = 0; i < 6; ++i) {
                run.manager->UpdateAchievements(AchievementType::EnemyKill, 1);
            }
            // Counting goes on in memory by the usual rule, 5 in the first tier and 1 in the
            // second, although nothing is written.
            EXPECT_EQ(run.Currents(), (std::vector<std::int32_t>{5, 1, 0}));
            EXPECT_EQ(run.Errors(), 1u) << "no save is tried";
        }
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), type);
        // No lock file either: saving is given up before the lock is taken.
        EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"achievements.json", "prefs.sqlite"}));
        if (std::filesystem::is_directory(file) && !std::filesystem::is_symlink(file)) {
            EXPECT_EQ(Names(file), (std::vector<std::string>{"inside"}));
            EXPECT_EQ(ReadAll(file / "inside"), "kept");
        }
    }
}

TEST_F(AchievementsManagerTest, PreferencesRoundTripPerTypeAndTwoDefinitionsOfATypeShareTheirKeys)
{
    GameRun run(dir.Path(), KillTiers());
    ItemData kills = Definition("Kills", 5, AchievementType::EnemyKill, {4, true, false});
    ItemData heads = Definition("Heads", 5, AchievementType::HeadShot, {2, false, true});
    run.manager->PreferenceSave(kills);
    run.manager->PreferenceSave(heads);
    EXPECT_EQ(run.manager->PreferenceGetValue(kills), kills.values);
    EXPECT_EQ(run.manager->PreferenceGetValue(heads), heads.values);
    // The key is made of Ach, the type's name and the field, with no part of the title. Two
    // definitions of one type therefore read and overwrite the same values.
    EXPECT_EQ(run.world->Prefs().GetInt("AchEnemyKillValue"), 4);
    EXPECT_EQ(run.world->Prefs().GetInt("AchEnemyKillCompleted"), 1);
    EXPECT_EQ(run.world->Prefs().GetInt("AchHeadShotCollected"), 1);
    ItemData otherKills = Definition("More kills", 20, AchievementType::EnemyKill);
    EXPECT_EQ(run.manager->PreferenceGetValue(otherKills), kills.values);
    run.world->Prefs().DeleteAll();
    // With the keys gone, each field falls back to its default, a count of 0 and both flags false.
    EXPECT_EQ(run.manager->PreferenceGetValue(heads), ItemValue{});
}

TEST_F(AchievementsManagerTest, OneManagerPerWorldSurvivesSceneLoadsAndALaterOneStandsDown)
{
    GameRun run(dir.Path(), KillTiers());
    // The next scene brings persistent managers of its own, so loading it offers the world a
    // second achievements manager.
    run.world->Scenes().AddScene("Next", [](World& w) { content::AddPersistentManagers(w); });
    run.world->Scenes().LoadScene("Next");
    run.Step(2);
    std::vector<AchievementsManager*> managers;
    run.world->FindObjectsOfType(managers, true);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], run.manager);
    EXPECT_EQ(AchievementsManager::Instance(*run.world).Get(), run.manager);
    // The message about the missing file appears once, so the manager that stood down did not try
    // to load progress as well.
    EXPECT_EQ(run.world->GetLog().Count("not Exist"), 1u);

    // Another World has its own.
    World other(WorldOptions::Quiet());
    // The instance is looked up per world and is not shared by the process, so a world without a
    // manager gets null even while another world has one.
    EXPECT_EQ(AchievementsManager::Instance(other).Get(), nullptr);
}

} // namespace
} // namespace dz
