#pragma once

#include "ads/AdsManager.hpp"
#include "platform/ads/AdRuntime.hpp"
#include "support/WorldFixture.hpp"

#include <string>
#include <string_view>

namespace dz::test {

// A World with a three-scene build list ("Boot", "MainMenu", "Level"), the simulated networks and one ad
// manager configured with plain ad units. Tests set the simulation (fill per network or ad unit, outcome),
// start the manager and read the "ad" lines of the timeline.
class AdsFixture : public WorldFixture {
  protected:
    AdsFixture();

    // Applies sim to the runtime; call again after changing it.
    void ApplySimulation();
    // Makes the manager (not yet awake: it wakes and starts on the next frame).
    AdsManager& MakeManager();
    // Makes the manager and runs until every load of the start-up has come back.
    AdsManager& StartManager();
    void SetOnline(bool online);

    // Timeline "ad" lines of one network, format and event ("" matches any).
    int AdCount(std::string_view network, std::string_view format, std::string_view event, std::string_view unit = {});
    int LogCount(std::string_view text) { return static_cast<int>(GetLog().Count(text)); }
    // The action a rewarded show is given: counts its runs.
    AdsManager::RewardAction Counter(int& runs)
    {
        return [&runs](World&) { ++runs; };
    }

    AdSimulation sim;
    AdsManager* manager = nullptr;
};

} // namespace dz::test
