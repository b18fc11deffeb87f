#pragma once

#include "match/GameGifts.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"
#include "platform/ui/Sprite.hpp"

#include <string>

namespace dz {

class Animator;
class Collider;
class LootBoxScreen;

// One loot box in the world: picks its gift on its first frame from the designer's configuration, offers itself
// to the loot-box screen while the player stands in its volume, and hands the gift over once collected. Lives
// on the box's object, a copy of one of the drone's templates; once opened it stays opened.
class LootBoxController : public Component {
  public:
    GameGifts gifts;
    std::string giftKey;
    int giftValue = 0;
    bool isOpened = false;
    GiftType gift = GiftType::None;
    Sprite spr_gift;
    // The gift in the player's words, the collect panel's heading while this box is open; drawing only.
    std::string giftWords;
    Ref<Animator> anim_Box;
    Ref<LootBoxScreen> looBoxScreen;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void InitBox();
    void SetGiftAttributes(std::string key, int val);
    // The collect action: opens the box, applies the gift to the player and the game values, closes the panels.
    void GiveGiftToUser();
    void PlayOpenBoxAnimation();
    GiftType GetGiftType() const { return gift; }
    bool GetBoxStatus() const { return isOpened; }
    Sprite GetGiftSpr() const { return spr_gift; }

  private:
    // A draw from [min, max); min, with a warning naming the box, when the range is empty.
    int Draw(int min, int max, const char* what);
    void WarnNoSlot(int slot);
};

} // namespace dz
