/*
 * Leads the player from standing at a box to collecting its gift. Registering a box shows the open
 * button, and its press raises an event whose listeners choose between the two video panels.
 * VideoCompleted then binds the current box's gift to the collect button. The state shared by
 * these steps is currentLootBox and the listeners on the watch and collect buttons; OnCancel and
 * OnOK clear both, and must do so before the next box is opened.
 */
#include "match/LootBoxScreen.hpp"

#include "match/GameConfiguration.hpp"
#include "match/LootBoxController.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

namespace dz {

namespace {
GameObject* ObjectOf(const Ref<Button>& button)
{
    Button* b = button.Get();
    return b != nullptr ? &b->gameObject() : nullptr;
}
} // namespace

void LootBoxScreen::Awake()
{
    // These three buttons keep one listener for the screen's life. The watch and collect buttons
    // get theirs anew for each opening, which is why RemoveListeners touches just those two.
    if (Button* open = btn_OpenBox.Get()) {
        open->onClick.AddListener(BindRef(this, &LootBoxScreen::OnOpenBox));
    }
    if (Button* cancel = btn_Cancel.Get()) {
        cancel->onClick.AddListener(BindRef(this, &LootBoxScreen::OnCancel));
    }
    if (Button* ok = btn_OK.Get()) {
        ok->onClick.AddListener(BindRef(this, &LootBoxScreen::OnOK));
    }
}

void LootBoxScreen::RegisterThisLootBox(LootBoxController& box)
{
    GameConfiguration::SetGameObjectActive(ObjectOf(btn_OpenBox), true);
    // The latest box entered replaces an earlier one, so with overlapping volumes the button acts
    // for the last entry.
    currentLootBox = box;
}

void LootBoxScreen::UnRegisterThisLootBox(LootBoxController* /*box*/)
{
    // Whichever box the player leaves, it no longer stands at one it can open from here.
    GameConfiguration::SetGameObjectActive(ObjectOf(btn_OpenBox), false);
    currentLootBox.Reset();
}

void LootBoxScreen::OnOpenBox()
{
    SceneEvent<>& event = OpenBoxButton(GetWorld());
    // Listeners added in code and persistent ones are counted together, so either kind is enough
    // to raise the event. With neither, the press leaves the screen as it is.
    if (event.ListenerCount() + event.PersistentListenerCount() > 0) {
        event.Invoke();
    } else {
        GetLog().Info("not func register");
    }
}

void LootBoxScreen::InitWatchVideoPanel(bool val, std::function<void()> video)
{
    // With val false no panel is opened, but the open button still goes and the backdrop still
    // appears.
    if (val) {
        // The no-video panel hides the shared cancel button; the watch-video panel needs it back.
        GameConfiguration::SetGameObjectActive(ObjectOf(btn_Cancel), true);
        GameConfiguration::SetGameObjectActive(pnl_WatchVideo.Get(), true);
        if (Button* watch = btn_WatchVideo.Get()) {
            // Adds to the listeners already there instead of replacing them. Without
            // RemoveListeners between two openings, one press would run the callbacks of both.
            watch->onClick.AddListener(std::move(video));
        }
    }
    GameConfiguration::SetGameObjectActive(ObjectOf(btn_OpenBox), false);
    SetScreens(true);
}

void LootBoxScreen::InitNoVideoPanel(bool val)
{
    if (val) {
        GameConfiguration::SetGameObjectActive(ObjectOf(btn_Cancel), false);
        GameConfiguration::SetGameObjectActive(pnl_NoVideo.Get(), true);
    }
    GameConfiguration::SetGameObjectActive(ObjectOf(btn_OpenBox), false);
    SetScreens(true);
}

void LootBoxScreen::VideoCompleted()
{
    // Leaving the volume or cancelling empties the reference, so a video that ends after that
    // offers no reward.
    LootBoxController* box = currentLootBox.Get();
    if (box == nullptr) {
        return;
    }
    // The heading names what this box holds; a box without words keeps the panel's own.
    if (Image* look = pnl_CollectReward ? pnl_CollectReward->GetComponent<Image>() : nullptr;
        look != nullptr && !box->giftWords.empty()) {
        look->caption = box->giftWords;
    }
    // The picture and the action are taken from the box now. From here on the collect button
    // belongs to this box, even if currentLootBox changes before the press.
    InitCollectRewardPanel(true, box->GetGiftSpr(), BindRef(box, &LootBoxController::GiveGiftToUser));
}

void LootBoxScreen::InitCollectRewardPanel(bool val, Sprite spr, std::function<void()> reward)
{
    if (!val) {
        return;
    }
    if (Image* prize = img_Prize.Get()) {
        prize->sprite = std::move(spr);
    }
    if (Button* collect = btn_CollectReward.Get()) {
        collect->onClick.AddListener(std::move(reward));
    }
    GameConfiguration::SetGameObjectActive(pnl_WatchVideo.Get(), false);
    GameConfiguration::SetGameObjectActive(pnl_CollectReward.Get(), true);
}

void LootBoxScreen::RemoveListeners()
{
    if (Button* collect = btn_CollectReward.Get()) {
        collect->onClick.RemoveAllListeners();
    }
    if (Button* watch = btn_WatchVideo.Get()) {
        watch->onClick.RemoveAllListeners();
    }
}

void LootBoxScreen::OnCancel()
{
    RemoveListeners();
    GameConfiguration::SetGameObjectActive(pnl_WatchVideo.Get(), false);
    GameConfiguration::SetGameObjectActive(pnl_CollectReward.Get(), false);
    SetScreens(false);
    // This also hides the open button, so after a cancel the player has to enter a box's volume
    // again to be offered it.
    UnRegisterThisLootBox(currentLootBox.Get());
}

void LootBoxScreen::OnOK()
{
    RemoveListeners();
    // A plain reset is enough here, since InitNoVideoPanel has already hidden the open button.
    currentLootBox.Reset();
    GameConfiguration::SetGameObjectActive(pnl_NoVideo.Get(), false);
    SetScreens(false);
}

void LootBoxScreen::SetScreens(bool val)
{
    const auto& children = gameObject().Children();
    if (children.empty()) {
        return;
    }
    // The backdrop and its frame are found by position, not by name, so reordering the children in
    // the scene changes what is switched.
    GameObject* backdrop = children.front();
    GameConfiguration::SetGameObjectActive(backdrop, val);
    if (!backdrop->Children().empty()) {
        GameConfiguration::SetGameObjectActive(backdrop->Children().front(), val);
    }
}

void LootBoxScreen::InitScreen()
{
    gameObject().SetActive(true);
}

} // namespace dz
