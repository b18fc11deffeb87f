#pragma once

#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "support/NavFixture.hpp"

#include <glm/vec3.hpp>
#include <string>

namespace dz::test {

// A NavFixture with the trigger volumes and moving units of a fight. Volumes are trigger boxes; units carry a
// kinematic Rigidbody, so that they trip triggers wherever their transforms (or their walk) put them, as the
// engine's trigger rules ask of anything that moves.
class ArenaFixture : public NavFixture {
  protected:
    // An enemy as the levels make them: agent, navigation, damage and a kinematic body on the root; the hit
    // zone "Body/Chest" two levels below it, with its collider and HitLocationDamage.
    struct EnemyRig {
        GameObject* root = nullptr;
        GameObject* part = nullptr;
        EnemyAgent* agent = nullptr;
        NavMeshAgent* nav = nullptr;
        EnemyDamage* damage = nullptr;
    };

    static constexpr float kUnitSize = 0.5f;
    static constexpr float kChestHeight = 1.2f;

    // A trigger box tagged tag: size is its extent before its object's scale.
    GameObject& Volume(const std::string& name, const std::string& tag, const glm::vec3& position,
                       const glm::vec3& size);
    // A solid box of kUnitSize on a kinematic body, without gravity.
    GameObject& Unit(const std::string& name, const std::string& tag, const glm::vec3& at);
    // A unit tagged "Player" that carries the combat kit's first-person player.
    FirstPersonPlayer& PlayerUnit(const glm::vec3& at);
    // Root at at, tagged "Enemy" like its hit zone; it stands watch until something sends it.
    EnemyRig EnemyUnit(const glm::vec3& at, const std::string& name = "Enemy");
};

} // namespace dz::test
