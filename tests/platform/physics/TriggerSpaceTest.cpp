#include "platform/physics/TriggerSpace.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/WorldShape.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace dz {
namespace {

// The partners its object's colliders overlap right now, as told by the callbacks.
class Partners : public Component {
  public:
    void OnTriggerEnter(Collider& other) override { ++count[&other]; }
    void OnTriggerExit(Collider& other) override
    {
        if (--count[&other] == 0) {
            count.erase(&other);
        }
    }
    // A collider that goes away hears no leaves: it starts over when it comes back.
    void OnDisable() override { count.clear(); }
    std::map<Collider*, int> count;
};

// Many colliders of every kind moving, teleporting, resizing and switching on and off at random, under one
// huge shrinking zone, a quarter of them standing still for long stretches (long enough to count as at rest)
// between walks: after every step the pairs that the callbacks report as overlapping are exactly those
// that a check of every pair against the rule and the exact shapes finds.
class TriggerSpaceTest : public test::WorldFixture {
  protected:
    TriggerSpaceTest() { frameSeconds = world.Clock().FixedDeltaTime(); }

    struct Unit {
        GameObject* object;
        Collider* collider;
        glm::vec3 velocity;
    };

    // The rule: one is a trigger, neither is level geometry, not one object or one body.
    static bool Pairs(Collider& a, Collider& b)
    {
        bool geometryA = !a.isTrigger && a.AttachedRigidbody() == nullptr;
        bool geometryB = !b.isTrigger && b.AttachedRigidbody() == nullptr;
        if ((!a.isTrigger && !b.isTrigger) || geometryA || geometryB) {
            return false;
        }
        if (&a.gameObject() == &b.gameObject()) {
            return false;
        }
        return a.AttachedRigidbody() == nullptr || a.AttachedRigidbody() != b.AttachedRigidbody();
    }

    static WorldShape ShapeOf(const Collider& c)
    {
        return WorldShape::Make(WorldShape::Params::Of(c), WorldShape::Placement::Of(c.gameObject()));
    }
};

TEST_F(TriggerSpaceTest, ReportedOverlapsMatchABruteForceCheckAfterEveryStep)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto spread = [&](float size) { return (unit(rng) - 0.5f) * size; };

    GameObject& zoneObject = world.CreateGameObject("Zone");
    zoneObject.transform().SetLocalScale({60, 1, 60});
    auto& zone = zoneObject.AddComponent<SphereCollider>();
    zone.isTrigger = true;
    zoneObject.AddComponent<Partners>();

    std::vector<Unit> units;
    for (int i = 0; i < 90; ++i) {
        GameObject& o = world.CreateGameObject("Unit" + std::to_string(i));
        o.transform().SetPosition({spread(50), spread(2), spread(50)});
        int kind = i % 6;
        if (kind < 4) {
            auto& body = o.AddComponent<Rigidbody>();
            body.isKinematic = true;
        }
        Collider* c = nullptr;
        switch (i % 3) {
        case 0: c = &o.AddComponent<SphereCollider>(); break;
        case 1: c = &o.AddComponent<CapsuleCollider>(); break;
        default: c = &o.AddComponent<BoxCollider>(); break;
        }
        c->isTrigger = kind % 2 == 0 || kind == 5;
        o.AddComponent<Partners>();
        units.push_back(Unit{&o, c, {spread(20), 0, spread(20)}});
    }

    std::size_t seen = 0;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        bool standing = (step / 70) % 2 == 0;
        for (std::size_t i = 0; i < units.size(); ++i) {
            Unit& u = units[i];
            Transform& t = u.object->transform();
            float roll = unit(rng);
            if (standing && i % 4 == 3) {
                continue;
            }
            if (roll < 0.01f) {
                t.SetPosition({spread(50), spread(2), spread(50)}); // teleport
            } else if (roll < 0.015f) {
                u.object->SetActive(!u.object->ActiveSelf());
            } else if (roll < 0.02f) {
                t.SetLocalScale(glm::vec3(0.5f + 2.0f * unit(rng)));
            } else if (roll < 0.022f) {
                u.collider->isTrigger = !u.collider->isTrigger;
            } else {
                t.SetPosition(t.Position() + u.velocity * 0.02f);
                t.Rotate({0, 3, 1});
            }
        }
        // Still while huge, then shrinking past the size that moves it into the tree, then still again.
        if (step >= 100 && step < 300) {
            float s = 60.0f - 0.2f * static_cast<float>(step - 100);
            zoneObject.transform().SetLocalScale({s, 1, s});
        }
        Step();

        std::vector<Collider*> live{&zone};
        for (Unit& u : units) {
            if (u.object->ActiveInHierarchy()) {
                live.push_back(u.collider);
            }
        }
        std::set<std::pair<Collider*, Collider*>> expected;
        for (std::size_t i = 0; i < live.size(); ++i) {
            for (std::size_t j = i + 1; j < live.size(); ++j) {
                if (Pairs(*live[i], *live[j]) && ShapeOf(*live[i]).Overlaps(ShapeOf(*live[j]))) {
                    expected.insert({live[i], live[j]});
                    expected.insert({live[j], live[i]});
                }
            }
        }
        std::set<std::pair<Collider*, Collider*>> reported;
        for (Collider* c : live) {
            for (const auto& [other, count] : c->GetComponent<Partners>()->count) {
                EXPECT_EQ(count, 1) << "entered once";
                reported.insert({c, other});
            }
        }
        ASSERT_EQ(reported, expected);
        seen += expected.size() / 2;
        ASSERT_EQ(Physics::Of(world).OverlapCount(), expected.size() / 2);
    }
    EXPECT_GT(seen, 2000u) << "plenty of overlaps over the run";
}

} // namespace
} // namespace dz
