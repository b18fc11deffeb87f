#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/SceneEvent.hpp"
#include "platform/ui/Sprite.hpp"

#include <functional>

namespace dz {

class Button;
class GameObject;
class Image;
class LootBoxController;

// The loot-box screen over the match: the open-box button shown while the player stands at a closed box, and
// the watch-video, no-video and collect-reward panels behind a dimmed backdrop (the object's first child, with
// the panel frame as its first child). Pressing open-box raises OpenBoxButton, shared by all screens of a
// World, which the match manager answers with the watch-video or the no-video panel. One per gameplay scene.
class LootBoxScreen : public Component {
  public:
    static constexpr PerWorld<SceneEvent<>> OpenBoxButton{};

    Ref<Button> btn_OpenBox;
    Ref<Button> btn_WatchVideo;
    Ref<Button> btn_Cancel;
    Ref<Button> btn_CollectReward;
    Ref<Button> btn_OK;
    Ref<Image> img_Prize;
    Ref<GameObject> pnl_WatchVideo;
    Ref<GameObject> pnl_CollectReward;
    Ref<GameObject> pnl_NoVideo;
    // The box the player stands at; empty when none.
    Ref<LootBoxController> currentLootBox;

    void Awake() override;

    void OnOpenBox();
    void OnOK();
    void OnCancel();
    void InitScreen();
    void InitWatchVideoPanel(bool val, std::function<void()> video);
    void InitNoVideoPanel(bool val);
    void InitCollectRewardPanel(bool val, Sprite spr, std::function<void()> reward);
    void RemoveListeners();
    void RegisterThisLootBox(LootBoxController& box);
    void UnRegisterThisLootBox(LootBoxController* box);
    void VideoCompleted();
    void SetScreens(bool val);
};

} // namespace dz
