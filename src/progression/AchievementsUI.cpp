/*
 * Fills the achievements screen from the World's store. Rows are built once, at Start, and each is
 * handed the store and an index rather than a copy of its definition. The bar, ratio and badge
 * change only when ShowCollected or ShowCompleted is called with new numbers, and any of those
 * widgets may be unset.
 */
#include "progression/AchievementsUI.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progression/AchievementItem.hpp"
#include "progression/AchievementsManager.hpp"
#include "progression/TwoDigit.hpp"

namespace dz {

void AchievementsUI::Start()
{
    CreateItem();
}

void AchievementsUI::CreateItem()
{
    // Nothing here removes earlier rows, so a second call would list every definition twice.
    AchievementsManager* store = AchievementsManager::Instance(GetWorld()).Get();
    if (store == nullptr || !itemTemplate) {
        return;
    }
    std::size_t count = store->data.gameAchievements.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& row = GetWorld().Instantiate(itemTemplate, uiGroup.Get());
        if (auto* item = row.GetComponent<AchievementItem>()) {
            item->SetData(ItemDataRef{store, i});
        }
        row.transform().SetLocalScale(glm::vec3(1.0f));
        row.SetActive(true);
    }
}

void AchievementsUI::ShowCollected(std::int32_t no, std::int32_t max)
{
    if (Image* bar = filler.Get()) {
        // Both casts keep the fraction: 3 of 12 fills 0.25, where integer division would give 0.
        bar->SetFillAmount(static_cast<float>(no) / static_cast<float>(max));
    }
    if (Text* text = ratioText.Get()) {
        text->SetText(TwoDigitForm(no) + " / " + TwoDigitForm(max));
    }
}

void AchievementsUI::ShowCompleted(std::int32_t no)
{
    GameObject* badge = completedCounter.Get();
    if (!counterText && badge != nullptr) {
        counterText = badge->GetComponentInChildren<Text>(true);
    }
    if (Text* text = counterText.Get()) {
        text->SetText(TwoDigitForm(no));
    }
    if (badge != nullptr) {
        // With nothing waiting the whole badge is hidden, not shown as "00".
        badge->SetActive(no > 0);
    }
}

void AchievementsUI::OnBackButtonClick() {}

} // namespace dz
