#include "app/Explore.hpp"
#include "app/Promises.hpp"
#include "app/Script.hpp"
#include "app/Simulate.hpp"
#include "content/BuildList.hpp"
#include "content/MenuScenes.hpp"
#include "content/Tunables.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Key.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/render/UiView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "shared/PrefKeys.hpp"
#include "support/TempDir.hpp"
#include "support/WorldFixture.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace dz::app {
namespace {

std::vector<ScriptStep> Steps(const std::string& text)
{
    ScriptParseError error;
    std::optional<Script> script = Script::Parse(text, error);
    EXPECT_TRUE(script) << error.line << ": " << error.message;
    return script ? script->Steps() : std::vector<ScriptStep>{};
}

std::string Text(const std::vector<ScriptStep>& steps)
{
    std::string text;
    for (const ScriptStep& step : steps) {
        text += Script::Format(step) + "\n";
    }
    return text;
}

// A scene of the build list built as before, then changed by plant.
std::function<void(World&)> Planted(std::string_view scene, std::function<void(World&)> plant)
{
    return [scene = std::string(scene), plant](World& world) {
        int index = world.Scenes().IndexOf(scene);
        SceneBuilder original = world.Scenes().BuilderOf(index);
        world.Scenes().SetBuilder(index, [original, plant](World& w) {
            original(w);
            plant(w);
        });
    };
}

// A fault that needs two presses of a key nobody uses in the menu: the second one logs an error line.
class TwoTabsFault : public Component {
  public:
    void Update() override
    {
        if (Input::Of(GetWorld()).GetKeyDown(Key::Tab) && ++presses_ == 2) {
            GetLog().Error("planted fault");
        }
    }

  private:
    int presses_ = 0;
};

// A part of a level that goes wrong once the player is on the ground, in the way asked.
class GroundFault : public Component {
  public:
    enum class Kind { Throw, ErrorLine, NotANumber, HudOff, SlowClock };
    Kind kind = Kind::Throw;
    void Update() override
    {
        FirstPersonPlayer* player = CombatKit::Of(GetWorld()).player.Get();
        if (player == nullptr || !player->gameObject().ActiveInHierarchy() || done_) {
            return;
        }
        done_ = true;
        switch (kind) {
        case Kind::Throw: throw std::runtime_error("a level part broke");
        case Kind::ErrorLine: GetLog().Error("a level part broke"); break;
        case Kind::NotANumber:
            player->transform().SetPosition(glm::vec3(std::numeric_limits<float>::quiet_NaN()));
            break;
        // A view that never gives the HUD back, as a lost canvas list would leave it.
        case Kind::HudOff:
            if (GameObject* hud = GetWorld().Find("HUD")) {
                hud->SetActive(false);
            }
            break;
        case Kind::SlowClock: GetWorld().SetTimeScale(0.5f); break;
        }
    }

  private:
    bool done_ = false;
};

ExploreOptions LevelOptions(const std::string& level)
{
    ExploreOptions options;
    options.start.clear();
    options.level = level;
    return options;
}

// The objective button taken off the HUD's canvas: shown in the match, drawn nowhere.
void ObjectiveButtonOnNoCanvas(World& world)
{
    if (GameObject* button = world.Find("ObjectiveButton", true)) {
        button->SetParent(nullptr);
    }
}

TEST(Explore, ShrinksAWalkToTheStepsThatBreakThePromiseAndWritesAScriptSimulateReplays)
{
    ExploreOptions options;
    options.start = std::string(scenes::kMainMenu);
    options.setUp =
        Planted(scenes::kMainMenu, [](World& w) { w.CreateGameObject("Fault").AddComponent<TwoTabsFault>(); });
    // Seed 2: the menu opens without its rate prompt.
    WalkOutcome walk = PlayScript(options, 2,
                                  Steps("wait 1.5\nkey Space\nwait 0.3\nkey Tab\nwait 0.7\ntap RateUs\nwait 2\n"
                                        "key DownArrow\nwait 0.4\nkey Tab\nwait 1\nkey Backspace\nwait 3\n"));
    ASSERT_TRUE(walk.broken);
    ASSERT_EQ(walk.broken->promise, kNoUnexpectedError);

    WalkOutcome shrunk = Shrink(options, walk);
    ASSERT_TRUE(shrunk.broken);
    EXPECT_EQ(shrunk.broken->promise, kNoUnexpectedError);
    EXPECT_NE(shrunk.broken->detail.find("planted fault"), std::string::npos);
    // What is left is the two presses, with waits only where the game needs a frame between them.
    int tabs = 0;
    for (const ScriptStep& step : shrunk.steps) {
        SCOPED_TRACE(Script::Format(step));
        if (step.kind == ScriptStep::Kind::Key) {
            EXPECT_EQ(step.name, "Tab");
            ++tabs;
        } else {
            EXPECT_EQ(step.kind, ScriptStep::Kind::Wait);
            EXPECT_LT(step.value, 0.1);
        }
    }
    EXPECT_EQ(tabs, 2);
    EXPECT_LE(shrunk.steps.size(), 4u);

    // The finding file is a script: simulate plays it and breaks the same promise at the same frame.
    test::TempDir dir;
    std::filesystem::path file = dir.Path() / "finding-no-unexpected-error-2.txt";
    std::string text = FindingText(options, shrunk, file);
    std::ofstream(file) << text;
    std::ostringstream first;
    first << "# promise no-unexpected-error broken at frame " << shrunk.broken->frame << " (";
    EXPECT_EQ(text.rfind(first.str(), 0), 0u) << text;
    EXPECT_NE(text.find("# replay: dropzone simulate --start MainMenu --seed 2 --missions-url none --script '" +
                        file.string() + "' --autoplay --check --seconds "),
              std::string::npos)
        << text;
    SimulateOptions sim;
    sim.start = options.start;
    sim.seed = 2;
    sim.script = file;
    sim.autoplay = true;
    sim.check = true;
    sim.missionsUrl = "none";
    sim.seconds = 30;
    sim.setUp = options.setUp;
    std::ostringstream timeline;
    std::ostringstream err;
    EXPECT_EQ(RunSimulate(sim, timeline, err), kExitMatchFailed);
    std::ostringstream says;
    says << "dropzone simulate: the match stopped at frame " << shrunk.broken->frame
         << ": promise no-unexpected-error broken: error line \"planted fault\"\n";
    EXPECT_EQ(err.str(), says.str());
}

TEST(Explore, FindsTheSameFindingsWhateverTheJobs)
{
    ExploreOptions options = LevelOptions("campaign");
    options.walks = 6;
    options.firstSeed = 40;
    options.steps = 8;
    options.shrinkPerPromise = 2;
    options.setUp = Planted(scenes::kCampaign, ObjectiveButtonOnNoCanvas);
    std::vector<std::vector<std::string>> runs;
    for (int jobs : {1, 8}) {
        options.jobs = jobs;
        std::ostringstream err;
        std::vector<std::string> seen;
        for (const Finding& finding : Explore(options, err)) {
            std::ostringstream line;
            line << finding.file.string() << " " << finding.walk.broken->promise << " " << finding.walk.broken->frame
                 << " " << finding.shrunk << "\n"
                 << Text(finding.walk.steps);
            seen.push_back(line.str());
        }
        EXPECT_EQ(err.str(), "");
        runs.push_back(seen);
    }
    ASSERT_GE(runs[0].size(), 2u) << "walks that reach the objective button";
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0][0].find(" buttons-tappable "), std::string::npos) << runs[0][0];
}

// Each promise breaks when what keeps it in the game is taken away, and it is its own check that reports it: with
// that check dropped, nothing is seen at that frame.
TEST(Explore, EachPromiseBreaksWhenWhatKeepsItIsTakenAway)
{
    struct Case {
        std::string_view promise;
        std::string level;
        std::function<void(World&)> plant;
    };
    auto ground = [](GroundFault::Kind kind) {
        return [kind](World& w) { w.CreateGameObject("GroundFault").AddComponent<GroundFault>().kind = kind; };
    };
    const Case cases[] = {
        {kNoException, "battle-royale", ground(GroundFault::Kind::Throw)},
        {kNoUnexpectedError, "battle-royale", ground(GroundFault::Kind::ErrorLine)},
        {kFiniteTransforms, "campaign", ground(GroundFault::Kind::NotANumber)},
        {kHudShown, "campaign", ground(GroundFault::Kind::HudOff)},
        {kClockRate, "campaign", ground(GroundFault::Kind::SlowClock)},
        {kButtonsTappable, "campaign", ObjectiveButtonOnNoCanvas},
        // The skydive controls lost for good: no jump is ever offered, so the match cannot go on.
        {kLiveness, "battle-royale",
         [](World& w) {
             if (GameObject* controls = w.Find("SkyDiverUI", true)) {
                 w.Destroy(*controls);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.promise));
        ExploreOptions options = LevelOptions(c.level);
        std::string_view scene = c.level == "campaign" ? scenes::kCampaign : scenes::kBattleRoyale;
        options.setUp = Planted(scene, c.plant);
        // The autoplay player takes over in the level: the level's own load is no news of the game going on.
        std::vector<ScriptStep> inTheLevel = Steps("wait-until scene " + std::string(scene) + " 10\nwait 0.5\n");
        WalkOutcome broken = PlayScript(options, 3, inTheLevel);
        ASSERT_TRUE(broken.broken);
        EXPECT_EQ(broken.broken->promise, c.promise) << broken.broken->detail;
        if (c.promise == kNoException) {
            // Nothing is checked for a throw: the frame loop ends there whatever is watched.
            continue;
        }
        options.dropped = {std::string(c.promise)};
        WalkOutcome unchecked = PlayScript(options, 3, inTheLevel);
        // Without it the fault goes unseen there; a lost HUD, say, only shows minutes on as a match that never
        // ends.
        if (unchecked.broken) {
            EXPECT_NE(unchecked.broken->promise, c.promise);
            EXPECT_GT(unchecked.broken->frame, broken.broken->frame);
        }
    }
}

// Where a walk leaves the game, the autoplay player plays on: out of the save view reached from the pause menu,
// and back to an end panel the game-over key closed after a fall without a parachute.
TEST(Explore, TheAutoplayPlayerTakesOverWhereverAWalkLeavesTheMatch)
{
    const char* scripts[] = {
        "wait-until active JumpButton 120\nkey Escape\nwait 0.5\ntap \"Save Game\"\nwait 0.5\n",
        "wait-until active JumpButton 120\ntap JumpButton\nwait-until active EndPanel 120\nwait 0.5\nkey End\nwait 1\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        WalkOutcome outcome = PlayScript(LevelOptions("battle-royale"), 4, Steps(script));
        EXPECT_FALSE(outcome.broken) << outcome.broken->promise << ": " << outcome.broken->detail;
        EXPECT_FALSE(outcome.unfinished) << outcome.problem;
    }
}

class ShownButtonsTest : public test::WorldFixture {};

TEST_F(ShownButtonsTest, ButtonsUnderAModalBackdropAreLeftAloneAndButtonsUnderButtonsAreNot)
{
    world.Prefs().SetInt(keys::kRate, 1);
    content::RegisterScenes(world);
    world.Scenes().LoadScene(std::string(scenes::kMainMenu));
    auto advance = [&](double seconds) { Advance(seconds); };
    advance(1.5);
    ASSERT_NE(world.Find("RemoveAds"), nullptr);
    world.Find("RemoveAds")->GetComponent<Button>()->Click();
    advance(1.5);
    ASSERT_NE(world.Find("PopUp"), nullptr);
    ShownButtons behindThePopup = CheckShownButtons(world, BuildUi(world, 640, 360, nullptr));
    EXPECT_NE(std::find(behindThePopup.shown.begin(), behindThePopup.shown.end(), "newGame"),
              behindThePopup.shown.end());
    EXPECT_TRUE(behindThePopup.unpressable.empty()) << behindThePopup.unpressable.front();

    world.Find("DenyButton")->GetComponent<Button>()->Click();
    advance(1.5);
    GameObject& cover = world.CreateGameObject("Cover", world.Find("newGame"));
    auto& rect = cover.AddComponent<RectTransform>();
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
    rect.sizeDelta = glm::vec2(0.0f);
    cover.AddComponent<Button>();
    advance(0.1);
    ShownButtons covered = CheckShownButtons(world, BuildUi(world, 640, 360, nullptr));
    ASSERT_EQ(covered.unpressable.size(), 1u);
    EXPECT_NE(covered.unpressable[0].find("'newGame' is covered at"), std::string::npos) << covered.unpressable[0];
    EXPECT_NE(covered.unpressable[0].find("by 'Cover'"), std::string::npos) << covered.unpressable[0];
}

// A designer explores a balance: the walks' levels are built with the sets, and a finding's replay command names
// them, so that the replay plays the same level. A fault planted to show only at 7 hit points is found with the
// set, and not without it.
TEST(Explore, WalksPlayTheTunableValuesSetAndTheReplayCommandCarriesThem)
{
    test::TempDir dir;
    ExploreOptions options = LevelOptions("campaign");
    options.walks = 1;
    options.steps = 2;
    options.out = dir.Path() / "findings";
    options.setUp = Planted(scenes::kCampaign, [](World& w) {
        const content::LevelSettings& settings = content::LevelSettings::Of(w);
        if (settings.Get("player.health", 100) == 7) {
            w.GetLog().Error("planted: the level was built with the set");
        }
    });
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunExplore(options, out, err), 0) << out.str() << err.str();

    options.sets = {{"player.health", 7.0}};
    std::filesystem::remove_all(options.out);
    EXPECT_EQ(RunExplore(options, out, err), 1) << out.str() << err.str();
    std::ifstream finding(options.out / "finding-no-unexpected-error-1.txt");
    std::stringstream text;
    text << finding.rdbuf();
    EXPECT_NE(text.str().find("--set player.health=7"), std::string::npos) << text.str();
}

TEST(Explore, ExitsOneWithFindingFilesTwoOnBadOptionsAndZeroWhenEveryPromiseHolds)
{
    test::TempDir dir;
    ExploreOptions options = LevelOptions("campaign");
    options.walks = 2;
    options.steps = 4;
    options.out = dir.Path() / "findings";
    options.setUp = Planted(scenes::kCampaign, ObjectiveButtonOnNoCanvas);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunExplore(options, out, err), 1) << err.str();
    EXPECT_TRUE(std::filesystem::exists(options.out / "finding-buttons-tappable-1.txt")) << out.str();
    EXPECT_TRUE(std::filesystem::exists(options.out / "finding-buttons-tappable-2.txt")) << out.str();
    EXPECT_NE(out.str().find("findings: 2\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  buttons-tappable    2\n"), std::string::npos) << out.str();

    options.setUp = {};
    options.out = dir.Path() / "clean";
    out.str("");
    EXPECT_EQ(RunExplore(options, out, err), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("findings: 0\n"), std::string::npos) << out.str();
    EXPECT_TRUE(std::filesystem::is_empty(options.out));

    struct Bad {
        const char* why;
        std::function<void(ExploreOptions&)> change;
        const char* says;
    };
    const Bad bad[] = {
        {"no walks", [](ExploreOptions& o) { o.walks = 0; }, "--walks must be at least 1"},
        {"a scene not built", [](ExploreOptions& o) { o.start = "Nowhere"; }, "dropzone explore: --start takes"},
        {"a frame rate out of range", [](ExploreOptions& o) { o.fps = 10; }, "dropzone explore: --fps must be"},
        {"an unknown promise", [](ExploreOptions& o) { o.dropped = {"no-bugs"}; }, "no promise named"},
        {"seeds past the last", [](ExploreOptions& o) { o.firstSeed = std::numeric_limits<std::uint64_t>::max(); },
         "goes past the last seed"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.why);
        ExploreOptions o = LevelOptions("campaign");
        o.out = dir.Path() / "bad";
        b.change(o);
        std::ostringstream badOut;
        std::ostringstream badErr;
        EXPECT_EQ(RunExplore(o, badOut, badErr), kExitUsage);
        EXPECT_NE(badErr.str().find(b.says), std::string::npos) << badErr.str();
    }
}

} // namespace
} // namespace dz::app
