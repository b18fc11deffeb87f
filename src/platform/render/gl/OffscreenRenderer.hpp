#pragma once

#include "platform/image/RgbImage.hpp"
#include "platform/render/SceneView.hpp"
#include "platform/render/UiFont.hpp"
#include "platform/render/UiView.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dz {

// Draws scene views into a picture without any display: an EGL context on Mesa's surfaceless platform with
// an OpenGL 3.3 core profile, drawing into its own framebuffer. One lit shader for every unit mesh. A window
// uses the same drawing in its own context and presents the picture onto its screen.
class OffscreenRenderer {
  public:
    // nullptr, with the reason in error, when this machine cannot make such a context.
    static std::unique_ptr<OffscreenRenderer> Create(int width, int height, std::string& error);
    // The same drawing in a context someone else made current (a window's), which must outlive it.
    static std::unique_ptr<OffscreenRenderer> CreateInCurrentContext(int width, int height, std::string& error);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The scene, then the interface over it when one is given.
    // Without readBack the picture stays on the graphics side (for Present) and an empty one is returned.
    RgbImage Draw(const SceneView& view, const UiView* ui = nullptr, bool readBack = true);
    // New sizes for the pictures drawn from now on; false (and the old size kept) for one out of range.
    bool Resize(int width, int height);
    // Waits until everything drawn so far is done (for measuring a frame).
    void Finish();
    // Copies the last drawn picture onto the current context's own framebuffer (a window's), scaled to it.
    void Present(int windowWidth, int windowHeight);
    // The interface's typeface; nullptr when no font could be read, and texts are then left out.
    const UiFont* Font() const { return font_.get(); }

    static constexpr glm::vec3 kSkyColor{0.53f, 0.75f, 0.95f};
    // Towards the sun (not normalised): high, a little to +x and -z, so shadows fall short towards -x and +z.
    static constexpr glm::vec3 kToSun{0.4f, 1.0f, -0.3f};
    // How much of the light a shadow takes, and how far above the ground a thing must reach to cast one.
    static constexpr float kShadowStrength = 0.4f;
    static constexpr float kShadowCasterHeight = 0.25f;

  private:
    struct Gl;
    OffscreenRenderer(int width, int height, std::unique_ptr<Gl> gl);
    static std::unique_ptr<OffscreenRenderer> Build(int width, int height, std::unique_ptr<Gl> gl, std::string& error);
    // The texture of a sprite's pixels, made on first use; 0 for one without usable pixels.
    unsigned TextureOf(const Sprite& sprite);
    void ForgetLostTextures();

    int width_;
    int height_;
    std::unique_ptr<Gl> gl_;
    std::unique_ptr<UiFont> font_;
    std::size_t shown_ = 0;
};

} // namespace dz
