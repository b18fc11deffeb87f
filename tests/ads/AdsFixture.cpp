/*
 * Builds the world the ad tests run in, sets up an ad manager with made-up unit names and counts
 * ad events in the timeline. The simulation is applied before the manager is created, so its first
 * loads already meet the fills a test has chosen.
 */
#include "AdsFixture.hpp"

#include "platform/web/Reachability.hpp"

namespace dz::test {

AdsFixture::AdsFixture()
{
    // The order fixes the build indices: MainMenu comes second, at index 1, which the launch
    // app-open tests rely on.
    for (const char* name : {"Boot", "MainMenu", "Level"}) {
        world.Scenes().AddScene(name, [name](World& w) { w.CreateGameObject(std::string(name) + "Root"); });
    }
}

void AdsFixture::ApplySimulation()
{
    AdRuntime::Of(world).Configure(sim);
}

AdsManager& AdsFixture::MakeManager()
{
    ApplySimulation();
    GameObject& object = world.CreateGameObject("AdsManager");
    AdsManager& m = object.AddComponent<AdsManager>();
    m.bannerIdLow = "low-unit";
    m.bannerIdMedium = "medium-unit";
    m.largeBannerId = "large-unit";
    m.interId = "inter-unit";
    m.rewardedId = "rewarded-unit";
    m.rewardedInterId = "rewarded-inter-unit";
    m.appOpenId = "app-open-unit";
    m.secondGameId = "game-1";
    m.secondInterId = "second-inter";
    m.secondRewardedId = "second-rewarded";
    m.mediationAppKey = "app-key";
    manager = &m;
    return m;
}

AdsManager& AdsFixture::StartManager()
{
    AdsManager& m = MakeManager();
    // Loads are asked for 2 s after start-up; the slowest network answers 2 s later.
    Advance(4.5);
    return m;
}

void AdsFixture::SetOnline(bool online)
{
    Reachability::Of(world).SetInternetReachable(online);
}

int AdsFixture::AdCount(std::string_view network, std::string_view format, std::string_view event,
                        std::string_view unit)
{
    int count = 0;
    // The quotes are part of the search text, so only whole values match: "inter-unit" does not
    // count lines of "rewarded-inter-unit".
    auto field = [](std::string_view key, std::string_view value) {
        return "\"" + std::string(key) + "\":\"" + std::string(value) + "\"";
    };
    for (const std::string& line : world.GetTimeline().Lines()) {
        if (line.find("\"ev\":\"ad\"") == std::string::npos) {
            continue;
        }
        // An empty filter skips its own test; the filters that are given must all be found in the
        // line.
        if ((!network.empty() && line.find(field("network", network)) == std::string::npos) ||
            (!format.empty() && line.find(field("format", format)) == std::string::npos) ||
            (!event.empty() && line.find(field("event", event)) == std::string::npos) ||
            (!unit.empty() && line.find(field("unit", unit)) == std::string::npos)) {
            continue;
        }
        ++count;
    }
    return count;
}

} // namespace dz::test
