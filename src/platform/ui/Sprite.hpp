#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace dz {

// A picture that images and sprite renderers show: a light, shared handle to a named picture with its size in
// pixels and its pivot. Copies share the picture; two handles are equal when they name the same picture object.
// Headless, nothing is drawn, so a sprite carries no pixels; whoever makes it (the scene, a download) owns it
// only through the handles.
class Sprite {
  public:
    Sprite() = default;
    // pivot is the fraction of width and height from the lower-left corner.
    static Sprite Create(std::string name, int width = 0, int height = 0, glm::vec2 pivot = {0.5f, 0.5f});

    bool IsValid() const { return data_ != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // Empty for the empty handle.
    const std::string& Name() const;
    int Width() const { return data_ ? data_->width : 0; }
    int Height() const { return data_ ? data_->height : 0; }
    glm::vec2 Pivot() const { return data_ ? data_->pivot : glm::vec2(0.5f); }
    // The steady colour that stands in for the picture where its pixels cannot be shown, worked out from its name,
    // so that two pictures look different wherever they are drawn.
    glm::vec4 StandInColor() const;

    bool operator==(const Sprite& other) const { return data_ == other.data_; }

  private:
    struct Data {
        std::string name;
        int width;
        int height;
        glm::vec2 pivot;
    };
    std::shared_ptr<const Data> data_;
};

} // namespace dz
