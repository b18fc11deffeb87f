#include "progression/AchievementItem.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progression/AchievementsManager.hpp"
#include "progression/TwoDigit.hpp"

namespace dz {

ItemData* ItemDataRef::Get() const
{
    AchievementsManager* manager = store.Get();
    if (manager == nullptr || index >= manager->data.gameAchievements.size()) {
        return nullptr;
    }
    return &manager->data.gameAchievements[index];
}

void AchievementItem::OnEnable()
{
    Set();
}

void AchievementItem::SetData(ItemDataRef data)
{
    _data = data;
    Set();
}

void AchievementItem::Set()
{
    ItemData* data = _data.Get();
    if (data == nullptr) {
        return;
    }
    if (Text* t = title.Get()) {
        t->SetText(data->Title);
    }
    if (Text* t = reward.Get()) {
        t->SetText(TwoDigitForm(data->valueOfReward));
    }
    if (Image* i = icon.Get()) {
        i->sprite = data->icon;
    }
    // Where the persisted completed flag is set: when the row shows the achievement finished. It is saved at
    // once, so that the flag a player has seen does not wait for some later progress to reach the file.
    bool completed = data->values.current >= data->max;
    bool newlyCompleted = completed && !data->values.isCompleted;
    data->values.isCompleted = completed;
    bool collected = data->values.isRewadCollect;
    if (GameObject* button = rewardButton.Get()) {
        button->SetActive(completed && !collected);
    }
    if (GameObject* mark = collectedObject.Get()) {
        mark->SetActive(completed && collected);
    }
    if (newlyCompleted) {
        if (AchievementsManager* store = _data.store.Get()) {
            store->Save();
        }
    }
}

void AchievementItem::OnRewardCollectButton()
{
    ItemData* data = _data.Get();
    if (data == nullptr) {
        return;
    }
    data->values.isRewadCollect = true;
    Set();
    // Cannot be null here, since _data.Get() found its record through this same reference.
    AchievementsManager* store = _data.store.Get();
    store->SetCompletedCount(store->CompletedCount() - 1);
    store->SetCollectedCount(store->CollectedCount() + 1);
    store->Save();
}

} // namespace dz
