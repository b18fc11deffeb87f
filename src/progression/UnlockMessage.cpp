/*
 * Shows a notice and removes it by itself. Show activates the object, fills in the contents and
 * starts Hide, which waits 4 s and then 0.5 s before Exit destroys the object.
 */
#include "progression/UnlockMessage.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace dz {

void UnlockMessage::OnEnable()
{
    // A rectangle that is already set wins over the first child.
    if (!rectTransform && !gameObject().Children().empty()) {
        rectTransform = gameObject().Children().front()->GetComponent<RectTransform>();
    }
    if (RectTransform* rect = rectTransform.Get()) {
        rect->transform().SetLocalPosition(startPosition);
    }
}

void UnlockMessage::Show(const std::string& _title, const Sprite& _icon, const std::string& type)
{
    gameObject().SetActive(true);
    if (Text* t = title.Get()) {
        t->SetText(_title);
    }
    if (Image* i = icon.Get()) {
        i->sprite = _icon;
    }
    if (Text* t = messageType.Get()) {
        t->SetText(type);
    }
    StartSequence(&UnlockMessage::Hide);
}

Sequence UnlockMessage::Hide()
{
    co_await WaitSeconds(kShowSeconds);
    co_await WaitSeconds(kLeaveSeconds);
    Exit();
}

void UnlockMessage::Exit()
{
    // Hide itself calls this, so nothing may be added there after the call.
    StopAllSequences();
    GetWorld().Destroy(gameObject());
}

} // namespace dz
