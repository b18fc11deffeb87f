/*
 * Takes one mission entry from filling to press. InitItem stores the record, sets the texts and
 * starts the picture download; the button stays disabled until DownloadSprite succeeds. A failed
 * download is logged and leaves the entry in place, still captioned as loading and not pressable.
 */
#include "progression/MissionItem.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/web/UrlOpener.hpp"
#include "platform/web/WebService.hpp"

namespace dz {

void MissionItem::Awake()
{
    if (Button* button = btn_Mission.Get()) {
        button->onClick.AddListener(BindRef(*this, &MissionItem::OnMission));
    }
}

void MissionItem::InitItem(const MissionStats& stats, std::int32_t c)
{
    if (Button* button = btn_Mission.Get()) {
        button->interactable = false;
    }
    // Kept as a copy because a press comes long after the caller's list is gone.
    myStats = stats;
    if (Text* t = txt_LevelCount.Get()) {
        t->SetText(std::to_string(c));
    }
    if (Text* t = txt_Loading.Get()) {
        t->SetText("Loading...");
    }
    if (Text* t = txt_MissionName.Get()) {
        t->SetText(stats.name);
    }
    StartSequence(&MissionItem::DownloadSprite, stats.thumbnail_url);
}

// The address is taken by value: the sequence outlives the call that starts it, and a reference
// could dangle after the first wait.
Sequence MissionItem::DownloadSprite(std::string url)
{
    WebService& web = WebService::Of(GetWorld());
    WebRequestOptions options = web.Defaults();
    options.maxBodyBytes = kMaxPictureBytes;
    options.decodeImage = true;
    std::shared_ptr<const WebRequest> request = web.Get(url, options);
    while (!request->IsDone()) {
        co_await NextFrame();
    }
    if (!request->Succeeded()) {
        GetLog().Info("WWW Error: " + request->Error());
        co_return;
    }
    GetLog().Info("WWW Ok! and Sprite Downloaded");
    if (Text* t = txt_Loading.Get()) {
        t->gameObject().SetActive(false);
    }
    if (Button* button = btn_Mission.Get()) {
        button->interactable = true;
    }
    if (Image* image = img_MissionSprite.Get()) {
        const WebImage* picture = request->Image();
        // The whole picture, pivot at its lower-left corner.
        image->sprite = Sprite::Create(url, picture->width, picture->height, {0.0f, 0.0f});
    }
    // No wait lies between enabling the button and this flag, so OnMission sees both change in the
    // same step.
    sprDownloaded = true;
}

void MissionItem::OnMission()
{
    // The flag is tested here too, so a direct call to OnMission also opens nothing before the
    // picture arrives.
    if (myStats && sprDownloaded) {
        UrlOpener::Of(GetWorld()).Open(myStats->game_link);
    }
}

} // namespace dz
