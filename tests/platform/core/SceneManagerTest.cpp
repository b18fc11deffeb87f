/*
 * Checks when a scene load takes effect and what survives it. LoadScene only records a request;
 * the swap comes at the end of the frame, so the old scene runs its remaining phases first and
 * objects marked with DontDestroyOnLoad stay. A background load works through a handle that can
 * hold the swap back. The fixture registers Menu and Level in SetUp, and the tests ask for a load,
 * step the World and look at the active scene, its objects and the log.
 */
#include "platform/core/World.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

using Journal = std::vector<std::string>;

// Notes each LateUpdate, each step of a sequence and a delayed call, with the frame, in a journal kept outside the
// World; in its 60th frame it asks for the next scene.
class Witness : public Component {
  public:
    explicit Witness(Journal& journal) : journal_(&journal) {}
    void Start() override
    {
        // Counted from the frame Start runs in: started in frame 2, it loads in frame 62.
        loadAt_ = Time().FrameCount() + 60;
        Invoke(&Witness::Call, 1.0f); // due in that same frame
        StartSequence(&Witness::EveryFrame);
    }
    void Update() override
    {
        // Asking for the scene does not end this frame, so the note after it and the later phases
        // still run.
        if (Time().FrameCount() == loadAt_) {
            GetWorld().Scenes().LoadScene("Level");
            Note("load");
        }
    }
    void LateUpdate() override { Note("late"); }

  private:
    Sequence EveryFrame()
    {
        // Waits before its first note, so nothing is written in the frame that starts the
        // sequence. The loop has no end of its own and stops only with its component.
        for (;;) {
            co_await NextFrame();
            Note("sequence");
        }
    }
    void Call() { Note("call"); }
    void Note(const char* what) { journal_->push_back(std::string(what) + " @" + std::to_string(Time().FrameCount())); }
    Journal* journal_;
    std::int64_t loadAt_ = -1;
};

class SceneManagerTest : public test::WorldFixture {
  protected:
    void SetUp() override
    {
        // The order of adding gives the index: Menu is 0, Level is 1, and a scene added by a test
        // is 2.
        world.Scenes().AddScene("Menu", [](World& w) { w.CreateGameObject("MenuRoot"); });
        world.Scenes().AddScene("Level", [](World& w) {
            GameObject& root = w.CreateGameObject("LevelRoot");
            w.CreateGameObject("Child", &root);
        });
    }
};

TEST_F(SceneManagerTest, ALoadTakesEffectAtFrameEndAndKeepsKeptObjects)
{
    world.Scenes().LoadScene("Menu");
    // No scene is active until the first request has been carried out.
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), -1);
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Menu");
    // Made while Menu is active, so it would go with that scene without the call below.
    GameObject& keeper = world.CreateGameObject("Keeper");
    world.DontDestroyOnLoad(keeper);
    // A Ref, not a pointer, so it can be asked after the object is gone.
    Ref<GameObject> menuRoot(world.Find("MenuRoot"));

    world.Scenes().LoadScene(1);
    EXPECT_TRUE(menuRoot) << "the old scene stays until the frame ends";
    Step();
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(world.Find("LevelRoot"), nullptr);
    EXPECT_EQ(world.Find("Keeper"), &keeper);
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
    auto scenes = Events("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_NE(scenes[1].find(R"("name":"Level","index":1)"), std::string::npos);
}

TEST_F(SceneManagerTest, ALoadAskedInUpdateLetsTheOldSceneFinishThatFrame)
{
    Journal journal;
    world.Scenes().AddScene("Watched",
                            [&journal](World& w) { w.CreateGameObject("WatchedRoot").AddComponent<Witness>(journal); });
    world.Scenes().LoadScene("Watched");
    Step(2); // loaded, then started
    journal.clear();
    // Equals the frame the Witness computed, because its Start ran in the step just taken. If that
    // was frame 2, the 59 steps below reach frame 61 and the single one after them is frame 62.
    const std::int64_t at = world.Clock().FrameCount() + 60;
    Step(59);
    ASSERT_EQ(world.Scenes().ActiveSceneName(), "Watched");
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Level");
    const std::string frame = " @" + std::to_string(at);
    ASSERT_GE(journal.size(), 4u);
    // The last four notes show the order within a frame: Update, sequences, delayed calls,
    // LateUpdate.
    Journal last(journal.end() - 4, journal.end());
    EXPECT_EQ(last, (Journal{"load" + frame, "sequence" + frame, "call" + frame, "late" + frame}));
    Step();
    EXPECT_EQ(journal.back(), "late" + frame) << "nothing of the old scene runs after its last frame";
    EXPECT_EQ(world.Find("WatchedRoot"), nullptr);
}

TEST_F(SceneManagerTest, UnknownScenesLogAnErrorAndChangeNothing)
{
    // A scene without a builder takes an index but cannot be loaded, by name or by number.
    world.Scenes().AddScene("Later", nullptr);
    world.Scenes().LoadScene("Menu");
    Step();
    world.Scenes().LoadScene("Later");
    world.Scenes().LoadScene(2);
    EXPECT_TRUE(GetLog().Contains("Scene 'Later' is not built yet"));
    EXPECT_EQ(world.Scenes().IndexOf("Later"), 2);
    Step();
    world.Scenes().LoadScene("Nowhere");
    world.Scenes().LoadScene(7);
    // Even a failed background load returns a handle, and it reports done after a step, so code
    // waiting on it does not wait forever.
    auto async = world.Scenes().LoadSceneAsync("Nowhere");
    Step();
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Menu");
    EXPECT_TRUE(GetLog().Contains("Scene 'Nowhere' is not in the build list"));
    EXPECT_TRUE(GetLog().Contains("Scene index 7 is not in the build list"));
    EXPECT_TRUE(async->IsDone());
}

TEST_F(SceneManagerTest, BackgroundLoadWaitsForActivation)
{
    auto load = world.Scenes().LoadSceneAsync("Level");
    // Must be set before the next step, or the load could activate at the end of that frame.
    load->allowSceneActivation = false;
    Step(10);
    // Held progress rests at 0.9 however many frames pass; the remainder belongs to activation.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(world.Find("LevelRoot"), nullptr);
    load->allowSceneActivation = true;
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Level");
}

TEST_F(SceneManagerTest, ADirectLoadWinsOverAHeldBackgroundLoad)
{
    auto load = world.Scenes().LoadSceneAsync("Level");
    load->allowSceneActivation = false;
    world.Scenes().LoadScene("Menu");
    Step(3);
    // Allowing activation now must do nothing: the direct load has already replaced the held
    // request, so Level does not appear late.
    load->allowSceneActivation = true;
    Step(3);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Menu");
}

} // namespace
} // namespace dz
