#pragma once

#include "platform/core/Component.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// Base of full-screen image effects on a camera (brightness and contrast, ...). Owned by the camera's object.
// The effect draws the finished camera image through a material made from its shader: the material, with its
// float parameters, is created on first use and dropped when the effect is disabled. An effect whose shader
// the device cannot run disables itself on its first frame, and the picture is drawn unchanged. Headless,
// "drawing" is the OnRenderImage call made once a frame, in the late-update phase.
class ImageEffect : public Component {
  public:
    // The shader's name, set by the scene.
    std::string shader;

    // Headless every named shader runs; an effect without a shader cannot.
    virtual bool IsSupported() const { return !shader.empty(); }

    void SetFloat(std::string_view name, float value);
    // 0 for a parameter never set since the material was made.
    float GetFloat(std::string_view name) const;
    bool HasMaterial() const { return hasMaterial_; }
    std::uint64_t RenderedFrames() const { return rendered_; }

  protected:
    // Effects that override these must call them.
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

    // One pass each frame while enabled; set the material's parameters here.
    virtual void OnRenderImage() {}

  private:
    struct Param {
        std::string name;
        float value;
    };
    void MakeMaterial() { hasMaterial_ = true; }

    std::vector<Param> params_;
    bool hasMaterial_ = false;
    std::uint64_t rendered_ = 0;
};

} // namespace dz
