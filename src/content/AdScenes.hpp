#pragma once

namespace dz {
class AdsManager;
class World;
} // namespace dz

// The ad layer's scene content: the ad manager every starting scene carries, the consent scene and the ad test
// scene.
namespace dz::content {

// The ad manager with the game's ad units; kept across loads, and standing down where one already runs.
AdsManager& BuildAdsManager(World& world);
// "Consent": asks for consent, then goes on to the scene at build index 1.
void BuildConsent(World& world);
// "AdDemo": buttons named after the test controller's operations, the reward text, and the large banner's two
// buttons.
void BuildAdDemo(World& world);

} // namespace dz::content
