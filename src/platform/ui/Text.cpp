/*
 * Stores a text and records it on the timeline only when it differs from the current one.
 */
#include "platform/ui/Text.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace dz {

void Text::SetText(std::string_view text)
{
    if (text_ == text) {
        return;
    }
    text_.assign(text);
    GetWorld().GetTimeline().Record("text").Str("obj", gameObject().Name()).Str("value", text_);
}

} // namespace dz
