#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/core/Ref.hpp"
#include "progression/MissionStats.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dz {

class GameObject;

// The more-missions panel's filler: on its first frame it downloads the mission list once and adds one entry
// per listed game to the container, which the level select counts before it opens the panel. Runs while the
// panel is hidden, so the list is there when the panel opens. Owned by the menu scene.
class DynamicMissionScreen : public Component {
  public:
    // A list of a few dozen entries is a few kilobytes; anything far larger is no list of ours.
    static constexpr std::size_t kMaxListBytes = std::size_t{512} << 10;
    // A list within that size may still hold thousands of entries, each with a picture to fetch; the panel shows
    // the first ones that are listed and leaves the rest out.
    static constexpr std::int32_t kMaxListed = 50;

    std::string link;
    // The entry, copied once per listed game; its root carries the MissionItem.
    Prefab itemTemplate;
    Ref<GameObject> pnl_MissionItemsContainer;

    void Start() override;

    void PopulateData(const std::vector<MissionStats>& list);

  private:
    Sequence DownloadData(std::string url);
};

} // namespace dz
