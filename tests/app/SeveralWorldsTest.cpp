#include "app/Autoplay.hpp"
#include "app/Simulate.hpp"
#include "content/BuildList.hpp"
#include "match/StatusBar.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "shared/PrefKeys.hpp"
#include "support/TempDir.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace dz::app {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

// A battle royale played by the bot in a World of its own, entered as the level list enters it.
struct Match {
    explicit Match(std::uint64_t seed) : world(Options(seed)), bot(seed)
    {
        world.GetTimeline().ToMemory();
        content::RegisterScenes(world);
        world.Prefs().SetString(keys::kGameMode, keys::kBattleRoyaleMode);
        world.Prefs().SetString(keys::kSceneToLoad, scenes::kBattleRoyale);
        world.Scenes().LoadScene(std::string(scenes::kLoadingScreen));
    }
    static WorldOptions Options(std::uint64_t seed)
    {
        WorldOptions options = WorldOptions::Quiet();
        options.seed = seed;
        return options;
    }
    void Step()
    {
        bot.BeforeFrame(world);
        world.Tick(kFrame);
    }
    const std::vector<std::string>& Lines() { return world.GetTimeline().Lines(); }

    World world;
    Autoplay bot;
};

std::vector<std::string> PlayAlone(std::uint64_t seed, int frames)
{
    Match match(seed);
    for (int i = 0; i < frames; ++i) {
        match.Step();
    }
    return match.Lines();
}

bool Has(const std::vector<std::string>& lines, const std::string& fragment)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

// Three matches stepped in turn on one thread: each keeps its own manager, HUD and events, and plays exactly
// as it does alone. Before the static references were resolved per World, the second World's manager found
// the first's and removed itself.
TEST(SeveralWorlds, MatchesSteppedSideBySidePlayAsTheyDoAlone)
{
    constexpr int kFrames = 130 * 30; // past the landing and the first enemy
    std::vector<std::string> alone1 = PlayAlone(1, kFrames);
    std::vector<std::string> alone2 = PlayAlone(2, kFrames);
    ASSERT_TRUE(Has(alone1, R"("value":"Enemy 1")")) << "the match reached the ground fight";

    auto a = std::make_unique<Match>(1);
    auto b = std::make_unique<Match>(2);
    auto c = std::make_unique<Match>(1);
    for (int i = 0; i < kFrames; ++i) {
        a->Step();
        b->Step();
        c->Step();
        if (i == kFrames / 2) {
            myGameManager* managerA = myGameManager::Instance(a->world).Get();
            myGameManager* managerB = myGameManager::Instance(b->world).Get();
            ASSERT_NE(managerA, nullptr);
            ASSERT_NE(managerB, nullptr);
            EXPECT_EQ(&managerA->GetWorld(), &a->world);
            EXPECT_EQ(&managerB->GetWorld(), &b->world);
            ASSERT_NE(StatusBar::instance(b->world).Get(), nullptr);
            EXPECT_EQ(&StatusBar::instance(b->world)->GetWorld(), &b->world);
        }
    }
    EXPECT_EQ(a->Lines(), alone1);
    EXPECT_EQ(b->Lines(), alone2);
    EXPECT_EQ(c->Lines(), alone1);

    // A World that ends leaves the others running as before.
    a.reset();
    for (int i = 0; i < 30; ++i) {
        b->Step();
        c->Step();
    }
    EXPECT_NE(myGameManager::Instance(b->world).Get(), nullptr);
    EXPECT_NE(myGameManager::Instance(c->world).Get(), nullptr);
}

// The batch runner's shape: one World per thread, each writing its own timeline file.
TEST(SeveralWorlds, SimulationsOnWorkerThreadsGiveTheTimelinesOfSequentialRuns)
{
    test::TempDir dir;
    auto run = [&](std::uint64_t seed, const std::string& name) {
        SimulateOptions options;
        options.seed = seed;
        options.seconds = 130;
        options.fps = 30;
        options.autoplay = true;
        options.trace = dir.Path() / name;
        options.dataDir = dir.Path() / ("data-" + name);
        std::filesystem::create_directories(*options.dataDir);
        std::ostringstream out;
        std::ostringstream err;
        return RunSimulate(options, out, err);
    };
    auto slurp = [&](const std::string& name) {
        std::ifstream in(dir.Path() / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    ASSERT_EQ(run(3, "seq3"), kExitOk);
    ASSERT_EQ(run(4, "seq4"), kExitOk);

    std::vector<int> codes(4, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            codes[static_cast<std::size_t>(i)] = run(static_cast<std::uint64_t>(3 + i % 2), "par" + std::to_string(i));
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(codes[static_cast<std::size_t>(i)], kExitOk);
        EXPECT_EQ(slurp("par" + std::to_string(i)), slurp(i % 2 == 0 ? "seq3" : "seq4"));
    }
}

} // namespace
} // namespace dz::app
