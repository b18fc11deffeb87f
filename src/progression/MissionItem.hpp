#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "progression/MissionStats.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace dz {

class Button;
class Image;
class Text;

// One entry of the more-missions panel: number, name and downloaded picture; pressing it opens the entry's link,
// once its picture has arrived. Owned by the panel's container.
class MissionItem : public Component {
  public:
    // A thumbnail is a small picture; a larger body is refused rather than decoded.
    static constexpr std::size_t kMaxPictureBytes = std::size_t{4} << 20;

    Ref<Button> btn_Mission;
    Ref<Image> img_MissionSprite;
    Ref<Text> txt_LevelCount;
    Ref<Text> txt_Loading;
    Ref<Text> txt_MissionName;
    std::optional<MissionStats> myStats;
    bool sprDownloaded = false;

    void Awake() override;

    void InitItem(const MissionStats& stats, std::int32_t c);
    void OnMission();

  private:
    Sequence DownloadSprite(std::string url);
};

} // namespace dz
