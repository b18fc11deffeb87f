#pragma once

namespace dz {

// The kind of enemy an agent, damage and attack component belong to.
enum class EnemyType { Soldier = 0, Dog = 1 };

} // namespace dz
