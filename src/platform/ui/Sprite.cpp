#include "platform/ui/Sprite.hpp"

#include <algorithm>
#include <functional>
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
    static const std::string kNone;
    return data_ ? data_->name : kNone;
}

glm::vec4 Sprite::StandInColor() const
{
    std::size_t h = std::hash<std::string>{}(Name());
    auto channel = [&](int shift) { return 0.35f + 0.5f * static_cast<float>((h >> shift) & 0xffU) / 255.0f; };
    return {channel(0), channel(8), channel(16), 1.0f};
}

} // namespace dz
