/*
 * Reads a font file, has stb_truetype bake it into an atlas at one fixed size, and turns strings
 * into textured quads by scaling that single bake. The file's bytes are needed only while loading;
 * Measure and Layout work from the same baked character table, so they agree on how far each
 * letter moves the pen.
 */
#include "platform/render/UiFont.hpp"

#include <array>
#include <fstream>
#include <iterator>
#include <stb/stb_truetype.h>

namespace dz {

namespace {

constexpr int kFirst = 32;
constexpr int kCount = 95;

// Maps a byte to its slot in the baked table: 'A' (65) gives 33, while a byte outside 32 to 126
// gives 31, the slot of '?'. A two-byte UTF-8 letter therefore shows as two question marks.
int CharIndex(char c)
{
    int code = static_cast<unsigned char>(c);
    return code >= kFirst && code < kFirst + kCount ? code - kFirst : '?' - kFirst;
}

} // namespace

struct UiFont::Baked {
    // Zeroed, so a letter that did not fit the atlas has no advance and an empty quad.
    std::array<stbtt_bakedchar, kCount> chars{};
};

UiFont::UiFont() : baked_(std::make_unique<Baked>()) {}

UiFont::~UiFont() = default;

std::unique_ptr<UiFont> UiFont::Load(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || stbtt_GetFontOffsetForIndex(bytes.data(), 0) < 0) {
        return nullptr;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, bytes.data(), 0)) {
        return nullptr;
    }
    std::unique_ptr<UiFont> font(new UiFont());
    font->atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    // A positive result or a partial fit (negative) both leave a usable atlas; zero means nothing fitted.
    int baked = stbtt_BakeFontBitmap(bytes.data(), 0, kBakedHeight, font->atlas_.data(), kAtlasSize, kAtlasSize, kFirst,
                                     kCount, font->baked_->chars.data());
    if (baked == 0) {
        return nullptr;
    }
    return font;
}

float UiFont::Measure(std::string_view text, float height) const
{
    float width = 0.0f;
    for (char c : text) {
        width += baked_->chars[static_cast<std::size_t>(CharIndex(c))].xadvance;
    }
    return width * height / kBakedHeight;
}

void UiFont::Layout(std::string_view text, float height, glm::vec2 origin, std::vector<GlyphQuad>& out) const
{
    float scale = height / kBakedHeight;
    float x = 0.0f;
    float y = 0.0f;
    for (char c : text) {
        stbtt_aligned_quad q;
        stbtt_GetBakedQuad(baked_->chars.data(), kAtlasSize, kAtlasSize, CharIndex(c), &x, &y, &q, 1);
        GlyphQuad glyph;
        glyph.min = origin + glm::vec2(q.x0, q.y0) * scale;
        glyph.max = origin + glm::vec2(q.x1, q.y1) * scale;
        glyph.uvMin = {q.s0, q.t0};
        glyph.uvMax = {q.s1, q.t1};
        // A space has an empty box: it has moved x on but adds no quad.
        if (glyph.max.x > glyph.min.x) {
            out.push_back(glyph);
        }
    }
}

} // namespace dz
