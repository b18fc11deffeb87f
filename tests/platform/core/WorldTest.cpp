#include "platform/core/World.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

using Journal = std::vector<std::string>;

// Writes every callback it receives to a shared journal.
class Recorder : public Component {
  public:
    Recorder(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}
    void Note(const std::string& what) { journal_->push_back(tag_ + "." + what); }

    bool startSequenceOnStart = false;
    bool spawnOnFirstUpdate = false;

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override
    {
        Note("Start");
        if (startSequenceOnStart) {
            StartSequence(&Recorder::Ticker);
            Invoke(&Recorder::Delayed, 0.0f);
        }
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override
    {
        Note("Update");
        if (spawnOnFirstUpdate) {
            spawnOnFirstUpdate = false;
            GetWorld().CreateGameObject("Late").AddComponent<Recorder>(*journal_, "late");
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    Sequence Ticker()
    {
        for (;;) {
            co_await NextFrame();
            Note("Sequence");
        }
    }
    void Delayed() { Note("Invoke"); }

    Journal* journal_;
    std::string tag_;
};

class WorldTest : public test::WorldFixture {};

TEST_F(WorldTest, FrameRunsPhasesInOrderAndNewObjectsWaitForTheNextPhase)
{
    frameSeconds = 0.02f; // exactly one fixed step a frame
    Journal journal;
    GameObject& object = world.CreateGameObject("A");
    auto& a = object.AddComponent<Recorder>(journal, "a");
    a.startSequenceOnStart = true;
    a.spawnOnFirstUpdate = true;
    EXPECT_TRUE(journal.empty()) << "nothing wakes before the frame loop runs";

    Step();
    Journal frame1{"a.Awake",  "a.OnEnable", "a.Start",  "a.FixedUpdate",
                   "a.Update", "a.LateUpdate"};
    EXPECT_EQ(journal, frame1);
    journal.clear();

    Step();
    // The object made during Update wakes and starts next frame; the sequence's one-frame wait and the
    // zero-second call, both asked for during frame 1's Start, come due after this frame's Update.
    Journal frame2{"late.Awake", "late.OnEnable", "late.Start", "a.FixedUpdate", "late.FixedUpdate",
                   "a.Update",   "late.Update",   "a.Sequence", "a.Invoke",      "a.LateUpdate",
                   "late.LateUpdate"};
    EXPECT_EQ(journal, frame2);
    journal.clear();

    world.Destroy(object);
    EXPECT_TRUE(object.IsDestroyed());
    Step();
    EXPECT_EQ(journal, (Journal{"late.FixedUpdate", "late.Update", "late.LateUpdate", "a.OnDisable", "a.OnDestroy"}))
        << "the sequence and the destroyed object's phases never run again";
}

TEST_F(WorldTest, ActivationDrivesAwakeEnableAndDisable)
{
    world.Clock().SetFixedDeltaTime(100.0f);
    Journal journal;
    GameObject& parent = world.CreateGameObject("Parent");
    GameObject& child = world.CreateGameObject("Child", &parent);
    parent.SetActive(false);
    auto& c = child.AddComponent<Recorder>(journal, "c");
    Step();
    EXPECT_TRUE(journal.empty()) << "an inactive object's components do not wake";
    EXPECT_FALSE(child.ActiveInHierarchy());

    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    journal.clear();

    c.SetEnabled(false);
    c.SetEnabled(true);
    child.SetActive(false);
    EXPECT_EQ(journal, (Journal{"c.OnDisable", "c.OnEnable", "c.OnDisable"}));
    journal.clear();
    child.SetActive(true);
    Step();
    EXPECT_EQ(journal, (Journal{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));

    auto active = Events("active");
    ASSERT_EQ(active.size(), 4u);
    EXPECT_NE(active[0].find(R"("obj":"Parent","id":1,"value":false)"), std::string::npos);
}

TEST_F(WorldTest, DestroyedObjectsReadAsAbsentAtOnceAndAreFreedAtFrameEnd)
{
    Journal journal;
    GameObject& root = world.CreateGameObject("Root");
    GameObject& child = world.CreateGameObject("Child", &root);
    child.AddComponent<Recorder>(journal, "child");
    root.AddComponent<Recorder>(journal, "root");
    Step();
    journal.clear();
    Ref<GameObject> childRef(child);

    world.Destroy(child);
    world.Destroy(root);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.Find("Root"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_TRUE(journal.empty()) << "callbacks wait for the end of the frame";
    Step();
    EXPECT_EQ(journal, (Journal{"child.OnDisable", "child.OnDestroy", "root.OnDisable", "root.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(world.ComponentCount(), 0u);
    EXPECT_EQ(Events("destroy").size(), 2u);
}

TEST_F(WorldTest, FindsObjectsByNameAndComponentsByType)
{
    Journal journal;
    GameObject& a = world.CreateGameObject("A");
    GameObject& hidden = world.CreateGameObject("Hidden", &a);
    hidden.AddComponent<Recorder>(journal, "h");
    hidden.SetActive(false);
    GameObject& b = world.CreateGameObject("B", &a);
    auto& rb = b.AddComponent<Recorder>(journal, "b");

    EXPECT_EQ(world.Find("B"), &b);
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    EXPECT_EQ(world.Find("Hidden", true), &hidden);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), &rb);
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), &rb);
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(true), hidden.GetComponent<Recorder>());
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), &rb);
    EXPECT_EQ(a.FindChild("B"), &b);
    EXPECT_EQ(a.transform().GetChild(1), &b.transform());
}

TEST_F(WorldTest, PrefabCopiesAreWholeTreesPlacedWhereAsked)
{
    Prefab crate = [](World& w) -> GameObject& {
        GameObject& root = w.CreateGameObject("Crate");
        w.CreateGameObject("Lid", &root).transform().SetLocalPosition({0, 1, 0});
        return root;
    };
    GameObject& parent = world.CreateGameObject("Holder");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& copy = world.Instantiate(crate, {0, 0, 5}, glm::quat(1, 0, 0, 0), &parent);
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_NEAR(copy.transform().Position().z, 5.0f, 1e-5f);
    EXPECT_NEAR(copy.FindChild("Lid")->transform().Position().y, 1.0f, 1e-5f);
    EXPECT_EQ(Events("spawn").size(), 3u);
    copy.SetName("Crate 1");
    ASSERT_EQ(Events("rename").size(), 1u);
    EXPECT_NE(Events("rename")[0].find(R"("obj":"Crate","id":2,"value":"Crate 1")"), std::string::npos);
}

} // namespace
} // namespace dz
