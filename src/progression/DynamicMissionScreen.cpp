#include "progression/DynamicMissionScreen.hpp"

#include "platform/core/Application.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/web/WebService.hpp"
#include "progression/MissionItem.hpp"
#include "progression/MissionList.hpp"

namespace dz {

void DynamicMissionScreen::Start()
{
    StartSequence(&DynamicMissionScreen::DownloadData, link);
}

Sequence DynamicMissionScreen::DownloadData(std::string url)
{
    WebService& web = WebService::Of(GetWorld());
    // A copy, so the size limit applies to this request alone and leaves the service's defaults as
    // they were.
    WebRequestOptions options = web.Defaults();
    options.maxBodyBytes = kMaxListBytes;
    std::shared_ptr<const WebRequest> request = web.Get(url, options);
    while (!request->IsDone()) {
        co_await NextFrame();
    }
    // A failed request leaves the panel empty; the timeline's web line says why.
    if (!request->Succeeded()) {
        co_return;
    }
    std::string why;
    std::optional<std::vector<MissionStats>> list = ReadMissionList(request->Text(), why);
    if (!list) {
        GetLog().Warning("The mission list is unreadable (" + why + "); no missions are listed");
        co_return;
    }
    PopulateData(*list);
}

void DynamicMissionScreen::PopulateData(const std::vector<MissionStats>& list)
{
    std::int32_t counter = 0;
    // A World that was never named lists every game; an entry without an identifier is not this one.
    std::string_view self = ApplicationIdentifier(GetWorld());
    for (const MissionStats& stats : list) {
        if (counter == kMaxListed) {
            break;
        }
        if (stats.status != "True" || (!self.empty() && stats.bundle_id == self) || !itemTemplate) {
            continue;
        }
        GameObject& entry = GetWorld().Instantiate(itemTemplate, pnl_MissionItemsContainer.Get());
        ++counter;
        // Numbered as the entry shows it, so that a script can press one entry among several.
        entry.SetName(entry.Name() + " " + std::to_string(counter));
        if (auto* item = entry.GetComponent<MissionItem>()) {
            item->InitItem(stats, counter);
        }
    }
}

} // namespace dz
