/*
 * Pins down the World's frame loop, activation, destruction, look-ups, prefabs and service hooks
 * by what components and services are told, and when. Recorders write each callback to a journal
 * shared by the objects of a test, and the test runs frames and compares the journal with the
 * exact order expected. Misuser builds on Recorder to destroy or attach objects from inside a
 * chosen callback, and a parameterised test runs it for every pairing of phase and misuse.
 * Look-ups by type are checked against a plain scan under a random but repeatable series of
 * changes.
 */
#include "platform/core/World.hpp"
#include "support/WorldFixture.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

using Journal = std::vector<std::string>;

// Writes every callback it receives to a shared journal.
class Recorder : public Component {
  public:
    // The journal is kept by address and shared, which is what makes the order between different
    // objects visible; it has to be alive whenever a callback notes in it.
    Recorder(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}
    void Note(const std::string& what) { journal_->push_back(tag_ + "." + what); }

    bool startSequenceOnStart = false;
    // The object this makes has the flag off, as is the default, so one late object is made and
    // not a chain of them.
    bool spawnOnFirstUpdate = false;

  protected:
    // Lets a derived component hand the same journal to recorders that it adds itself.
    Journal& GetJournal() { return *journal_; }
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
    // Waits before it notes, so the first entry comes a frame after Start. The loop has no end of
    // its own: it stops when its component is destroyed.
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
    // The late object was made in this frame's Update, yet even the LateUpdate that follows does
    // not reach it.
    Journal frame1{"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"};
    EXPECT_EQ(journal, frame1);
    journal.clear();

    Step();
    // The object made during Update wakes and starts next frame; the sequence's one-frame wait and the
    // zero-second call, both asked for during frame 1's Start, come due after this frame's Update.
    Journal frame2{"late.Awake",  "late.OnEnable", "late.Start", "a.FixedUpdate", "late.FixedUpdate", "a.Update",
                   "late.Update", "a.Sequence",    "a.Invoke",   "a.LateUpdate",  "late.LateUpdate"};
    EXPECT_EQ(journal, frame2);
    journal.clear();

    world.Destroy(object);
    EXPECT_TRUE(object.IsDestroyed());
    Step();
    // Destroyed between frames, the object takes no part in the next one, but its OnDisable and
    // OnDestroy are held back until that frame's end, after the last LateUpdate.
    EXPECT_EQ(journal, (Journal{"late.FixedUpdate", "late.Update", "late.LateUpdate", "a.OnDisable", "a.OnDestroy"}))
        << "the sequence and the destroyed object's phases never run again";
}

TEST_F(WorldTest, ActivationDrivesAwakeEnableAndDisable)
{
    // A fixed step this long does not come due in the few short frames run here, which keeps
    // FixedUpdate out of the journals below.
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
    // Waking and enabling happen inside the SetActive call, with no frame run; Start is missing
    // because it waits for one.
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    journal.clear();

    c.SetEnabled(false);
    c.SetEnabled(true);
    child.SetActive(false);
    // Switching the component and switching its object both give the same pair of callbacks, and
    // Awake is not repeated.
    EXPECT_EQ(journal, (Journal{"c.OnDisable", "c.OnEnable", "c.OnDisable"}));
    journal.clear();
    child.SetActive(true);
    Step();
    // Start comes only now, though the component woke long before: it had been switched off again
    // before a frame could start it.
    EXPECT_EQ(journal, (Journal{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));

    auto active = Events("active");
    // One event for each SetActive call: parent off, parent on, child off, child on. The child's
    // change through its parent and the two SetEnabled calls add none.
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
    // The child is already marked by now and belongs to this subtree too, so it must not be queued
    // a second time; the journal below would show its callbacks twice.
    world.Destroy(root);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(world.Find("Root"), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_TRUE(journal.empty()) << "callbacks wait for the end of the frame";
    Step();
    // No update phase appears in this frame: destroyed objects are skipped from the moment of the
    // call, not from the flush.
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
    // Hidden is the first child and has a Recorder too, so the answer depends on whether the
    // inactive count: B's without them, Hidden's with them.
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), &rb);
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(true), hidden.GetComponent<Recorder>());
    // The search upwards begins at the object itself, so B finds its own component.
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), &rb);
    EXPECT_EQ(a.FindChild("B"), &b);
    // Hidden still holds place 0 among the children while inactive, which leaves B at 1.
    EXPECT_EQ(a.transform().GetChild(1), &b.transform());
}

// A SubKind must be found when Kind is asked for, in its place among the plain ones, and an
// OtherKind must not.
class Kind : public Component {};
class SubKind : public Kind {};
class OtherKind : public Component {};

// The look-up by kind keeps an index; a scan of every component made, in order, with a cast is the oracle. Kinds
// are asked about at different moments (one before anything exists, one only late), so that each index has
// taken in a different part of the scene when the next changes come. Two are first asked about over a full
// scene, one for all its components and one for the first, as a kind's first look keeps no list.
TEST_F(WorldTest, LookUpsByKindAnswerAsAScanOfEveryComponentInOrder)
{
    // The fixed seed makes the same series of changes on every run, so a failing step can be
    // reached again.
    Random rand(7);
    // Components in the order they were made. Entries are not removed: a Ref to a destroyed one
    // reads as null, and the oracle passes over it.
    std::vector<Ref<Component>> made;
    std::vector<Ref<GameObject>> objects;
    // The pointer argument is not read. It carries the type T into the lambda, which is why the
    // callers pass a cast null pointer.
    auto oracle = [&]<class T>(T*, bool includeInactive) {
        std::vector<T*> found;
        for (const Ref<Component>& c : made) {
            Component* live = c.Get();
            if (live != nullptr && (includeInactive || live->gameObject().ActiveInHierarchy())) {
                if (auto* t = dynamic_cast<T*>(live)) {
                    found.push_back(t);
                }
            }
        }
        return found;
    };
    // Asks for the first match and then for the whole list, so a kind's first look through here is
    // a look for one.
    auto check = [&]<class T>(T* kind, const std::string& when) {
        for (bool includeInactive : {false, true}) {
            SCOPED_TRACE(when + (includeInactive ? ", inactive included" : ""));
            std::vector<T*> expected = oracle(kind, includeInactive);
            ASSERT_EQ(world.FindObjectOfType<T>(includeInactive), expected.empty() ? nullptr : expected.front());
            std::vector<T*> found;
            world.FindObjectsOfType(found, includeInactive);
            ASSERT_EQ(found, expected);
        }
    };
    // Leaves out the look for a single component, so that a kind first asked about here starts
    // with a request for its whole list.
    auto checkAll = [&]<class T>(T* kind, const std::string& when) {
        for (bool includeInactive : {false, true}) {
            SCOPED_TRACE(when + (includeInactive ? ", inactive included" : ""));
            std::vector<T*> found;
            world.FindObjectsOfType(found, includeInactive);
            ASSERT_EQ(found, oracle(kind, includeInactive));
        }
    };
    check(static_cast<Kind*>(nullptr), "before anything");
    for (int step = 0; step < 400; ++step) {
        // The upper bound is taken as exclusive, as the indexing below needs. So 0 to 3 make an
        // object, 4 toggles one, 5 destroys one, 6 destroys a component, and 7 and 8 run a frame.
        int what = rand.Range(0, 9);
        GameObject* some =
            objects.empty() ? nullptr
                            : objects[static_cast<std::size_t>(rand.Range(0, static_cast<int>(objects.size())))].Get();
        // A pick that has been destroyed reads as null and leads here as well, so the branches
        // below have a live object.
        if (what < 4 || some == nullptr) {
            // About half the new objects go under the picked one, which gives toggles and
            // destructions whole subtrees to act on. With no live pick the object is a root.
            GameObject& o = world.CreateGameObject("O", rand.Range(0, 2) == 0 ? some : nullptr);
            objects.emplace_back(o);
            int kind = rand.Range(0, 3);
            Component& c = kind == 0 ? static_cast<Component&>(o.AddComponent<Kind>())
                                     : (kind == 1 ? static_cast<Component&>(o.AddComponent<SubKind>())
                                                  : static_cast<Component&>(o.AddComponent<OtherKind>()));
            made.emplace_back(c);
        } else if (what == 4) {
            some->SetActive(!some->ActiveSelf());
        } else if (what == 5) {
            world.Destroy(*some);
        } else if (what == 6) {
            // The list cannot be empty here: a live pick means an object was made, and each object
            // made puts one component in the list.
            if (Component* c = made[static_cast<std::size_t>(rand.Range(0, static_cast<int>(made.size())))].Get()) {
                world.Destroy(*c);
            }
        } else {
            Step();
        }
        std::string when = "step " + std::to_string(step);
        check(static_cast<Kind*>(nullptr), when);
        if (step == 150) {
            // Its first look asks for them all, over a scene already full.
            checkAll(static_cast<SubKind*>(nullptr), when);
        }
        // Looks at this kind are spaced out, so up to three changes gather between two of them and
        // have to be taken in together.
        if (step >= 150 && step % 3 == 0) {
            check(static_cast<SubKind*>(nullptr), when);
        }
        // First asked at step 301 and through check, so the first look over this full scene is for
        // a single component.
        if (step > 300) {
            check(static_cast<OtherKind*>(nullptr), when);
        }
    }
}

// A kind's first look keeps no list and scans instead: it still answers only with that kind, and skips the
// inactive unless asked.
TEST_F(WorldTest, AKindsFirstLookFindsOnlyItsKind)
{
    auto& kind = world.CreateGameObject("A").AddComponent<Kind>();
    GameObject& b = world.CreateGameObject("B");
    auto& hiddenSub = b.AddComponent<SubKind>();
    b.SetActive(false);
    // Made before D's component, so a first look that forgot to skip the inactive would answer
    // with this one.
    world.CreateGameObject("C").AddComponent<OtherKind>().gameObject().SetActive(false);
    auto& other = world.CreateGameObject("D").AddComponent<OtherKind>();
    // Each the first look of its kind.
    EXPECT_EQ(world.FindObjectOfType<OtherKind>(), &other);
    EXPECT_EQ(world.FindObjectOfType<SubKind>(true), &hiddenSub);
    std::vector<Kind*> kinds;
    world.FindObjectsOfType(kinds);
    // The SubKind is a Kind as well, but its object is inactive and this call does not ask for
    // those.
    EXPECT_EQ(kinds, std::vector<Kind*>{&kind});
}

// Callers keep Find and FindObjectsOfType answers while the scene version stands still; so every change that can
// alter an answer must move it on, and a frame in which objects only move must not.
TEST_F(WorldTest, TheSceneVersionMovesOnWithEveryChangeALookUpCanSee)
{
    Journal journal;
    GameObject& a = world.CreateGameObject("A");
    GameObject& b = world.CreateGameObject("B", &a);
    GameObject& c = world.CreateGameObject("C");
    Recorder& recorder = c.AddComponent<Recorder>(journal, "c");
    // Lets the first objects wake and start now, so that none of this is mixed up with the changes
    // measured below.
    Step();
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The order matters, since each change acts on the scene the earlier ones left. B moves under
    // C before A is destroyed and so survives it, and A has root siblings to be moved behind. A
    // call that altered nothing would have no reason to move the version.
    std::vector<Change> changes = {
        {"an object made", [&] { world.CreateGameObject("D"); }},
        {"a component added", [&] { b.AddComponent<Recorder>(journal, "b"); }},
        {"a rename", [&] { b.SetName("B2"); }},
        {"a deactivation", [&] { a.SetActive(false); }},
        {"an activation", [&] { a.SetActive(true); }},
        {"a new parent", [&] { b.SetParent(&c); }},
        {"a new place among siblings", [&] { a.SetAsLastSibling(); }},
        {"a component destroyed", [&] { world.Destroy(recorder); }},
        {"an object destroyed", [&] { world.Destroy(a); }},
        {"the destroyed freed at the frame's end", [&] { Step(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        std::uint64_t before = world.SceneVersion();
        change.make();
        EXPECT_NE(world.SceneVersion(), before);
    }
    std::uint64_t still = world.SceneVersion();
    c.transform().SetPosition({1.0f, 2.0f, 3.0f});
    // C already has this name, so setting it again counts as no change.
    c.SetName("C");
    Step(3);
    EXPECT_EQ(world.SceneVersion(), still);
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
    // One each for the holder, the crate and its lid: a copy's children are reported as well as
    // its root.
    EXPECT_EQ(Events("spawn").size(), 3u);
    copy.SetName("Crate 1");
    ASSERT_EQ(Events("rename").size(), 1u);
    // The event gives the old name as the object and the new one as the value. The id is 2 because
    // the crate was made second, after the holder.
    EXPECT_NE(Events("rename")[0].find(R"("obj":"Crate","id":2,"value":"Crate 1")"), std::string::npos);
}

// Misuse of the lifecycle from inside each callback: destroying, joining a dying subtree, adding to a dying
// object. Whatever the order, every woken component is told it goes exactly once, nothing freed stays in the
// frame lists (AddressSanitizer and the flush's own check both watch), and the World ends empty.
enum class Phase { Awake, OnEnable, Start, FixedUpdate, Update, Sequence, Invoke, LateUpdate, OnDisable, OnDestroy };
// The last three attach something to an object destroyed a moment earlier in the same callback: an
// existing object, a new component, and a fresh prefab copy.
enum class Misuse {
    DestroySelf,
    DestroyParent,
    DestroyChildThenParent,
    AdoptBystander,
    AddComponentAfter,
    InstantiateUnder
};

// Each callback first notes itself through Recorder and then calls At, so the journal has the
// entry even when the misuse destroys the component.
class Misuser : public Recorder {
  public:
    Misuser(Journal& journal, Phase phase, Misuse misuse, GameObject& bystander)
        : Recorder(journal, "actor"), phase_(phase), misuse_(misuse), bystander_(bystander)
    {
    }

  protected:
    void Awake() override
    {
        Recorder::Awake();
        At(Phase::Awake);
    }
    void OnEnable() override
    {
        Recorder::OnEnable();
        At(Phase::OnEnable);
    }
    void Start() override
    {
        Recorder::Start();
        // Both are asked for before the misuse at Start can happen, so that case leaves a waiting
        // sequence and a pending call behind on a destroyed object.
        StartSequence(&Misuser::Later);
        Invoke(&Misuser::Delayed, 0.0f);
        At(Phase::Start);
    }
    void FixedUpdate() override
    {
        Recorder::FixedUpdate();
        At(Phase::FixedUpdate);
    }
    void Update() override
    {
        Recorder::Update();
        At(Phase::Update);
    }
    void LateUpdate() override
    {
        Recorder::LateUpdate();
        At(Phase::LateUpdate);
    }
    void OnDisable() override
    {
        Recorder::OnDisable();
        At(Phase::OnDisable);
    }
    void OnDestroy() override
    {
        Recorder::OnDestroy();
        At(Phase::OnDestroy);
    }

  private:
    Sequence Later()
    {
        // The wait carries the misuse out of Start and into the point of the frame where sequences
        // resume.
        co_await NextFrame();
        At(Phase::Sequence);
    }
    void Delayed() { At(Phase::Invoke); }

    void At(Phase phase)
    {
        if (phase != phase_ || done_) {
            return;
        }
        // Set before acting, because the misuse may itself set off further callbacks, and it must
        // happen once at most.
        done_ = true;
        World& world = GetWorld();
        GameObject& self = gameObject();
        GameObject* parent = self.Parent();
        switch (misuse_) {
        case Misuse::DestroySelf: world.Destroy(self); break;
        // Relies on the actor having a parent, as the test builds it; the same holds for the other
        // cases that use the pointer.
        case Misuse::DestroyParent: world.Destroy(*parent); break;
        case Misuse::DestroyChildThenParent:
            // Needs a child under the actor, which the test makes before it adds this component.
            world.Destroy(*self.Children().front());
            world.Destroy(*parent);
            break;
        case Misuse::AdoptBystander:
            world.Destroy(self);
            if (GameObject* bystander = bystander_.Get()) {
                bystander->SetParent(&self);
            }
            break;
        case Misuse::AddComponentAfter: {
            world.Destroy(self);
            // Even on a dying object AddComponent returns a usable reference, which is what allows
            // the checks below.
            Recorder& late = self.AddComponent<Recorder>(GetJournal(), "added");
            EXPECT_TRUE(late.IsDestroyed()) << "a component added to a dying object goes with it";
            EXPECT_FALSE(Ref<Recorder>(late));
            break;
        }
        case Misuse::InstantiateUnder: {
            world.Destroy(*parent);
            Journal* journal = &GetJournal();
            Prefab crate = [journal](World& w) -> GameObject& {
                GameObject& root = w.CreateGameObject("Crate");
                root.AddComponent<Recorder>(*journal, "crate");
                return root;
            };
            // Destroying the parent took the actor with it, so the copy joins a subtree two levels
            // deep that is already going.
            GameObject& copy = world.Instantiate(crate, &self);
            EXPECT_TRUE(copy.IsDestroyed()) << "a copy placed under a dying object goes with it";
            break;
        }
        }
    }

    Phase phase_;
    Misuse misuse_;
    Ref<GameObject> bystander_;
    bool done_ = false;
};

struct MisuseCase {
    Phase phase;
    Misuse misuse;
};

class WorldMisuseTest : public test::WorldFixture, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(WorldMisuseTest, EveryWokenComponentIsToldOnceAndNothingFreedIsLeftListed)
{
    // With one fixed step in each frame, the FixedUpdate cases are sure to be reached within the
    // frames run below.
    frameSeconds = 0.02f;
    Journal journal;
    GameObject& bystander = world.CreateGameObject("Bystander");
    bystander.AddComponent<Recorder>(journal, "bystander");
    GameObject& parent = world.CreateGameObject("Parent");
    parent.AddComponent<Recorder>(journal, "parent");
    GameObject& actor = world.CreateGameObject("Actor", &parent);
    GameObject& child = world.CreateGameObject("Child", &actor);
    child.AddComponent<Recorder>(journal, "child");
    // Added last, once the actor has both its parent and its child, since the misuses reach for
    // both.
    actor.AddComponent<Misuser>(journal, GetParam().phase, GetParam().misuse, bystander);

    // The first frame covers Awake to LateUpdate, and the second brings the sequence and the
    // delayed call that Start asked for.
    Step(3);
    // Nothing else would bring these two callbacks about. The misuse has not happened yet in these
    // cases, so the actor is still alive to be destroyed.
    if (GetParam().phase == Phase::OnDisable || GetParam().phase == Phase::OnDestroy) {
        world.Destroy(actor);
    }
    Step(3);
    // Whatever is left goes now.
    std::vector<GameObject*> roots = world.Roots();
    // The list was copied first, so destroying the objects cannot disturb the walk over it.
    for (GameObject* root : roots) {
        world.Destroy(*root);
    }
    Step();

    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(world.ComponentCount(), 0u);
    for (const LogLine& line : GetLog().Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    // The tags "added" and "crate" appear in one misuse each; elsewhere their counts are 0 and the
    // checks below hold trivially.
    for (const char* tag : {"bystander", "parent", "actor", "child", "added", "crate"}) {
        SCOPED_TRACE(tag);
        auto count = [&](const std::string& what) {
            return std::count(journal.begin(), journal.end(), std::string(tag) + "." + what);
        };
        // At most once and not exactly once, as a component destroyed before its turn never wakes.
        // It must then get no OnDestroy either, which the next check covers.
        EXPECT_LE(count("Awake"), 1);
        EXPECT_EQ(count("Awake"), count("OnDestroy"));
        EXPECT_EQ(count("OnEnable"), count("OnDisable"));
    }
    // The bystander is made first and as a root, so it wakes whatever the actor does. This also
    // shows that the journal was really written, as the comparisons above would pass on an empty
    // one.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "bystander.Awake"), 1);
    EXPECT_EQ(Events("destroy").size(), Events("spawn").size()) << "every object made is seen to go";
}

std::vector<MisuseCase> AllMisuses()
{
    std::vector<MisuseCase> cases;
    // Ten phases by six misuses give 60 cases. A new value of either enum has to be added here by
    // hand.
    for (Phase phase : {Phase::Awake, Phase::OnEnable, Phase::Start, Phase::FixedUpdate, Phase::Update, Phase::Sequence,
                        Phase::Invoke, Phase::LateUpdate, Phase::OnDisable, Phase::OnDestroy}) {
        for (Misuse misuse : {Misuse::DestroySelf, Misuse::DestroyParent, Misuse::DestroyChildThenParent,
                              Misuse::AdoptBystander, Misuse::AddComponentAfter, Misuse::InstantiateUnder}) {
            cases.push_back({phase, misuse});
        }
    }
    return cases;
}
std::string CaseName(const ::testing::TestParamInfo<MisuseCase>& param)
{
    // Both tables are indexed by the enum's number, so they must keep the order of Phase and
    // Misuse. Awake with DestroySelf, 0 and 0, is named Awake_DestroySelf.
    static constexpr const char* kPhases[] = {"Awake",    "OnEnable", "Start",      "FixedUpdate", "Update",
                                              "Sequence", "Invoke",   "LateUpdate", "OnDisable",   "OnDestroy"};
    static constexpr const char* kMisuses[] = {"DestroySelf",    "DestroyParent",     "DestroyChildThenParent",
                                               "AdoptBystander", "AddComponentAfter", "InstantiateUnder"};
    return std::string(kPhases[static_cast<int>(param.param.phase)]) + "_" +
           kMisuses[static_cast<int>(param.param.misuse)];
}
INSTANTIATE_TEST_SUITE_P(EachPhase, WorldMisuseTest, ::testing::ValuesIn(AllMisuses()), CaseName);

TEST_F(WorldTest, AParentAndItsChildDestroyedInOneFrameGoOnceInEitherOrder)
{
    // The second round runs in the same World, which the first must have left empty for the final
    // counts to hold.
    for (bool childFirst : {true, false}) {
        SCOPED_TRACE(childFirst);
        Journal journal;
        GameObject& parent = world.CreateGameObject("Parent");
        parent.AddComponent<Recorder>(journal, "parent");
        GameObject& child = world.CreateGameObject("Child", &parent);
        child.AddComponent<Recorder>(journal, "child");
        Step();
        journal.clear();
        if (childFirst) {
            world.Destroy(child);
        }
        world.Destroy(parent);
        // With the child first this is its second direct call, besides going with its parent;
        // otherwise it comes after the parent has already taken it along. Neither may add a
        // callback.
        world.Destroy(child);
        Step();
        EXPECT_EQ(journal, (Journal{"child.OnDisable", "child.OnDestroy", "parent.OnDisable", "parent.OnDestroy"}));
        EXPECT_EQ(world.ObjectCount(), 0u);
        EXPECT_EQ(world.ComponentCount(), 0u);
    }
}

// Notes its hooks and its end in a journal.
struct NotingService : WorldService {
    // The destructor notes too, so the journal must outlive the World that owns the service.
    NotingService(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}
    ~NotingService() override { journal_->push_back(name_ + ".end"); }
    void OnFrameBegin() override { journal_->push_back(name_ + ".begin"); }
    Journal* journal_;
    std::string name_;
};
struct EarlyService : NotingService {
    using NotingService::NotingService;
    // The lower number goes first; the gap up to LateService's 100 leaves the order clear.
    static constexpr ServiceOrder kServiceOrder{10};
};
struct LateService : NotingService {
    using NotingService::NotingService;
    static constexpr ServiceOrder kServiceOrder{100};
};
// This type and AnotherService state no order, so the order in which they were made is what
// decides between them.
struct OtherService : NotingService {
    using NotingService::NotingService;
};
struct AnotherService : NotingService {
    using NotingService::NotingService;
};

TEST(WorldServices, HooksRunInTheFixedOrderWhateverTheOrderOfCreationAndTeardownIsItsReverse)
{
    Journal journal;
    {
        // The inner scope ends the World while the journal is still there to take the destructors'
        // notes.
        World world(WorldOptions::Quiet());
        // Ranked and unranked services are made in turns, with the earliest one last, so plain
        // creation order could not give the expected result.
        world.AddService<OtherService>(journal, "other");
        world.AddService<LateService>(journal, "late");
        world.AddService<AnotherService>(journal, "another");
        world.AddService<EarlyService>(journal, "early");
        world.Tick(0.02f);
        EXPECT_EQ(journal, (Journal{"early.begin", "late.begin", "other.begin", "another.begin"}))
            << "the named services in their order, then the others as they were made";
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"another.end", "other.end", "late.end", "early.end"}));
}

} // namespace
} // namespace dz
