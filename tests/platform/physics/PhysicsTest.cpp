/*
 * Pins down when trigger callbacks come, which colliders pair up, and what ray casts report, to
 * the exact fixed step and distance. Recorder components write each callback into a shared journal
 * of text lines, and a test compares that journal with the lines it expects. The fixture makes one
 * frame equal one fixed step, so a change made before Step is seen by the step of that number.
 * Tests that run several cases in one world reset the journal and the step base first, and destroy
 * their objects afterwards. The remaining tests cover repeatability, gravity, slowed time and
 * refused rays.
 */
#include "platform/physics/Physics.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/WorldFixture.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

using Journal = std::vector<std::string>;

// Writes each trigger callback as "<object> enter|exit <other object> @<fixed step>", steps counted from base.
class TriggerRecorder : public Component {
  public:
    // Keeps pointers to the caller's journal and base, so both must outlive the component. Several
    // recorders can share one journal, which then also shows the order of their callbacks.
    TriggerRecorder(Journal& journal, const std::uint64_t& base) : journal_(&journal), base_(&base) {}
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }

  private:
    void Note(const char* what, Collider& other)
    {
        // With base at 41, a callback during step 51 is written as @10. A case can so expect the
        // same numbers whenever it runs.
        journal_->push_back(gameObject().Name() + " " + what + " " + other.gameObject().Name() + " @" +
                            std::to_string(Physics::Of(GetWorld()).StepCount() - *base_));
    }
    Journal* journal_;
    // Read at each callback and not copied, so a test can move the base while recorders exist.
    const std::uint64_t* base_;
};

// Frames of exactly one fixed step, so that frame n runs fixed step n.
class PhysicsTest : public test::WorldFixture {
  protected:
    // The step is 0.02 s, as the gravity test's ten steps in 0.2 s show; speeds and distances
    // below are worked out from it.
    PhysicsTest() { frameSeconds = world.Clock().FixedDeltaTime(); }

    // Has no Rigidbody, so it counts as a static trigger. It stands at the origin unless a test
    // moves it.
    GameObject& Zone(float radius = 5.0f)
    {
        GameObject& zone = world.CreateGameObject("Zone");
        auto& sphere = zone.AddComponent<SphereCollider>();
        sphere.radius = radius;
        sphere.isTrigger = true;
        zone.AddComponent<TriggerRecorder>(journal, base);
        return zone;
    }

    // A solid ball of radius 0.4 on a kinematic body: it trips triggers and goes where its transform is put.
    GameObject& Unit(const glm::vec3& at, bool kinematic = true)
    {
        GameObject& unit = world.CreateGameObject("Unit");
        unit.transform().SetPosition(at);
        auto& body = unit.AddComponent<Rigidbody>();
        body.isKinematic = kinematic;
        // Without gravity a unit that is not kinematic keeps to the straight line its velocity
        // gives it, which the step numbers depend on.
        body.useGravity = false;
        unit.AddComponent<SphereCollider>().radius = 0.4f;
        unit.AddComponent<TriggerRecorder>(journal, base);
        return unit;
    }

    // Runs fixed steps 1..steps, calling before(step) ahead of each.
    void Run(int steps, const std::function<void(int)>& before)
    {
        // Counts from 1 to agree with the journal, where the first step after the base is @1.
        for (int s = 1; s <= steps; ++s) {
            before(s);
            Step();
        }
    }

    Journal journal;
    // The step count at which the current case began. Tests that run a single case leave it at 0.
    std::uint64_t base = 0;
};

// One way for a zone and a unit to meet and part. before is called ahead of each step with that
// step's number, and expected holds the whole journal of the case, so an extra line fails as well
// as a missing one.
struct TriggerCase {
    const char* name;
    std::function<void(GameObject& zone, GameObject& unit, int step)> before;
    glm::vec3 unitStart;
    Journal expected;
};

// Each case gets a new zone and unit in the same world and runs for 40 steps, long enough to show
// that nothing follows the last expected line.
TEST_F(PhysicsTest, TriggerEnterAndLeaveComeAtTheExactStep)
{
    // The zone is a sphere of radius 5 at the origin, the unit a ball of radius 0.4: they overlap while the
    // unit's centre is within 5.4 of the origin.
    const std::vector<TriggerCase> cases = {
        {"moved through by its transform",
         [](GameObject&, GameObject& unit, int s) {
             // Step 9 puts the unit at -5.5 and step 10 at -5, the first place within 5.4. Step 30
             // leaves it at 5 and step 31 at 5.5, so neither change rests on an exact touch.
             unit.transform().SetPosition({-10.0f + 0.5f * static_cast<float>(s), 0, 0});
         },
         {-10, 0, 0},
         {"Zone enter Unit @10", "Unit enter Zone @10", "Zone exit Unit @31", "Unit exit Zone @31"}},
        {"moved through by its velocity",
         [](GameObject&, GameObject& unit, int s) {
             // Handed over to physics at the first step only; from then on the body carries
             // itself. At 0.5 a step it passes the same places as in the case above, so the same
             // lines are expected.
             if (s == 1) {
                 unit.GetComponent<Rigidbody>()->isKinematic = false;
                 unit.GetComponent<Rigidbody>()->SetVelocity({25, 0, 0}); // 0.5 a step
             }
         },
         {-10, 0, 0},
         {"Zone enter Unit @10", "Unit enter Zone @10", "Zone exit Unit @31", "Unit exit Zone @31"}},
        {"zone shrunk past it by scaling",
         [](GameObject& zone, GameObject&, int s) {
             // Radius 5 * (1 - 0.05 s): below the 3.7 that reaches the unit from step 6 on.
             float scale = std::max(1.0f - 0.05f * static_cast<float>(s), 0.1f);
             // The unit's near side is at 4.1 - 0.4 = 3.7. Step 5 leaves a radius of 3.75, still
             // touching, and step 6 one of 3.5. The floor of 0.1 keeps the scale from reaching
             // zero at step 20 and going negative after it.
             zone.transform().SetLocalScale({scale, scale, scale});
         },
         {4.1f, 0, 0},
         {"Zone enter Unit @1", "Unit enter Zone @1", "Zone exit Unit @6", "Unit exit Zone @6"}},
        {"teleported in and out",
         [](GameObject&, GameObject& unit, int s) {
             // The unit jumps from far outside to inside, and later straight out again. Enter and
             // exit come at the step after each jump, with no need for the unit to cross the edge.
             if (s == 5) {
                 unit.transform().SetPosition({1, 0, 0});
             }
             if (s == 9) {
                 unit.transform().SetPosition({30, 0, 0});
             }
         },
         {-30, 0, 0},
         {"Zone enter Unit @5", "Unit enter Zone @5", "Zone exit Unit @9", "Unit exit Zone @9"}},
        {"static zone moved over it by its transform",
         [](GameObject& zone, GameObject&, int s) {
             // Here the collider without a body is the one that moves. It is 6 away at step 14 and
             // 5 at step 15, then 5 at step 25 and 6 at step 26.
             zone.transform().SetPosition({-20.0f + static_cast<float>(s), 0, 0});
         },
         {0, 0, 0},
         {"Zone enter Unit @15", "Unit enter Zone @15", "Zone exit Unit @26", "Unit exit Zone @26"}},
        {"deactivated and activated again",
         [](GameObject&, GameObject& unit, int s) {
             // The zone hears the exit but the switched-off unit does not, so step 5 has one line.
             // Activated again, the pair counts as new and both sides hear the enter.
             if (s == 5) {
                 unit.SetActive(false);
             }
             if (s == 8) {
                 unit.SetActive(true);
             }
         },
         {0, 0, 0},
         {"Zone enter Unit @1", "Unit enter Zone @1", "Zone exit Unit @5", "Zone enter Unit @8", "Unit enter Zone @8"}},
        {"collider disabled and enabled again",
         [](GameObject&, GameObject& unit, int s) {
             // Switching off only the collider has the same effect as deactivating the object: the
             // unit itself is not told of the exit.
             if (s == 4) {
                 unit.GetComponent<SphereCollider>()->SetEnabled(false);
             }
             if (s == 6) {
                 unit.GetComponent<SphereCollider>()->SetEnabled(true);
             }
         },
         {0, 0, 0},
         {"Zone enter Unit @1", "Unit enter Zone @1", "Zone exit Unit @4", "Zone enter Unit @6", "Unit enter Zone @6"}},
        {"destroyed between frames",
         [](GameObject&, GameObject& unit, int s) {
             // The step that follows still reports the exit, and the zone can still read the name
             // of the unit it lost. Later steps skip this function, because the unit is gone.
             if (s == 5) {
                 unit.GetWorld().Destroy(unit);
             }
         },
         {0, 0, 0},
         {"Zone enter Unit @1", "Unit enter Zone @1", "Zone exit Unit @5"}},
        {"zone deactivated while the unit stays",
         [](GameObject& zone, GameObject&, int s) {
             // The mirror of the deactivated unit: now the unit hears the exit and the zone does
             // not.
             if (s == 3) {
                 zone.SetActive(false);
             }
         },
         {0, 0, 0},
         {"Zone enter Unit @1", "Unit enter Zone @1", "Unit exit Zone @3"}},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // Taken after the step that ended the previous case, so the numbering of this one starts
        // at 1.
        base = Physics::Of(world).StepCount();
        GameObject& zone = Zone();
        GameObject& unit = Unit(c.unitStart);
        // The plain reference above dangles once a case has destroyed its unit. This handle turns
        // false then, and is asked before each use.
        Ref<GameObject> alive(unit);
        Run(40, [&](int s) {
            if (alive) {
                c.before(zone, *alive, s);
            }
        });
        EXPECT_EQ(journal, c.expected);
        world.Destroy(zone);
        if (alive) {
            world.Destroy(*alive);
        }
        // Lets physics drop the destroyed pair before the next case. Lines written meanwhile are
        // cleared at the top of the loop.
        Step();
    }
}

TEST_F(PhysicsTest, AColliderDestroyedInAFrameWithoutAFixedStepIsLeftAsItIsFreed)
{
    GameObject& zone = Zone();
    GameObject& unit = Unit({0, 0, 0});
    Step();
    ASSERT_EQ(journal, (Journal{"Zone enter Unit @1", "Unit enter Zone @1"}));

    // A frame too short for a fixed step: the unit is freed at its end, before any step could report it.
    frameSeconds = 0.005f;
    world.Destroy(unit);
    Step();
    // The number is still 1, because no further step has run. The exit comes from the freeing of
    // the collider, not from a step.
    EXPECT_EQ(journal.back(), "Zone exit Unit @1");
    EXPECT_EQ(journal.size(), 3u);
    frameSeconds = world.Clock().FixedDeltaTime();
    // Proper steps follow, to show that the exit is not reported a second time and that the pair
    // is forgotten.
    Step(3);
    EXPECT_EQ(journal.size(), 3u) << "nothing more about the freed unit";
    EXPECT_EQ(Physics::Of(world).OverlapCount(), 0u);
    (void)zone;
}

// How each of two overlapping colliders is set up, for the pairing rule.
enum class Kind { StaticTrigger, StaticSolid, KinematicTrigger, KinematicSolid, DynamicSolid };

// One combination of two kinds and whether their overlap is reported. Static here means without a
// Rigidbody, and a static solid is what the tests call level geometry.
struct PairRule {
    Kind a;
    Kind b;
    bool reported;
};

TEST_F(PhysicsTest, APairIsReportedWhenOneIsATriggerAndNeitherIsLevelGeometry)
{
    // Two conditions must hold together. A static trigger with a kinematic solid is reported; with
    // a static solid it is not, although one side is a trigger; two kinematic solids are not,
    // because neither is.
    const PairRule rules[] = {
        {Kind::StaticTrigger, Kind::StaticTrigger, true},    {Kind::StaticTrigger, Kind::StaticSolid, false},
        {Kind::StaticTrigger, Kind::KinematicSolid, true},   {Kind::StaticTrigger, Kind::DynamicSolid, true},
        {Kind::KinematicTrigger, Kind::StaticSolid, false},  {Kind::KinematicTrigger, Kind::KinematicTrigger, true},
        {Kind::KinematicSolid, Kind::KinematicSolid, false}, {Kind::DynamicSolid, Kind::StaticSolid, false},
    };
    // Builds one side of a pair from its kind: a Rigidbody unless the kind is static, and a box
    // that is a trigger or solid. Both sides carry a recorder, so a callback on either would show.
    auto make = [this](const char* name, Kind kind, float x) -> GameObject& {
        GameObject& o = world.CreateGameObject(name);
        o.transform().SetPosition({x, 0, 0});
        if (kind == Kind::KinematicTrigger || kind == Kind::KinematicSolid || kind == Kind::DynamicSolid) {
            auto& body = o.AddComponent<Rigidbody>();
            body.isKinematic = kind != Kind::DynamicSolid;
            body.useGravity = false;
        }
        auto& box = o.AddComponent<BoxCollider>();
        box.isTrigger = kind == Kind::StaticTrigger || kind == Kind::KinematicTrigger;
        o.AddComponent<TriggerRecorder>(journal, base);
        return o;
    };
    for (const PairRule& rule : rules) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(rule.a) << " with " << static_cast<int>(rule.b));
        journal.clear();
        base = Physics::Of(world).StepCount();
        GameObject& a = make("A", rule.a, 0.0f);
        // Boxes are one unit wide by default, so at 0.5 apart they overlap by half whatever their
        // kinds.
        GameObject& b = make("B", rule.b, 0.5f);
        // The second step shows that a lasting overlap is entered once and not reported again.
        Step(2);
        Journal expected;
        if (rule.reported) {
            expected = {"A enter B @1", "B enter A @1"};
        }
        EXPECT_EQ(journal, expected);
        world.Destroy(a);
        world.Destroy(b);
        // Both objects have to be out of physics before the next rule puts its own pair in the
        // same place.
        Step();
    }
}

TEST_F(PhysicsTest, CollidersOfOneObjectOrOneBodyNeverPair)
{
    GameObject& body = world.CreateGameObject("Body");
    // The capsule and the trigger sphere are on the body's own object, and the box on a child
    // below it. All three belong to this one Rigidbody, so their overlaps do not count.
    body.AddComponent<Rigidbody>().isKinematic = true;
    body.AddComponent<CapsuleCollider>();
    body.AddComponent<SphereCollider>().isTrigger = true;
    body.AddComponent<TriggerRecorder>(journal, base);
    GameObject& part = world.CreateGameObject("Part", &body);
    part.AddComponent<BoxCollider>().isTrigger = true;
    part.AddComponent<TriggerRecorder>(journal, base);
    Step(2);
    EXPECT_TRUE(journal.empty());

    // Taken off the body, the part is a trigger of its own that overlaps the body's colliders.
    part.SetParent(nullptr);
    // The first step after the part has left its parent is step 3. It has no Rigidbody above it
    // now and pairs with both the capsule and the sphere.
    Step();
    EXPECT_EQ(journal,
              (Journal{"Body enter Part @3", "Part enter Body @3", "Body enter Part @3", "Part enter Body @3"}))
        << "one pair with each of the body's two colliders";
}

// Counts callbacks and the tag of the other side.
class TagCounter : public Component {
  public:
    // Takes the tag from the collider that the callback is given, so a test can tell that each
    // side was handed the other and not itself.
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.gameObject().Tag()); }
    void OnTriggerExit(Collider& other) override { left.push_back(other.gameObject().Tag()); }
    std::vector<std::string> entered;
    std::vector<std::string> left;
};

TEST_F(PhysicsTest, CallbacksReachEveryComponentOfBothObjectsWithTheOtherSidesTag)
{
    GameObject& zone = world.CreateGameObject("Zone");
    zone.SetTag("DangerZone");
    zone.AddComponent<SphereCollider>().isTrigger = true;
    // Two components of the same type on one object, to show that the callback does not stop at
    // the first.
    auto& zoneFirst = zone.AddComponent<TagCounter>();
    auto& zoneSecond = zone.AddComponent<TagCounter>();
    GameObject& player = Unit({0, 0, 0});
    player.SetTag("Player");
    auto& playerCounter = player.AddComponent<TagCounter>();
    // Switched off, as a loot box switches its controller off once opened: it still hears the leave.
    playerCounter.SetEnabled(false);

    Step();
    EXPECT_EQ(zoneFirst.entered, (std::vector<std::string>{"Player"}));
    EXPECT_EQ(zoneSecond.entered, (std::vector<std::string>{"Player"}));
    EXPECT_EQ(playerCounter.entered, (std::vector<std::string>{"DangerZone"}));

    // Far outside the zone, so both objects leave at the next step.
    player.transform().SetPosition({50, 0, 0});
    Step();
    EXPECT_EQ(zoneFirst.left, (std::vector<std::string>{"Player"}));
    EXPECT_EQ(zoneSecond.left, (std::vector<std::string>{"Player"}));
    EXPECT_EQ(playerCounter.left, (std::vector<std::string>{"DangerZone"}));
}

// Destroys or deactivates things from inside a callback.
class Meddler : public Component {
  public:
    // Set by the test after the component has been added; while it is empty, an enter does
    // nothing.
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override
    {
        // Calling an empty std::function throws, so it is tested first.
        if (onEnter) {
            onEnter(other);
        }
    }
};

TEST_F(PhysicsTest, CallbacksMayDestroyAndDeactivateWhatTheyTouch)
{
    // Two units enter the zone at the same step; the zone's first callback destroys the first unit and
    // deactivates the second. Neither, gone, hears its own enter. The zone hears the first leave as it is
    // freed at the end of that frame, and the second at the next step.
    GameObject& zone = Zone();
    auto& meddler = zone.AddComponent<Meddler>();
    GameObject& first = Unit({1, 0, 0});
    // The recorders read names when a callback comes, so renaming before the first step is enough
    // to tell the two units apart in the journal.
    first.SetName("First");
    GameObject& second = Unit({-1, 0, 0});
    second.SetName("Second");
    meddler.onEnter = [&](Collider& other) {
        if (other.gameObject().Name() == "First") {
            world.Destroy(first);
            second.SetActive(false);
        }
    };
    // One step for the enters and one for the second unit's exit; the third shows that nothing
    // more follows.
    Step(3);
    // The enter of the second unit still reaches the zone, although the callback for the first had
    // already deactivated it.
    EXPECT_EQ(journal,
              (Journal{"Zone enter First @1", "Zone enter Second @1", "Zone exit First @1", "Zone exit Second @2"}));
    EXPECT_EQ(Physics::Of(world).OverlapCount(), 0u);
}

TEST_F(PhysicsTest, SameInputsGiveTheSameResults)
{
    // Builds a world of its own, plays the same inputs into it and returns where the boxes ended
    // up together with the trigger journal. Nothing is carried from one call to the next.
    auto run = []() {
        WorldOptions options;
        options.echoLog = false;
        World w(options);
        Journal j;
        std::uint64_t zero = 0;
        GameObject& ground = w.CreateGameObject("Ground");
        ground.AddComponent<BoxCollider>().size = {40, 1, 40};
        GameObject& zone = w.CreateGameObject("Zone");
        auto& sphere = zone.AddComponent<SphereCollider>();
        sphere.radius = 3.0f;
        sphere.isTrigger = true;
        zone.AddComponent<TriggerRecorder>(j, zero);
        std::vector<Rigidbody*> bodies;
        // Twelve boxes, each one unit higher than the last and tilted 7 degrees more, in four
        // columns 0.6 apart. They land on each other, so the result depends on the order in which
        // contacts are solved.
        for (int i = 0; i < 12; ++i) {
            GameObject& box = w.CreateGameObject("Box" + std::to_string(i));
            box.transform().SetPosition({static_cast<float>(i % 4) * 0.6f - 1.0f, 2.0f + static_cast<float>(i), 0.3f});
            box.transform().SetEulerAngles({static_cast<float>(i) * 7.0f, 0, 15});
            bodies.push_back(&box.AddComponent<Rigidbody>());
            box.AddComponent<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        }
        for (int f = 0; f < 200; ++f) {
            // One box is pushed in each frame, in turn, so forces go on arriving while the pile is
            // settling.
            bodies[static_cast<std::size_t>(f % 12)]->AddForce({1, 0, 0.5f});
            // Unlike the fixture's frames, these are not set to the length of a fixed step, so the
            // way frames are turned into steps is repeated and compared too.
            w.Tick(1.0f / 60.0f);
        }
        std::vector<float> state;
        for (Rigidbody* b : bodies) {
            glm::vec3 p = b->transform().Position();
            glm::quat q = b->transform().Rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return std::make_pair(state, j);
    };
    auto first = run();
    auto second = run();
    // Compared exactly, without a tolerance: a difference in the last bit of one position or
    // rotation fails.
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    // Without this, two runs that recorded no trigger at all would agree and pass.
    EXPECT_FALSE(first.second.empty());
}

TEST_F(PhysicsTest, GravityDefaultsToEarthsAndCanBeChanged)
{
    Physics& physics = Physics::Of(world);
    EXPECT_EQ(physics.Gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    GameObject& ball = world.CreateGameObject("Ball");
    auto& body = ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>();
    Step(10);
    // Ten steps of 0.02 s are 0.2 s of fall, which gives -1.962.
    EXPECT_NEAR(body.Velocity().y, -9.81f * 0.2f, 1e-4f);

    physics.SetGravity({0, -1, 0});
    Step(10);
    // The speed already gained stays and the new gravity adds 0.2 to it, giving -2.162.
    EXPECT_NEAR(body.Velocity().y, -9.81f * 0.2f - 0.2f, 1e-4f);
    // One component that is not a number is enough to have the whole vector refused.
    physics.SetGravity({0, std::nanf(""), 0});
    EXPECT_EQ(physics.Gravity(), glm::vec3(0, -1, 0));
    EXPECT_TRUE(GetLog().Contains("Physics gravity must be a finite vector; kept as it was"));
}

TEST_F(PhysicsTest, AtTheTimeScaleOfAnOpenViewNothingFallsAndNoTriggerFires)
{
    Zone();
    GameObject& unit = Unit({-6.2f, 0, 0}, false);
    // Each step moves the unit 0.5: to -5.7 in the first, still outside the 5.4 at which it
    // touches, and to -5.2 in the second.
    unit.GetComponent<Rigidbody>()->SetVelocity({25, 0, 0}); // reaches the zone in its second step
    GameObject& ball = world.CreateGameObject("Ball");
    ball.transform().SetPosition({0, 50, 0});
    auto& fall = ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>();
    Step();
    // The unit is now one step short of the zone, so if time went on even by a single step the
    // journal would show it.
    journal.clear();
    const glm::vec3 ballAt = ball.transform().Position();
    const glm::vec3 unitAt = unit.transform().Position();
    const glm::vec3 ballSpeed = fall.Velocity();
    const std::uint64_t steps = Physics::Of(world).StepCount();

    // Thirty seconds at this scale are 0.003 s of game time, less than one fixed step of 0.02 s.
    // No step runs, so the values below can be compared exactly.
    world.SetTimeScale(0.0001f);
    Advance(30.0); // half a minute of a view held open
    EXPECT_EQ(Physics::Of(world).StepCount(), steps);
    EXPECT_EQ(ball.transform().Position(), ballAt);
    EXPECT_EQ(fall.Velocity(), ballSpeed);
    EXPECT_EQ(unit.transform().Position(), unitAt);
    // The message is put together only when the check fails, and then the journal has a first line
    // to show.
    EXPECT_TRUE(journal.empty()) << journal.front();

    world.SetTimeScale(1.0f);
    // The speeds were kept through the pause, so the first of these steps carries the unit into
    // the zone.
    Step(2);
    EXPECT_LT(ball.transform().Position().y, ballAt.y);
    EXPECT_FALSE(journal.empty()) << "play goes on where it stopped";
}

// One ray from the origin and what it must report. For a miss, distance and normal are not looked
// at.
struct RayCase {
    const char* name;
    glm::vec3 direction;
    float length;
    LayerMask mask;
    bool hitTriggers;
    const char* expected; // object hit, or nullptr for a miss
    float distance;
    glm::vec3 normal;
};

TEST_F(PhysicsTest, RayCastsFindTheNearestColliderOnTheMasksLayersWithinTheirLength)
{
    // Each object has a layer to itself, so a mask can pick out or leave out exactly one of them.
    constexpr int kGround = 8;
    constexpr int kWall = 9;
    constexpr int kVolume = 10;
    constexpr int kStairs = 12;
    constexpr int kHull = 13;
    // Places a box relative to its parent, or in the world when it has none. The stairs at -2
    // below a helicopter at 10 are so at x = 8, with their near face half a unit closer.
    auto box = [this](const char* name, glm::vec3 at, glm::vec3 size, int layer, GameObject* parent = nullptr) {
        GameObject& o = world.CreateGameObject(name, parent);
        o.transform().SetLocalPosition(at);
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>().size = size;
        return &o;
    };
    box("Ground", {0, -5.5f, 0}, {20, 1, 20}, kGround); // top face 5 below the origin
    box("Wall", {0, 0, 1.4f}, {4, 4, 1}, kWall);        // near face 0.9 ahead
    GameObject& volume = world.CreateGameObject("Volume");
    // The sphere's near side is at z = -2, which gives the distance of 2 when triggers are asked
    // for.
    volume.transform().SetPosition({0, 0, -3});
    volume.SetLayer(kVolume);
    auto& sphere = volume.AddComponent<SphereCollider>();
    sphere.radius = 1.0f;
    sphere.isTrigger = true;
    // The ray starts inside the diver's own capsule, which it never hits.
    GameObject& diver = world.CreateGameObject("Diver");
    // Without gravity the capsule stays round the origin during the step below, so the rays do
    // start inside it.
    diver.AddComponent<Rigidbody>().useGravity = false;
    diver.AddComponent<CapsuleCollider>().radius = 0.3f;
    // A kinematic helicopter whose stairs, a child object, are part of its body.
    GameObject& heli = world.CreateGameObject("Heli");
    heli.transform().SetPosition({10, 0, 0});
    heli.AddComponent<Rigidbody>().isKinematic = true;
    heli.SetLayer(kHull);
    heli.AddComponent<BoxCollider>().size = {2, 2, 2};    // near face at x = 9
    box("Stairs", {-2, 0, 0}, {1, 1, 1}, kStairs, &heli); // near face at x = 7.5
    Step();

    const glm::vec3 down{0, -1, 0};
    const glm::vec3 ahead{0, 0, 1};
    const glm::vec3 back{0, 0, -1};
    const glm::vec3 right{1, 0, 0};
    // Distances are in world units whatever the length of the direction: (0, -3, 0) still gives 5
    // and not 5 / 3. The hull case shows that the mask is applied to each collider and not to the
    // whole body: the nearer stairs are passed over and the ray goes on to 9.
    const RayCase cases[] = {
        {"ground 5 below, short ray", down, 0.2f, LayerMask::Of(kGround), false, nullptr, 0, {}},
        {"ground 5 below, long ray", down, 8.0f, LayerMask::Of(kGround), false, "Ground", 5.0f, {0, 1, 0}},
        {"ground just out of reach", down, 4.99f, LayerMask::Of(kGround), false, nullptr, 0, {}},
        {"direction need not be unit", {0, -3, 0}, 8.0f, LayerMask::Of(kGround), false, "Ground", 5.0f, {0, 1, 0}},
        {"own capsule ignored", down, 8.0f, LayerMask::Everything(), false, "Ground", 5.0f, {0, 1, 0}},
        {"wall ahead", ahead, 1.0f, LayerMask::Of(kWall), false, "Wall", 0.9f, {0, 0, -1}},
        {"wall beyond the ray", ahead, 0.8f, LayerMask::Of(kWall), false, nullptr, 0, {}},
        {"mask without the wall's layer", ahead, 1.0f, LayerMask::Everything().Without(kWall), false, nullptr, 0, {}},
        {"triggers ignored by default", back, 10.0f, LayerMask::Everything(), false, nullptr, 0, {}},
        {"triggers when asked", back, 10.0f, LayerMask::Everything(), true, "Volume", 2.0f, {0, 0, 1}},
        {"trigger off the mask", back, 10.0f, LayerMask::Everything().Without(kVolume), true, nullptr, 0, {}},
        {"child collider of a body", right, 20.0f, LayerMask::Of(kStairs), false, "Stairs", 7.5f, {-1, 0, 0}},
        {"body's own collider past a child off the mask",
         right,
         20.0f,
         LayerMask::Of(kHull),
         false,
         "Heli",
         9.0f,
         {-1, 0, 0}},
        {"nothing on the mask", right, 20.0f, LayerMask::Nothing(), false, nullptr, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = Physics::Of(world).Raycast({0, 0, 0}, c.direction, c.length, c.mask, hit, c.hitTriggers);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) {
            // A miss leaves no collider in the result, and there is nothing more to compare.
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.gameObject()->Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The ray starts at the origin, so the point hit is the unit direction times the distance.
        EXPECT_NEAR(glm::length(hit.point - glm::normalize(c.direction) * c.distance), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
    }

    RaycastHit stairs;
    ASSERT_TRUE(Physics::Of(world).Raycast({0, 0, 0}, right, 20.0f, LayerMask::Everything(), stairs));
    // The hit names the body that carries the collider, which is on the parent, while its
    // transform is that of the child actually hit.
    EXPECT_EQ(stairs.rigidbody(), heli.GetComponent<Rigidbody>());
    EXPECT_EQ(stairs.transform(), &heli.FindChild("Stairs")->transform());
    (void)diver;
}

TEST_F(PhysicsTest, ShortRaysFromJustAboveALargeGroundHitItEverywhere)
{
    // A skydiver's touch-down ray is 0.2 long and starts a few centimetres above a 400 m level.
    GameObject& ground = world.CreateGameObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {400, 1, 400};
    Step();
    Physics& physics = Physics::Of(world);
    // A grid of 21 by 17 rays over nearly the whole ground. A box this wide leaves little room for
    // rounding when a ray is this short, so points far from the centre are tried as well.
    for (float x = -190.0f; x <= 190.0f; x += 19.0f) {
        for (float z = -190.0f; z <= 190.0f; z += 23.0f) {
            RaycastHit hit;
            ASSERT_TRUE(physics.Raycast({x, 0.05f, z}, {0, -1, 0}, 0.2f, LayerMask::Everything(), hit))
                << x << "," << z;
            EXPECT_NEAR(hit.distance, 0.05f, 1e-3f);
        }
    }
}

TEST_F(PhysicsTest, RayCastsSeeMovesAsOfTheLastStepAndNewOrDepartedCollidersAtOnce)
{
    GameObject& wall = world.CreateGameObject("Wall");
    wall.AddComponent<BoxCollider>();
    GameObject& door = world.CreateGameObject("Door");
    door.AddComponent<Rigidbody>().isKinematic = true;
    door.AddComponent<BoxCollider>();
    door.transform().SetPosition({0, 0, 50});
    Physics& physics = Physics::Of(world);
    RaycastHit hit;
    const glm::vec3 from{0, 0, -10};
    // Gives the distance of the nearest hit, or -1 for a miss, which no real hit can have.
    auto cast = [&](LayerMask mask = LayerMask::Everything()) {
        return physics.Raycast(from, {0, 0, 1}, 100.0f, mask, hit) ? hit.distance : -1.0f;
    };
    Step();
    // The wall's near face is at z = -0.5, 9.5 from the start. The door, at 50, is behind it.
    EXPECT_NEAR(cast(), 9.5f, 1e-4f);

    // Moved, grown and put on another layer: the ray sees it after the next step, or after a sync.
    wall.transform().SetPosition({0, 0, 20});
    wall.transform().SetLocalScale({1, 1, 4});
    // The wall has moved, but no step has run since, so the ray still meets it at its old place.
    EXPECT_NEAR(cast(), 9.5f, 1e-4f);
    Step();
    // Stretched to a depth of 4 around z = 20, the wall begins at 18, which is 28 from the start.
    EXPECT_NEAR(cast(), 28.0f, 1e-4f);
    wall.SetLayer(3);
    door.transform().SetPosition({0, 0, 5});
    // Brings moves and layers into physics without running a step. The door's near face is then at
    // 4.5, or 14.5 from the start.
    physics.SyncTransforms();
    EXPECT_NEAR(cast(LayerMask::Everything().Without(3)), 14.5f, 1e-4f);

    // Gone at once: destroyed (in memory until the frame ends) or switched off; and back at once.
    world.Destroy(door);
    // No step has run and no sync was called since the door was destroyed, yet the ray already
    // passes through to the wall.
    EXPECT_NEAR(cast(), 28.0f, 1e-4f);
    auto& collider = *wall.GetComponent<BoxCollider>();
    collider.SetEnabled(false);
    EXPECT_EQ(cast(), -1.0f);
    collider.SetEnabled(true);
    // Switched on again, the collider is found where it was, also without a step.
    EXPECT_NEAR(cast(), 28.0f, 1e-4f);
}

TEST_F(PhysicsTest, ABadRayIsRefusedWithALogLine)
{
    RaycastHit hit;
    // A leftover from an earlier cast, to show that a refused ray does not leave old numbers in
    // the result.
    hit.distance = 3.0f;
    Physics& physics = Physics::Of(world);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 10.0f, LayerMask::Everything(), hit));
    EXPECT_FALSE(physics.Raycast({0, std::nanf(""), 0}, {0, 1, 0}, 10.0f, LayerMask::Everything(), hit));
    // Counted before the next call, so these two lines come from the zero direction and from the
    // origin that is not a number.
    EXPECT_EQ(GetLog().Count("Physics.Raycast needs a finite origin, a non-zero finite direction and a distance; "
                             "nothing cast"),
              2u);
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 1, 0}, -1.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.distance, 0.0f) << "a miss leaves an empty hit";
}

} // namespace
} // namespace dz
