#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace dz {

// One textured corner-to-corner glyph rectangle, in pixels, with its place in the font's atlas.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

// The interface's typeface: the printable ASCII letters of a TrueType font baked once into a one-channel atlas,
// and the layout of a line of text in it at any size. Made by whoever draws the interface and owned by it.
class UiFont {
  public:
    // The DejaVu Sans of fonts-dejavu-core, where Debian puts it.
    static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int kAtlasSize = 512;
    static constexpr float kBakedHeight = 32.0f;

    // nullptr when the file cannot be read or is not a font it can bake.
    static std::unique_ptr<UiFont> Load(const std::filesystem::path& file);
    ~UiFont();
    UiFont(const UiFont&) = delete;
    UiFont& operator=(const UiFont&) = delete;

    // Width in pixels of text drawn height pixels high; letters outside printable ASCII are drawn as '?'.
    float Measure(std::string_view text, float height) const;
    // The glyphs of text with its baseline starting at origin, height pixels high.
    void Layout(std::string_view text, float height, glm::vec2 origin, std::vector<GlyphQuad>& out) const;

    const std::vector<unsigned char>& Atlas() const { return atlas_; }

  private:
    struct Baked;
    UiFont();

    std::vector<unsigned char> atlas_;
    std::unique_ptr<Baked> baked_;
};

} // namespace dz
