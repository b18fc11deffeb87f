/*
 * Builds shared, immutable picture data and reads its name, with negative sizes stored as 0.
 */
#include "platform/ui/Sprite.hpp"

#include <algorithm>
#include <utility>

namespace dz {

Sprite Sprite::Create(std::string name, int width, int height, glm::vec2 pivot)
{
    Sprite sprite;
    sprite.data_ = std::make_shared<const Data>(Data{std::move(name), std::max(width, 0), std::max(height, 0), pivot});
    return sprite;
}

const std::string& Sprite::Name() const
{
    // A static string, so the returned reference stays valid for an empty handle.
    static const std::string kNone;
    return data_ ? data_->name : kNone;
}

} // namespace dz
