#include "platform/ui/Sprite.hpp"

#include <algorithm>
#include <functional>
#include <utility>

namespace dz {

bool SpritePixels::IsValid() const
{
    constexpr int kLargest = 8192;
    // The bounds are tested first, so the byte count compared here never exceeds 8192 x 8192 x 4 =
    // 268435456.
    return width > 0 && height > 0 && width <= kLargest && height <= kLargest &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

Sprite Sprite::Create(std::string name, int width, int height, glm::vec2 pivot)
{
    return Painted(std::move(name), width, height, nullptr, pivot);
}

Sprite Sprite::Painted(std::string name, int width, int height, Painter painter, glm::vec2 pivot)
{
    Sprite sprite;
    sprite.data_ = std::make_shared<const Data>(std::move(name), std::max(width, 0), std::max(height, 0), pivot,
                                                std::move(painter));
    return sprite;
}

const std::string& Sprite::Name() const
{
    static const std::string kNone;
    return data_ ? data_->name : kNone;
}

const SpritePixels* Sprite::Pixels() const
{
    if (!HasPixels()) {
        return nullptr;
    }
    // Several windows of one process may ask at once; the picture is painted once.
    std::call_once(data_->painted, [this] {
        // An exception leaving call_once would keep the flag unset and the painter would run again
        // on the next call; caught here, a failure is final.
        try {
            data_->pixels = data_->painter();
        } catch (...) {
            data_->pixels = SpritePixels{};
        }
        if (!data_->pixels.IsValid()) {
            data_->pixels = SpritePixels{};
        }
    });
    return data_->pixels.IsValid() ? &data_->pixels : nullptr;
}

glm::vec4 Sprite::StandInColor() const
{
    std::size_t h = std::hash<std::string>{}(Name());
    // Maps one byte of the hash into 0.35 to 0.85: 0 gives 0.35, 255 gives 0.35 + 0.5 = 0.85.
    auto channel = [&](int shift) { return 0.35f + 0.5f * static_cast<float>((h >> shift) & 0xffU) / 255.0f; };
    return {channel(0), channel(8), channel(16), 1.0f};
}

} // namespace dz
