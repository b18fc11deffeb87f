#include "platform/physics/Collider.hpp"

#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "support/WorldFixture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

// Remembers the fixed step of each trigger callback on its object.
class StepLog : public Component {
  public:
    void OnTriggerEnter(Collider& other) override { Note("enter " + other.gameObject().Name()); }
    void OnTriggerExit(Collider& other) override { Note("exit " + other.gameObject().Name()); }
    std::vector<std::string> lines;

  private:
    void Note(const std::string& what)
    {
        lines.push_back(what + " @" + std::to_string(Physics::Of(GetWorld()).StepCount()));
    }
};

// Shrinks its object's horizontal scale every frame, as the match manager shrinks the zone.
class Shrinker : public Component {
  public:
    float speed = 2.0f;

  protected:
    void Update() override
    {
        glm::vec3 s = transform().LocalScale();
        float d = Time().DeltaTime() * speed;
        transform().SetLocalScale({s.x - d, s.y, s.z - d});
    }
};

class ColliderTest : public test::WorldFixture {
  protected:
    ColliderTest() { frameSeconds = world.Clock().FixedDeltaTime(); }

    SphereCollider& Zone(float scale)
    {
        GameObject& zone = world.CreateGameObject("Zone");
        zone.SetTag("DangerZone");
        zone.transform().SetLocalScale({scale, 1, scale});
        auto& sphere = zone.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        return sphere;
    }

    // An enemy as the combat kit builds one: the trigger is on a body part two levels below the object that
    // navigation moves, with no Rigidbody anywhere.
    GameObject& Enemy(const glm::vec3& at)
    {
        GameObject& enemy = world.CreateGameObject("Enemy");
        enemy.transform().SetPosition(at);
        GameObject& spine = world.CreateGameObject("Spine", &enemy);
        spine.transform().SetLocalPosition({0, 1, 0});
        GameObject& hips = world.CreateGameObject("Hips", &spine);
        auto& capsule = hips.AddComponent<CapsuleCollider>();
        capsule.isTrigger = true;
        capsule.radius = 0.3f;
        capsule.height = 1.0f;
        hips.AddComponent<StepLog>();
        return enemy;
    }
};

TEST_F(ColliderTest, AZoneShrunkByItsScaleLetsGoOfAUnitAtTheStepItsEdgePassesIt)
{
    // Scale 100 -> 60 over 20 s; a sphere of radius 0.5 takes the largest scale, so its radius is 50 -> 30.
    SphereCollider& zone = Zone(100.0f);
    zone.gameObject().AddComponent<Shrinker>();
    GameObject& enemy = Enemy({40.01f, -1, 0});
    StepLog& hips = *enemy.FindChild("Spine/Hips")->GetComponent<StepLog>();
    Advance(20.0);
    EXPECT_NEAR(zone.transform().LocalScale().x, 60.0f, 1e-2f);

    // Frame k's Update leaves the scale at 100 - 0.04 k; the capsule's near side is 39.71 out, so the zone
    // lets go once 50 - 0.02 k < 39.71, after frame 515, at the step of frame 516.
    ASSERT_EQ(hips.lines.size(), 2u);
    EXPECT_EQ(hips.lines[0], "enter Zone @1");
    EXPECT_EQ(hips.lines[1], "exit Zone @516");
}

TEST_F(ColliderTest, ATriggerFollowsTheObjectsThatMoveItsParents)
{
    Zone(10.0f); // radius 5
    GameObject& enemy = Enemy({-10, -1, 0});
    StepLog& hips = *enemy.FindChild("Spine/Hips")->GetComponent<StepLog>();
    for (int step = 1; step <= 20; ++step) {
        enemy.transform().SetPosition({-10.0f + 0.5f * static_cast<float>(step), -1, 0});
        Step();
    }
    // The capsule reaches 5 once its centre is 5.3 out: at x = -5 after step 10.
    EXPECT_EQ(hips.lines, (std::vector<std::string>{"enter Zone @10"}));

    // A body part turned on its parent moves its capsule: turned flat along x it reaches 0.2 further.
    GameObject& far = world.CreateGameObject("Far");
    far.transform().SetPosition({30, 0, 0});
    auto& farSphere = far.AddComponent<SphereCollider>();
    farSphere.isTrigger = true;
    farSphere.radius = 1.0f;
    enemy.transform().SetPosition({28.6f, -1, 0});
    Step();
    EXPECT_EQ(hips.lines.back(), "exit Zone @21");
    enemy.FindChild("Spine")->transform().SetLocalEulerAngles({0, 0, 90});
    Step();
    EXPECT_EQ(hips.lines.back(), "enter Far @22");
}

TEST_F(ColliderTest, SizeCentreAndTriggerFlagChangesTakeEffectAtTheNextStep)
{
    SphereCollider& zone = Zone(1.0f);
    auto& log = zone.gameObject().AddComponent<StepLog>();
    GameObject& box = world.CreateGameObject("Box");
    box.transform().SetPosition({3, 0, 0});
    box.AddComponent<Rigidbody>().isKinematic = true;
    auto& collider = box.AddComponent<BoxCollider>();
    Step();
    EXPECT_TRUE(log.lines.empty());

    collider.size = {5.2f, 1, 1}; // now reaches x = 0.4
    Step();
    zone.center = {-1, 0, 0}; // the zone now ends at x = -0.5
    Step();
    zone.center = {0, 0, 0};
    Step();
    collider.isTrigger = true; // two triggers: still a pair
    Step();
    box.GetComponent<Rigidbody>()->SetEnabled(false); // two static triggers: still a pair
    Step();
    zone.isTrigger = false; // level geometry against a static trigger: no pair
    Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter Box @2", "exit Box @3", "enter Box @4", "exit Box @7"}));
}

TEST_F(ColliderTest, ACollidersBodyIsTheNearestEnabledRigidbodyUpItsParents)
{
    GameObject& crate = world.CreateGameObject("Crate");
    auto& body = crate.AddComponent<Rigidbody>();
    body.isKinematic = true;
    GameObject& lid = world.CreateGameObject("Lid", &crate);
    auto& lidBox = lid.AddComponent<BoxCollider>();
    EXPECT_EQ(lidBox.AttachedRigidbody(), &body);

    // Level geometry never trips a trigger; the lid does while the crate's body carries it.
    SphereCollider& zone = Zone(1.0f);
    auto& log = zone.gameObject().AddComponent<StepLog>();
    Step();
    body.SetEnabled(false);
    EXPECT_EQ(lidBox.AttachedRigidbody(), nullptr);
    Step();
    body.SetEnabled(true);
    Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter Lid @1", "exit Lid @2", "enter Lid @3"}));
}

TEST_F(ColliderTest, CollidersOnChildObjectsOfADynamicBodyMoveWithIt)
{
    GameObject& ground = world.CreateGameObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {20, 1, 20};
    GameObject& cart = world.CreateGameObject("Cart");
    cart.transform().SetPosition({0, 5, 0});
    cart.AddComponent<Rigidbody>().freezeRotation = true;
    GameObject& wheel = world.CreateGameObject("Wheel", &cart);
    wheel.transform().SetLocalPosition({0, -1, 0});
    wheel.AddComponent<SphereCollider>().radius = 0.5f;
    Advance(3.0);
    EXPECT_NEAR(cart.transform().Position().y, 1.5f, 0.02f) << "resting on its wheel";

    RaycastHit hit;
    ASSERT_TRUE(Physics::Of(world).Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.gameObject(), &wheel);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.02f);
}

TEST_F(ColliderTest, GroundMovedAwayByItsTransformLetsARestingBodyFall)
{
    GameObject& ledge = world.CreateGameObject("Ledge");
    ledge.transform().SetPosition({0, -0.5f, 0});
    ledge.AddComponent<BoxCollider>().size = {4, 1, 4};
    GameObject& ball = world.CreateGameObject("Ball");
    ball.transform().SetPosition({0, 0.5f, 0});
    auto& body = ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>();
    Advance(4.0);
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(body.IsSleeping());

    ledge.transform().SetPosition({50, -0.5f, 0});
    Advance(0.5);
    EXPECT_LT(ball.transform().Position().y, -0.5f) << "a sleeping body is woken when its ground goes";
    EXPECT_LT(body.Velocity().y, -3.0f);
}

TEST_F(ColliderTest, NumbersThatAreNotFiniteLeaveTheColliderOutUntilFixed)
{
    SphereCollider& zone = Zone(1.0f);
    auto& log = zone.gameObject().AddComponent<StepLog>();
    GameObject& unit = world.CreateGameObject("Unit");
    unit.AddComponent<Rigidbody>().isKinematic = true;
    auto& capsule = unit.AddComponent<CapsuleCollider>();
    capsule.radius = std::nanf("");
    capsule.direction = 5;
    Step(3);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(GetLog().Count("Collider size or centre is not a finite number; left out until fixed: Unit"), 1u);
    EXPECT_EQ(GetLog().Count("CapsuleCollider direction must be 0, 1 or 2; using 1: Unit"), 1u);
    capsule.radius = 0.5f;
    Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter Unit @4"}));
    RaycastHit hit;
    EXPECT_TRUE(Physics::Of(world).Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f) << "a capsule of height 2 along y";
}

// A unit that only walks has its shape moved rather than made again; a walk to a place that is not a number
// must still leave it out, once warned, and a walk back bring it in again.
TEST_F(ColliderTest, AUnitMovedToAPlaceThatIsNotANumberIsLeftOutUntilMovedBack)
{
    SphereCollider& zone = Zone(3.0f);
    auto& log = zone.gameObject().AddComponent<StepLog>();
    GameObject& unit = world.CreateGameObject("Unit");
    unit.transform().SetPosition({1, 0, 0});
    unit.AddComponent<Rigidbody>().isKinematic = true;
    unit.AddComponent<CapsuleCollider>();
    Step();
    unit.transform().SetPosition({1.5f, 0, 0});
    Step();
    ASSERT_EQ(log.lines, (std::vector<std::string>{"enter Unit @1"}));
    unit.transform().SetPosition({std::nanf(""), 0, 0});
    Step(3);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter Unit @1", "exit Unit @3"}));
    EXPECT_EQ(GetLog().Count("Collider placement is not a finite number; left out until fixed: Unit"), 1u);
    unit.transform().SetPosition({1, 0, 0});
    Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter Unit @1", "exit Unit @3", "enter Unit @6"}));
}

// The warnings of one step come in the order the step finds the faults: a collider's own numbers, then the
// bodies' settings, then where triggers were moved to, whichever walk does the work.
TEST_F(ColliderTest, WarningsOfOneStepKeepTheirOrder)
{
    GameObject& ball = world.CreateGameObject("Ball");
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    ball.AddComponent<SphereCollider>();
    GameObject& unit = world.CreateGameObject("Unit");
    unit.AddComponent<CapsuleCollider>().isTrigger = true;
    GameObject& box = world.CreateGameObject("Box");
    auto& boxCollider = box.AddComponent<BoxCollider>();
    boxCollider.isTrigger = true;
    Step();
    std::size_t before = GetLog().Lines().size();
    unit.transform().SetPosition({std::nanf(""), 0, 0});
    body.mass = -1.0f;
    boxCollider.size = {std::nanf(""), 1, 1};
    Step();
    std::vector<std::string> lines;
    for (std::size_t i = before; i < GetLog().Lines().size(); ++i) {
        lines.push_back(GetLog().Lines()[i].text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Collider size or centre is not a finite number; left out until fixed: Box",
                         "Rigidbody mass must be a positive number; using 1: Ball",
                         "Collider placement is not a finite number; left out until fixed: Unit",
                     }));
}

} // namespace
} // namespace dz
