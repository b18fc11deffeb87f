/*
 * Builds the objects of a fight in the test world: trigger boxes, solid units, a player and
 * enemies. PlayerUnit adds its component to a Unit, while EnemyUnit starts from the walker of the
 * navigation fixture and adds the rest. Units and enemies share MakeKinematic, so their bodies are
 * moved by code and not by forces.
 */
#include "support/ArenaFixture.hpp"

#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/HitLocationDamage.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace dz::test {

namespace {
// Adds a second Rigidbody if the object has one already, so call it once for each object.
void MakeKinematic(GameObject& object)
{
    auto& body = object.AddComponent<Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
}
} // namespace

// The box gets no Rigidbody, so what enters it must bring one.
GameObject& ArenaFixture::Volume(const std::string& name, const std::string& tag, const glm::vec3& position,
                                 const glm::vec3& size)
{
    GameObject& o = world.CreateGameObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return o;
}

GameObject& ArenaFixture::Unit(const std::string& name, const std::string& tag, const glm::vec3& at)
{
    GameObject& o = world.CreateGameObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(at);
    MakeKinematic(o);
    o.AddComponent<BoxCollider>().size = glm::vec3(kUnitSize);
    return o;
}

FirstPersonPlayer& ArenaFixture::PlayerUnit(const glm::vec3& at)
{
    return Unit("Player", "Player", at).AddComponent<FirstPersonPlayer>();
}

ArenaFixture::EnemyRig ArenaFixture::EnemyUnit(const glm::vec3& at, const std::string& name)
{
    EnemyRig rig;
    rig.nav = &Walker(at, name);
    // Walker makes the object, and the rig takes its root from the navigation agent.
    rig.root = &rig.nav->gameObject();
    rig.root->SetTag("Enemy");
    MakeKinematic(*rig.root);
    rig.agent = &rig.root->AddComponent<EnemyAgent>();
    rig.damage = &rig.root->AddComponent<EnemyDamage>();
    GameObject& body = world.CreateGameObject("Body", rig.root);
    rig.part = &world.CreateGameObject("Chest", &body);
    rig.part->SetTag("Enemy");
    // Body keeps its default place, so the chest sits 1.2 above the root.
    rig.part->transform().SetLocalPosition({0.0f, kChestHeight, 0.0f});
    rig.part->AddComponent<BoxCollider>().size = glm::vec3(kUnitSize);
    rig.part->AddComponent<HitLocationDamage>();
    return rig;
}

} // namespace dz::test
