#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dz {

// The pixels of a picture: 8-bit red, green, blue and opacity, rows from the top down. Any size: a window
// stretches them over the sprite's own size, so a picture made small still fills a wide card.
struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Whether there are width x height pixels, each four bytes.
    bool IsValid() const;
};

// A picture that images and sprite renderers show: a light, shared handle to a named picture with its size in
// pixels and its pivot. Copies share the picture; two handles are equal when they name the same picture object.
// Headless, nothing is drawn. A picture made with a painter has pixels, painted the first time a window asks
// for them and kept with the picture, so a run that draws nothing never pays for them; whoever makes it (the
// scene, a download) owns it only through the handles.
class Sprite {
  public:
    using Painter = std::function<SpritePixels()>;

    Sprite() = default;
    // pivot is the fraction of width and height from the lower-left corner.
    static Sprite Create(std::string name, int width = 0, int height = 0, glm::vec2 pivot = {0.5f, 0.5f});
    // The same, with pixels the painter makes when they are first asked for.
    static Sprite Painted(std::string name, int width, int height, Painter painter, glm::vec2 pivot = {0.5f, 0.5f});

    bool IsValid() const { return data_ != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // Empty for the empty handle.
    const std::string& Name() const;
    int Width() const { return data_ ? data_->width : 0; }
    int Height() const { return data_ ? data_->height : 0; }
    glm::vec2 Pivot() const { return data_ ? data_->pivot : glm::vec2(0.5f); }
    // Whether the picture has a painter, so that a window can show its pixels rather than a stand-in.
    bool HasPixels() const { return data_ && data_->painter; }
    // The painted pixels, painted on the first call; nullptr without a painter, or when it painted nothing usable
    // (wrong sizes, or it threw), and then the stand-in colour shows.
    const SpritePixels* Pixels() const;
    // Who the picture is, for a cache of what was made from it: expires with the last handle.
    std::weak_ptr<const void> Identity() const { return data_; }
    // The steady colour that stands in for the picture where its pixels cannot be shown, worked out from its name,
    // so that two pictures look different wherever they are drawn.
    glm::vec4 StandInColor() const;

    bool operator==(const Sprite& other) const { return data_ == other.data_; }

  private:
    struct Data {
        Data(std::string n, int w, int h, glm::vec2 p, Painter paint)
            : name(std::move(n)), width(w), height(h), pivot(p), painter(std::move(paint))
        {
        }
        std::string name;
        int width;
        int height;
        glm::vec2 pivot;
        Painter painter;
        mutable std::once_flag painted;
        mutable SpritePixels pixels;
    };
    std::shared_ptr<const Data> data_;
};

} // namespace dz
