/*
 * Numbers the object layers and joins some into two masks: ground and targets to stand on, and the
 * same plus enemies to shoot at; player, stairs, zones and pickups are in neither.
 */
#pragma once

#include "platform/physics/LayerMask.hpp"

// The object layers of our levels.
namespace dz::content::layers {

inline constexpr int kDefault = 0;
inline constexpr int kGround = 8;
inline constexpr int kStairs = 9;
inline constexpr int kTarget = 10;
inline constexpr int kPlayer = 11;
inline constexpr int kEnemy = 12;
inline constexpr int kZone = 13;
inline constexpr int kPickup = 14;

inline constexpr LayerMask kGroundMask = LayerMask::Of(kGround).With(kTarget);
inline constexpr LayerMask kShootMask = LayerMask::Of(kGround).With(kTarget).With(kEnemy);

} // namespace dz::content::layers
