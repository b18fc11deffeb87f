/*
 * Checks how Rigidbody components move in a small simulated world: integration of forces, drag and
 * gravity, contacts, kinematic motion, teleports, sleeping and the handling of bad settings. The
 * tests build bodies through the fixture's helpers, run frames with Step or Advance, then compare
 * position and velocity with hand-derived values. A frame runs its fixed step before Update, so a
 * force added in Update moves the body one step later. Several expected values depend on that
 * order and on the fixed step being 0.02 s.
 */
#include "platform/physics/Rigidbody.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "support/WorldFixture.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace dz {
namespace {

// Adds the same force every frame, from Update, as game code does.
class Pusher : public Component {
  public:
    glm::vec3 force{0.0f};
    ForceMode mode = ForceMode::Force;

  protected:
    // Queues one force per frame, not per fixed step, so the amount waiting depends on the frame
    // length. The object must carry a Rigidbody as well.
    void Update() override { GetComponent<Rigidbody>()->AddForce(force, mode); }
};

class RigidbodyTest : public test::WorldFixture {
  protected:
    // The expected values are worked out from this, so it has to equal the world's fixed step in
    // seconds.
    static constexpr float kStep = 0.02f;

    // One frame lasts exactly one fixed step, so Step(n) runs n steps unless a test changes
    // frameSeconds.
    RigidbodyTest() { frameSeconds = kStep; }

    // Gravity is off unless asked for, so that only the pushes under test change the velocity. The
    // radius of 0.5 puts the centre of a resting ball 0.5 above the surface.
    Rigidbody& Ball(const glm::vec3& at = {0, 0, 0}, bool gravity = false)
    {
        GameObject& ball = world.CreateGameObject("Ball");
        ball.transform().SetPosition(at);
        auto& body = ball.AddComponent<Rigidbody>();
        body.useGravity = gravity;
        ball.AddComponent<SphereCollider>().radius = 0.5f;
        return body;
    }

    GameObject& Ground(float top = 0.0f)
    {
        // The box is 1 high and centred half a unit below top, so its upper face lies exactly at
        // top. It has no Rigidbody and therefore stays static.
        GameObject& ground = world.CreateGameObject("Ground");
        ground.transform().SetPosition({0, top - 0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {40, 1, 40};
        return ground;
    }
};

TEST_F(RigidbodyTest, AContinuousForceIntegratesStepByStepAndStopsWhenTheBodyTurnsKinematic)
{
    Rigidbody& body = Ball();
    body.mass = 4.0f;
    auto& pusher = body.gameObject().AddComponent<Pusher>();
    pusher.force = {2, 0, 0}; // a = 0.5 m/s²
    Step();                   // the first frame's Update adds the first force; no step has used it yet
    EXPECT_EQ(body.transform().Position(), glm::vec3(0.0f));

    // Semi-implicit Euler, one step per frame: after n steps v = n a dt and x = a dt² n (n + 1) / 2.
    constexpr int kSteps = 50;
    // Each of these 50 steps uses the force queued by the frame before: v = 50 * 0.5 * 0.02 = 0.5
    // and x = 0.5 * 0.0004 * 1275 = 0.255.
    Step(kSteps);
    const float a = 0.5f;
    EXPECT_NEAR(body.Velocity().x, kSteps * a * kStep, 1e-5f);
    EXPECT_NEAR(body.transform().Position().x, a * kStep * kStep * kSteps * (kSteps + 1) / 2.0f, 1e-5f);
    EXPECT_EQ(body.transform().Position().y, 0.0f);

    body.isKinematic = true;
    glm::vec3 stopped = body.transform().Position();
    // Pusher keeps calling AddForce during these frames. Nothing may pile up, or the velocity
    // check after the return to dynamic would see up to 20 extra pushes.
    Step(20);
    EXPECT_EQ(body.transform().Position(), stopped) << "forces are ignored while kinematic";
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));

    // Back to dynamic it starts at rest; the force added in that frame acts at the step after.
    body.isKinematic = false;
    // The first of these frames steps without a force and then queues one; the second uses it,
    // giving 0.5 * 0.02 = 0.01.
    Step(2);
    EXPECT_NEAR(body.Velocity().x, a * kStep, 1e-6f);
}

TEST_F(RigidbodyTest, ForcesAddedInFramesWithoutAFixedStepCarryToTheNextStep)
{
    frameSeconds = kStep / 2; // every second frame runs a step, before that frame's Update
    Rigidbody& body = Ball();
    auto& pusher = body.gameObject().AddComponent<Pusher>();
    pusher.force = {1, 0, 0};
    Step(2); // frame 1 adds a force, frame 2 steps with it and adds another
    EXPECT_NEAR(body.Velocity().x, 1.0f * kStep, 1e-6f);
    Step(2); // frame 3 adds one more, frame 4 steps with two
    // The step in frame 2 used one force and the step in frame 4 used two, so the sum is 3 * 0.02
    // = 0.06. Were forces cleared per frame instead of per step, it would be less.
    EXPECT_NEAR(body.Velocity().x, 3.0f * kStep, 1e-6f);
}

TEST_F(RigidbodyTest, ImpulsesAndVelocityChangesActAtOnceAccelerationsIgnoreMass)
{
    Rigidbody& body = Ball();
    body.mass = 2.0f;
    // An impulse is divided by the mass: 4 / 2 gives a velocity of 2 with no step in between.
    body.AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(body.Velocity(), glm::vec3(2, 0, 0)) << "before any step";
    body.AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Step();
    EXPECT_NEAR(body.transform().Position().x, 2.0f * kStep, 1e-6f);
    EXPECT_NEAR(body.transform().Position().z, 1.0f * kStep, 1e-6f);

    body.SetVelocity({0, 0, 0});
    // With a mass of 2, a plain force of 3 would give 0.03 after one step; as an acceleration it
    // gives 0.06.
    body.AddForce({0, 3, 0}, ForceMode::Acceleration);
    Step();
    EXPECT_NEAR(body.Velocity().y, 3.0f * kStep, 1e-6f);
    Step();
    EXPECT_NEAR(body.Velocity().y, 3.0f * kStep, 1e-6f) << "applied over one step, then cleared";

    // The whole vector is rejected, so the NaN never reaches the velocity and the y motion from
    // before carries on.
    body.AddForce({std::nanf(""), 0, 0});
    EXPECT_TRUE(GetLog().Contains("Rigidbody force is not a finite vector; ignored: Ball"));
    Step();
    EXPECT_NEAR(body.Velocity().y, 3.0f * kStep, 1e-6f);
}

TEST_F(RigidbodyTest, DragSlowsTheBodyByOneOverOnePlusDragTimesTheStep)
{
    Rigidbody& body = Ball();
    body.drag = 2.0f;
    body.SetVelocity({10, 0, 0});
    Step(25);
    // Each step divides the velocity by 1.04, so after 25 steps about 3.75 of the 10 is left.
    EXPECT_NEAR(body.Velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * kStep), 25.0f), 1e-4f);

    // With a force: the step's own push is added after the damping, v = v / (1 + drag dt) + a dt.
    Rigidbody& pushed = Ball({0, 10, 0});
    pushed.drag = 1.0f;
    auto& pusher = pushed.gameObject().AddComponent<Pusher>();
    pusher.force = {0, 0, 5};
    // This frame only queues the first push, so v starts at 0 and from here on matches the body
    // step for step.
    Step(1);
    float v = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Step();
        // The damping comes first, so a step's own push is undamped. Adding the push before
        // dividing would give a slightly lower speed.
        v = v / (1.0f + 1.0f * kStep) + 5.0f * kStep;
    }
    EXPECT_NEAR(pushed.Velocity().z, v, 1e-4f);
}

TEST_F(RigidbodyTest, ADynamicBodyFallsUnderGravityAndComesToRestOnStaticGround)
{
    Ground(0.0f);
    Rigidbody& ball = Ball({0, 5, 0}, true);
    // Gravity needs no Update to queue it, so it already acts in the first step: v = -0.1962 and y
    // = 5 - 0.0039.
    Step();
    EXPECT_NEAR(ball.Velocity().y, -9.81f * kStep, 1e-5f);
    EXPECT_NEAR(ball.transform().Position().y, 5.0f - 9.81f * kStep * kStep, 1e-5f);

    // The fall of 4.5 units takes just under a second; the rest of the time lets the ball settle.
    Advance(3.0);
    EXPECT_NEAR(ball.transform().Position().y, 0.5f, 0.02f) << "resting on the ground's top face";
    EXPECT_NEAR(glm::length(ball.Velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(ball.transform().Position().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, FreezeRotationKeepsATiltedBoxFromTurningAsItLands)
{
    Ground(0.0f);
    auto drop = [this](bool freeze) {
        GameObject& box = world.CreateGameObject("Box");
        // The two boxes land 10 apart, so neither can disturb the other.
        box.transform().SetPosition({freeze ? 5.0f : -5.0f, 2, 0});
        box.transform().SetEulerAngles({0, 0, 30});
        auto& body = box.AddComponent<Rigidbody>();
        body.freezeRotation = freeze;
        box.AddComponent<BoxCollider>();
        return &box;
    };
    GameObject* free = drop(false);
    GameObject* frozen = drop(true);
    // Both boxes start with this same tilt, so it serves as the reference for the free one too.
    glm::quat tilted = frozen->transform().Rotation();
    Advance(2.0);
    // The absolute dot product of two unit quaternions is the cosine of half the angle between
    // them; fabs is needed because q and -q are the same rotation. A result of 1 means no turn at
    // all.
    EXPECT_NEAR(std::fabs(glm::dot(frozen->transform().Rotation(), tilted)), 1.0f, 1e-6f);
    EXPECT_GT(std::fabs(glm::dot(free->transform().Rotation(), tilted)), 0.0f);
    // 0.999 corresponds to a turn of about 5 degrees. Tipping from 30 degrees onto the nearest
    // face gives about 0.966.
    EXPECT_LT(std::fabs(glm::dot(free->transform().Rotation(), tilted)), 0.999f) << "the free box tips over";
    EXPECT_NEAR(free->transform().Position().y, 0.5f, 0.05f) << "and lies flat on a face";
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsADynamicBodyAndKeepsItsVelocity)
{
    Rigidbody& body = Ball();
    body.SetVelocity({1, 0, 0});
    Step(10);
    body.transform().SetPosition({100, 0, 0});
    Step();
    // The step starts from the new position and adds one step of motion, 1 * 0.02. The jump itself
    // must not show up as velocity.
    EXPECT_NEAR(body.transform().Position().x, 100.0f + kStep, 1e-4f);
    EXPECT_EQ(body.Velocity(), glm::vec3(1, 0, 0));

    // A child body follows its parent's moves the same way.
    GameObject& carrier = world.CreateGameObject("Carrier");
    body.gameObject().SetParent(&carrier);
    carrier.transform().SetPosition({0, 50, 0});
    Step();
    EXPECT_NEAR(body.transform().Position().y, 50.0f, 1e-4f);
    EXPECT_NEAR(body.transform().Position().x, 100.0f + 2 * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes)
{
    GameObject& pusherObject = world.CreateGameObject("Paddle");
    auto& paddle = pusherObject.AddComponent<Rigidbody>();
    paddle.isKinematic = true;
    pusherObject.AddComponent<BoxCollider>().size = {1, 2, 2};
    // The ball's near side is at 0.7 and the paddle's face at 0.5, so the paddle travels 0.2,
    // about four moves, before it touches.
    Rigidbody& ball = Ball({1.2f, 0, 0});
    Step();
    for (int i = 0; i < 30; ++i) {
        paddle.MovePosition({0.05f * static_cast<float>(i + 1), 0, 0});
        Step();
    }
    EXPECT_NEAR(pusherObject.transform().Position().x, 1.5f, 1e-5f);
    // With the face at 2 and a radius of 0.5 the centre should be at 2.5 or beyond; 2.4 leaves
    // room for slight overlap in the contact.
    EXPECT_GT(ball.transform().Position().x, 2.4f) << "pushed ahead of the paddle's face, at 2";
    EXPECT_GT(ball.Velocity().x, 0.0f);
    // Velocity reads zero for a kinematic body even though MovePosition has just carried it along.
    EXPECT_EQ(paddle.Velocity(), glm::vec3(0.0f));
}

// A dynamic body at rest sleeps and costs the step nothing; everything that could set it moving wakes it. Each
// case has a ball asleep on a pad of its own, far from the others; asleep, it would not move at all.
TEST_F(RigidbodyTest, ARestingBodySleepsAndAnythingThatCouldMoveItWakesIt)
{
    struct Case {
        const char* what;
        std::function<void(Rigidbody& ball, GameObject& pad)> wake;
    };
    // Set by the last case when its wake runs, through a capture by reference, and then driven by
    // the frame loop. It must be declared before the cases.
    GameObject* paddle = nullptr;
    const std::vector<Case> cases = {
        {"an impulse",
         [](Rigidbody& ball, GameObject&) {
             ball.AddForce({2, 0, 0}, ForceMode::Impulse);
         }},
        {"a force",
         [](Rigidbody& ball, GameObject&) {
             // A force lasts a single step, so it has to be large: 300 * 0.02 gives a speed of 6.
             ball.AddForce({300, 0, 0});
         }},
        {"a velocity",
         [](Rigidbody& ball, GameObject&) {
             ball.SetVelocity({0, 3, 0});
         }},
        {"a move",
         [](Rigidbody& ball, GameObject&) { ball.MovePosition(ball.transform().Position() + glm::vec3(0, 2, 0)); }},
        {"a teleport",
         [](Rigidbody& ball, GameObject&) {
             ball.transform().Translate({0, 2, 0});
         }},
        {"its pad moved away",
         [](Rigidbody&, GameObject& pad) {
             // The pad is 4 deep, so after the move it spans z from 4 to 8 and no longer supports
             // the ball at z 0.
             pad.transform().Translate({0, 0, 6});
         }},
        {"its pad switched off", [](Rigidbody&, GameObject& pad) { pad.SetActive(false); }},
        {"its pad destroyed", [](Rigidbody&, GameObject& pad) { pad.GetWorld().Destroy(pad); }},
        {"its pad turned into a trigger",
         [](Rigidbody&, GameObject& pad) { pad.GetComponent<BoxCollider>()->isTrigger = true; }},
        {"a ball dropped on it",
         [this](Rigidbody& ball, GameObject&) { Ball(ball.transform().Position() + glm::vec3(0.2f, 3, 0), true); }},
        {"a kinematic paddle",
         [&](Rigidbody& ball, GameObject&) {
             paddle = &world.CreateGameObject("Paddle");
             // The paddle's face starts 0.5 short of the ball, which it reaches after about 10
             // frames at 0.05 a frame.
             paddle->transform().SetPosition(ball.transform().Position() - glm::vec3(1.5f, 0, 0));
             paddle->AddComponent<Rigidbody>().isKinematic = true;
             paddle->AddComponent<BoxCollider>().size = {1, 1, 1};
         }},
    };
    // These pointers are used while more objects are being created, so the world must keep the
    // addresses of its objects and components stable.
    std::vector<Rigidbody*> balls;
    std::vector<GameObject*> pads;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        float x = 10.0f * static_cast<float>(i);
        GameObject& pad = world.CreateGameObject("Pad");
        pad.transform().SetPosition({x, -0.5f, 0});
        pad.AddComponent<BoxCollider>().size = {4, 1, 4};
        pads.push_back(&pad);
        // Starts 0.1 above its resting height and drops onto the pad, so it has to come to rest
        // before it can sleep.
        balls.push_back(&Ball({x, 0.6f, 0}, true));
    }
    GameObject& kinematic = world.CreateGameObject("Kinematic");
    kinematic.transform().SetPosition({-20, 5, 0});
    kinematic.AddComponent<Rigidbody>().isKinematic = true;
    kinematic.AddComponent<BoxCollider>();
    Advance(4.0);
    std::vector<glm::vec3> rest;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(balls[i]->IsSleeping()) << cases[i].what;
        rest.push_back(balls[i]->transform().Position());
    }
    // A kinematic body never counts as sleeping, even when nothing has moved it.
    EXPECT_FALSE(kinematic.GetComponent<Rigidbody>()->IsSleeping());

    for (std::size_t i = 0; i < cases.size(); ++i) {
        // After this loop a pad may be gone, as one case destroys it, so only the balls are looked
        // at from here on.
        cases[i].wake(*balls[i], *pads[i]);
    }
    // Measured from where the first step after the wake left it: a move or a teleport carries even a sleeping
    // body away, but only an awake one falls back.
    std::vector<float> farthest(cases.size(), 0.0f);
    for (int frame = 0; frame < 60; ++frame) {
        if (paddle != nullptr) {
            paddle->GetComponent<Rigidbody>()->MovePosition(paddle->transform().Position() + glm::vec3(0.05f, 0, 0));
        }
        Step();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if (frame == 0) {
                rest[i] = balls[i]->transform().Position();
            }
            // Keeps the largest distance seen, not the last, so a ball that moves and then comes
            // back to rest still counts as woken.
            farthest[i] = std::max(farthest[i], glm::distance(balls[i]->transform().Position(), rest[i]));
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_GT(farthest[i], 0.02f) << "woken by " << cases[i].what;
    }
}

// A change of a sleeping body's settings wakes it, as it may change how it moves.
TEST_F(RigidbodyTest, ChangedSettingsWakeASleepingBody)
{
    Ground();
    Rigidbody& ball = Ball({0, 0.5f, 0}, true);
    Advance(4.0);
    ASSERT_TRUE(ball.IsSleeping());
    ball.drag = 2.0f;
    Step();
    EXPECT_FALSE(ball.IsSleeping());
    Advance(4.0);
    EXPECT_TRUE(ball.IsSleeping()) << "and it sleeps again once at rest";
}

TEST_F(RigidbodyTest, ABodyCarryingOnlyTriggersStillFalls)
{
    GameObject& drop = world.CreateGameObject("Drop");
    drop.AddComponent<Rigidbody>();
    drop.AddComponent<SphereCollider>().isTrigger = true;
    Step(10);
    // The sum 1 + 2 + ... + 10 is 55, so the fall is 9.81 * 0.0004 * 55, about 0.216. Having no
    // solid shape doesn't stop gravity.
    EXPECT_NEAR(drop.transform().Position().y, -9.81f * kStep * kStep * 55.0f, 1e-3f);
    RaycastHit hit;
    // The ray runs straight down through the falling sphere, yet reports no hit because the
    // collider is a trigger.
    EXPECT_FALSE(Physics::Of(world).Raycast({0, 100, 0}, {0, -1, 0}, 200.0f, LayerMask::Everything(), hit));
}

TEST_F(RigidbodyTest, BadSettingsAreReplacedAndReportedOnce)
{
    Rigidbody& body = Ball();
    body.mass = -3.0f;
    body.drag = std::nanf("");
    body.AddForce({2, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(body.Velocity().x, 2.0f) << "a mass of 1 is used";
    Step(5);
    // The mass is needed by AddForce and again while stepping, but the warning must appear once,
    // not once per use.
    EXPECT_EQ(GetLog().Count("Rigidbody mass must be a positive number; using 1: Ball"), 1u);
    EXPECT_EQ(GetLog().Count("Rigidbody drag must be zero or more; using 0: Ball"), 1u);
    // With the drag replaced by 0 the impulse's speed is kept through all five steps; a NaN drag
    // would have spoiled it.
    EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-6f);
}

TEST_F(RigidbodyTest, DeactivatingABodyForgetsItsMotion)
{
    Rigidbody& body = Ball();
    body.SetVelocity({3, 0, 0});
    Step(5);
    body.gameObject().SetActive(false);
    body.gameObject().SetActive(true);
    // Read after the object is active again: the position survives the switch, while the speed of
    // 3 is dropped and no gravity acts to restart the ball.
    glm::vec3 at = body.transform().Position();
    Step(5);
    EXPECT_EQ(body.transform().Position(), at);
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
}

} // namespace
} // namespace dz
