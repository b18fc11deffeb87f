#include "platform/core/ServiceOrder.hpp"
#include "platform/ads/AdRuntime.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/input/Input.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/SaveGameSystem.hpp"
#include "platform/nav/Navigation.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/web/Reachability.hpp"
#include "platform/web/UrlOpener.hpp"
#include "platform/web/WebService.hpp"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace dz {
namespace {

struct UnrankedService : WorldService {};

// Each service states its own place; together they must keep the one order the frame hooks and the teardown
// rely on (the input before its readers, the web replies before the ads that wait on them, navigation after
// physics, the saved games after everything the level builds).
TEST(ServiceOrder, TheEngineAndKitServicesKeepTheirOrderAndAnUnrankedOneComesLast)
{
    const std::vector<std::pair<std::string, ServiceOrder>> order{
        {"Input", ServiceOrderOf<Input>()},
        {"WebService", ServiceOrderOf<WebService>()},
        {"Reachability", ServiceOrderOf<Reachability>()},
        {"UrlOpener", ServiceOrderOf<UrlOpener>()},
        {"AdRuntime", ServiceOrderOf<AdRuntime>()},
        {"AudioSystem", ServiceOrderOf<AudioSystem>()},
        {"Physics", ServiceOrderOf<Physics>()},
        {"Navigation", ServiceOrderOf<Navigation>()},
        {"CombatKit", ServiceOrderOf<CombatKit>()},
        {"SaveGameSystem", ServiceOrderOf<SaveGameSystem>()},
        {"an unranked service", ServiceOrderOf<UnrankedService>()},
    };
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LT(order[i - 1].second, order[i].second) << order[i - 1].first << " before " << order[i].first;
    }
}

} // namespace
} // namespace dz
