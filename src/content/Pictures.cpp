/*
 * Paints the game's pictures in code. The public functions return a sprite made of a name, a size
 * and a paint routine, which fills a Canvas with layers from back to front and returns its bytes.
 * PaintSkyline is the opaque backdrop, PaintMap sets the level's plan on it and PaintPadlock dims
 * the result, so they run in that order. Colours come from LightOf and irregularity from Hash,
 * which holds no state. The routines capture by value, as they may run after the function that
 * made them has returned.
 */
#include "content/Pictures.hpp"

#include "content/LevelParts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <utility>

namespace dz::content {

namespace {

// A picture being painted: colours with opacity, rows from the top, blended as they are laid on.
class Canvas {
  public:
    Canvas(int width, int height) : width_(width), height_(height), pixels_(Size(width, height), glm::vec4(0.0f)) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Lays c over what is there. Colours are stored unmultiplied by opacity, hence the division by
    // the new opacity. White at 0.5 over opaque black gives out = 0.5 + 1 * 0.5 = 1 and a grey of
    // 0.5; over an empty pixel it stays white, with opacity 0.5.
    void Blend(int x, int y, glm::vec4 c)
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_ || c.a <= 0.0f) {
            return;
        }
        glm::vec4& under =
            pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
        float a = std::clamp(c.a, 0.0f, 1.0f);
        float out = a + under.a * (1.0f - a);
        glm::vec3 rgb = out > 0.0f ? (glm::vec3(c) * a + glm::vec3(under) * under.a * (1.0f - a)) / out : glm::vec3(0);
        under = glm::vec4(rgb, out);
    }

    // The pixels whose middles lie in [x0, x1) x [y0, y1).
    void Rect(float x0, float y0, float x1, float y1, glm::vec4 c)
    {
        // Rounding up from y0 - 0.5 finds the first middle inside: 1.2 gives ceil(0.7) = row 1,
        // whose middle is 1.5. As the far edge is left out, rectangles sharing an edge neither
        // overlap nor leave a gap. One that covers no middle paints nothing.
        for (int y = std::max(0, static_cast<int>(std::ceil(y0 - 0.5f)));
             y < height_ && static_cast<float>(y) + 0.5f < y1; ++y) {
            for (int x = std::max(0, static_cast<int>(std::ceil(x0 - 0.5f)));
                 x < width_ && static_cast<float>(x) + 0.5f < x1; ++x) {
                Blend(x, y, c);
            }
        }
    }

    void Disc(glm::vec2 centre, float radius, glm::vec4 c)
    {
        for (int y = static_cast<int>(centre.y - radius) - 1; y <= static_cast<int>(centre.y + radius) + 1; ++y) {
            for (int x = static_cast<int>(centre.x - radius) - 1; x <= static_cast<int>(centre.x + radius) + 1; ++x) {
                // With a radius of 5, a pixel whose middle is 4.5 away is fully covered, one at 5
                // by half and one at 5.5 not at all. Blend drops what falls off the canvas.
                float d = glm::length(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre);
                // A soft edge a pixel wide, so a small badge is round rather than stepped.
                float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
                Blend(x, y, glm::vec4(glm::vec3(c), c.a * cover));
            }
        }
    }

    // Each row a colour of its own, from top to bottom.
    template <typename F> void Rows(F colourOf)
    {
        for (int y = 0; y < height_; ++y) {
            // Runs from 0 on the first row to 1 on the last; the max keeps a single row from
            // dividing by zero.
            glm::vec4 c = colourOf(static_cast<float>(y) / static_cast<float>(std::max(height_ - 1, 1)));
            for (int x = 0; x < width_; ++x) {
                Blend(x, y, c);
            }
        }
    }

    // Gives four bytes a pixel, red, green, blue and opacity. Adding 0.5 before the cast rounds to
    // the nearest: 0.5 becomes 127.5 + 0.5, stored as 128.
    SpritePixels Done() const
    {
        SpritePixels out;
        out.width = width_;
        out.height = height_;
        out.rgba.reserve(pixels_.size() * 4);
        for (const glm::vec4& p : pixels_) {
            for (int i = 0; i < 4; ++i) {
                // NOLINTNEXTLINE(bugprone-incorrect-roundings): clamped non-negative; lround would change bytes
                out.rgba.push_back(static_cast<std::uint8_t>(std::clamp(p[i], 0.0f, 1.0f) * 255.0f + 0.5f));
            }
        }
        return out;
    }

  private:
    static std::size_t Size(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }
    int width_;
    int height_;
    std::vector<glm::vec4> pixels_;
};

// A steady number in [0, 1) of a whole number: the skyline's heights are the same in every run.
float Hash(int n)
{
    auto v = static_cast<std::uint32_t>(n) * 2654435761u;
    v ^= v >> 15;
    v *= 2246822519u;
    v ^= v >> 13;
    // Keeping 16 bits makes the largest result 65535 / 65536, just below 1. The steps above wrap
    // as unsigned numbers, and they leave 0 at 0.
    return static_cast<float>(v & 0xffffu) / 65536.0f;
}

// The colours of one sky. town paints the nearer blocks and, darkened, the street; windows also
// colours the line along the street. shade matters to the map alone, where it multiplies ground,
// roads and blocks.
struct Light {
    glm::vec3 top;
    glm::vec3 horizon;
    glm::vec3 town;
    glm::vec3 windows;
    float shade;
};

// Day leaves the switch for the last return, which also answers for a value outside the enum. With
// no default, a compiler can warn when a new Sky is not handled here.
Light LightOf(Sky sky)
{
    switch (sky) {
    case Sky::Dusk:
        return {{0.20f, 0.16f, 0.38f}, {0.98f, 0.55f, 0.30f}, {0.12f, 0.10f, 0.16f}, {1.0f, 0.8f, 0.4f}, 0.9f};
    case Sky::Harbour:
        return {{0.25f, 0.50f, 0.85f}, {0.80f, 0.90f, 0.98f}, {0.20f, 0.26f, 0.34f}, {0.9f, 0.9f, 0.7f}, 1.0f};
    case Sky::Storm:
        return {{0.18f, 0.20f, 0.24f}, {0.50f, 0.54f, 0.58f}, {0.10f, 0.11f, 0.13f}, {0.9f, 0.9f, 0.6f}, 0.7f};
    case Sky::Night:
        return {{0.02f, 0.03f, 0.10f}, {0.10f, 0.14f, 0.30f}, {0.03f, 0.04f, 0.07f}, {1.0f, 0.85f, 0.45f}, 0.45f};
    case Sky::Day: break;
    }
    return {{0.35f, 0.60f, 0.92f}, {0.75f, 0.87f, 0.97f}, {0.28f, 0.32f, 0.38f}, {0.9f, 0.9f, 0.8f}, 1.0f};
}

void PaintSkyline(Canvas& canvas, Sky sky)
{
    Light light = LightOf(sky);
    auto w = static_cast<float>(canvas.Width());
    auto h = static_cast<float>(canvas.Height());
    float horizon = 0.72f;
    canvas.Rows([&](float t) {
        // Squaring holds the top colour longer: halfway to the horizon up is 0.5, and only 0.25 of
        // the horizon's colour is mixed in. Below the horizon it stays at 1, where street or water
        // is painted later.
        float up = std::clamp(t / horizon, 0.0f, 1.0f);
        return glm::vec4(glm::mix(light.top, light.horizon, up * up), 1.0f);
    });
    if (sky == Sky::Dusk) {
        canvas.Disc({w * 0.70f, h * 0.62f}, h * 0.09f, {1.0f, 0.78f, 0.45f, 0.95f});
    } else if (sky == Sky::Day || sky == Sky::Harbour) {
        canvas.Disc({w * 0.80f, h * 0.18f}, h * 0.06f, {1.0f, 0.97f, 0.85f, 1.0f});
    } else if (sky == Sky::Night) {
        for (int i = 0; i < 60; ++i) {
            canvas.Disc({Hash(i) * w, Hash(i + 500) * h * 0.6f}, 0.8f, {1.0f, 1.0f, 0.95f, 0.8f});
        }
        canvas.Disc({w * 0.22f, h * 0.2f}, h * 0.05f, {0.95f, 0.95f, 0.88f, 1.0f});
    } else if (sky == Sky::Storm) {
        // A bolt, stepping left and right on its way down.
        float x = w * 0.88f;
        // A piece is 0.045 of the height tall for a step of 0.04, so neighbours overlap and the
        // bolt does not break. It ends by about 0.6 of the height, above the street at 0.72.
        for (float y = 0.0f; y < h * horizon * 0.8f; y += h * 0.04f) {
            float next = x + (Hash(static_cast<int>(y)) - 0.5f) * w * 0.04f;
            canvas.Rect(std::min(x, next) - 0.5f, y, std::max(x, next) + 0.5f, y + h * 0.045f,
                        {1.0f, 1.0f, 0.85f, 0.8f});
            x = next;
        }
    }
    // Two rows of blocks, the far one paler, then the street.
    float ground = h * horizon;
    for (int row = 0; row < 2; ++row) {
        glm::vec3 colour = row == 0 ? glm::mix(light.town, light.horizon, 0.45f) : light.town;
        float tallest = h * (row == 0 ? 0.22f : 0.34f);
        float x = -Hash(row * 97) * w * 0.05f;
        // A block uses n for its width and n + 1 for its height, hence the step of 2. Blocks take
        // at least 0.044 of the width with their gap, so a row has fewer than 25 and the far row's
        // numbers stay below the near row's 1000.
        int n = row * 1000;
        while (x < w) {
            float width = w * (0.04f + 0.06f * Hash(n));
            float top = ground - tallest * (0.35f + 0.65f * Hash(n + 1));
            canvas.Rect(x, top, x + width, ground, glm::vec4(colour, 1.0f));
            if (row == 1) {
                // Lit windows in a grid, some dark.
                for (float wy = top + h * 0.02f; wy + h * 0.02f < ground; wy += h * 0.04f) {
                    // Columns start at 0.15, 0.40 and 0.65 of the block's width; one at 0.90 would
                    // break the 0.15 margin, so a row holds three windows.
                    for (float wx = x + width * 0.15f; wx + width * 0.15f < x + width; wx += width * 0.25f) {
                        if (Hash(n * 31 + static_cast<int>(wx) * 7 + static_cast<int>(wy)) < 0.45f) {
                            canvas.Rect(wx, wy, wx + width * 0.1f, wy + h * 0.018f, glm::vec4(light.windows, 0.85f));
                        }
                    }
                }
            }
            x += width + w * 0.004f;
            n += 2;
        }
    }
    if (sky == Sky::Harbour) {
        // The water, with a crane on the quay.
        canvas.Rect(0.0f, ground, w, h, {0.12f, 0.30f, 0.45f, 1.0f});
        for (float y = ground + h * 0.03f; y < h; y += h * 0.05f) {
            canvas.Rect(w * 0.1f + y, y, w * 0.3f + y, y + 1.5f, {0.6f, 0.75f, 0.85f, 0.5f});
        }
        canvas.Rect(w * 0.15f, ground - h * 0.45f, w * 0.165f, ground, {0.75f, 0.35f, 0.15f, 1.0f});
        canvas.Rect(w * 0.10f, ground - h * 0.45f, w * 0.32f, ground - h * 0.43f, {0.75f, 0.35f, 0.15f, 1.0f});
    } else {
        canvas.Rect(0.0f, ground, w, h, glm::vec4(light.town * 0.7f, 1.0f));
        canvas.Rect(0.0f, ground + h * 0.12f, w, ground + h * 0.13f, glm::vec4(light.windows, 0.5f));
    }
}

// Draws the level as a square of side pixels whose top left corner is (left, top). Positions are
// metres from the level's middle, x to the east and the second coordinate to the north. With a
// side of 180 the origin lands 90 pixels in from the left and from the top.
void PaintMap(Canvas& canvas, float left, float top, float side, Sky sky)
{
    Light light = LightOf(sky);
    float scale = side / kLevelSize;
    auto toPixel = [&](glm::vec2 metres) {
        // North up: z grows up the page.
        return glm::vec2(left + (metres.x + kLevelSize * 0.5f) * scale, top + (kLevelSize * 0.5f - metres.y) * scale);
    };
    glm::vec3 grass = glm::vec3(0.36f, 0.52f, 0.27f) * light.shade;
    canvas.Rect(left, top, left + side, top + side, glm::vec4(grass, 1.0f));
    // Patches of darker and lighter ground, as the window grains it.
    int cells = 16;
    float cell = side / static_cast<float>(cells);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // From -0.5 to just under 0.5: the sign picks white or black, the size sets the
            // opacity, at most 0.06.
            float v = Hash(j * cells + i + 7) - 0.5f;
            canvas.Rect(left + cell * static_cast<float>(i), top + cell * static_cast<float>(j),
                        left + cell * static_cast<float>(i + 1), top + cell * static_cast<float>(j + 1),
                        glm::vec4(v > 0.0f ? glm::vec3(1.0f) : glm::vec3(0.0f), std::abs(v) * 0.12f));
        }
    }
    // Two roads crossing at the middle.
    glm::vec4 road(glm::vec3(0.42f, 0.40f, 0.36f) * light.shade, 1.0f);
    glm::vec2 middle = toPixel({0.0f, 0.0f});
    canvas.Rect(left, middle.y - 6.0f * scale, left + side, middle.y + 6.0f * scale, road);
    canvas.Rect(middle.x - 6.0f * scale, top, middle.x + 6.0f * scale, top + side, road);
    std::vector<MapBlock> blocks = MapBlocks();
    // The sun stands south-east: shadows fall to the north-west, longer for taller blocks.
    for (const MapBlock& b : blocks) {
        // A block 10 metres high throws its shadow 3.5 metres west and 3.5 north. Shadows have a
        // pass of their own before the blocks, so that none darkens a neighbour's roof.
        glm::vec2 lean = glm::vec2(-0.35f, 0.35f) * b.height;
        glm::vec2 a = toPixel({b.min.x + lean.x, b.max.y + lean.y});
        glm::vec2 c = toPixel({b.max.x + lean.x, b.min.y + lean.y});
        canvas.Rect(a.x, a.y, c.x, c.y, {0.0f, 0.0f, 0.0f, 0.35f});
    }
    for (const MapBlock& b : blocks) {
        glm::vec2 a = toPixel({b.min.x, b.max.y});
        glm::vec2 c = toPixel(b.max.x > b.min.x ? glm::vec2(b.max.x, b.min.y) : b.max);
        // At least a pixel and a half across, so a thin wall still shows on a small card.
        glm::vec2 grow = glm::max(glm::vec2(1.5f) - (c - a), glm::vec2(0.0f)) * 0.5f;
        glm::vec3 colour = b.wall ? glm::vec3(0.55f, 0.42f, 0.32f) : glm::vec3(0.62f, 0.60f, 0.56f);
        // Taller blocks are lighter: the factor rises from 0.8 at height 0 to about 1.22 at 25 and
        // stays there beyond.
        colour *= (0.8f + std::clamp(b.height, 0.0f, 25.0f) / 60.0f) * light.shade;
        // Half the missing size goes to each side: a wall 0.5 pixels thick grows by 0.5 on both
        // and becomes 1.5, enough to hold a pixel's middle, without which Rect paints nothing.
        canvas.Rect(a.x - grow.x, a.y - grow.y, c.x + grow.x, c.y + grow.y, glm::vec4(colour, 1.0f));
        // A lighter rim on the sunny side of the roof.
        canvas.Rect(a.x, c.y - 1.0f, c.x, c.y, glm::vec4(1.0f, 1.0f, 1.0f, 0.25f));
    }
}

// Has to come last, since its first rectangle darkens everything painted before it, the frame
// included.
void PaintPadlock(Canvas& canvas)
{
    auto w = static_cast<float>(canvas.Width());
    auto h = static_cast<float>(canvas.Height());
    canvas.Rect(0.0f, 0.0f, w, h, {0.0f, 0.0f, 0.0f, 0.55f});
    glm::vec2 c(w * 0.5f, h * 0.55f);
    float s = h * 0.16f;
    // The bow is a light disc with a dark one on top, as Blend cannot cut a hole. The ring's foot,
    // at c.y - 0.25s, is hidden by the body, which starts at c.y - 0.4s.
    canvas.Disc({c.x, c.y - s}, s * 0.75f, {0.85f, 0.85f, 0.88f, 1.0f});
    canvas.Disc({c.x, c.y - s}, s * 0.45f, {0.12f, 0.12f, 0.14f, 1.0f});
    canvas.Rect(c.x - s, c.y - s * 0.4f, c.x + s, c.y + s, {0.85f, 0.70f, 0.25f, 1.0f});
    canvas.Disc({c.x, c.y + s * 0.25f}, s * 0.2f, {0.2f, 0.15f, 0.05f, 1.0f});
}

} // namespace

Sprite MapCard(std::string name, int width, int height, Sky sky, bool locked)
{
    int w = std::clamp(width, 16, 512);
    int h = std::clamp(height, 16, 512);
    return Sprite::Painted(std::move(name), width, height, [w, h, sky, locked] {
        Canvas canvas(w, h);
        PaintSkyline(canvas, sky);
        // The map square in the middle, framed.
        float side = static_cast<float>(h) * 0.9f;
        // Negative on a card narrower than the square: at 100 by 200 the side is 180 and left is
        // -40, so the canvas cuts the map off evenly at both sides.
        float left = (static_cast<float>(w) - side) * 0.5f;
        float top = static_cast<float>(h) * 0.05f;
        canvas.Rect(left - 2.0f, top - 2.0f, left + side + 2.0f, top + side + 2.0f, {0.95f, 0.95f, 0.9f, 1.0f});
        PaintMap(canvas, left, top, side, sky);
        if (locked) {
            PaintPadlock(canvas);
        }
        return canvas.Done();
    });
}

Sprite Skyline(std::string name, int width, int height, Sky sky)
{
    // Painted at a quarter of the size, 480 by 270 for 1920 by 1080, while the sprite is still
    // given the full size.
    int w = std::clamp(width / 4, 16, 640);
    int h = std::clamp(height / 4, 16, 360);
    return Sprite::Painted(std::move(name), width, height, [w, h, sky] {
        Canvas canvas(w, h);
        PaintSkyline(canvas, sky);
        return canvas.Done();
    });
}

Sprite LoadingPicture(std::string name, int width, int height, Sky sky)
{
    int w = std::clamp(width / 3, 16, 640);
    int h = std::clamp(height / 3, 16, 360);
    return Sprite::Painted(std::move(name), width, height, [w, h, sky] {
        Canvas canvas(w, h);
        PaintSkyline(canvas, sky);
        float side = static_cast<float>(h) * 0.55f;
        float left = (static_cast<float>(w) - side) * 0.5f;
        float top = static_cast<float>(h) * 0.12f;
        // A dark border 8 pixels wide, then the light frame, then the map: each covers the middle
        // of the one before and leaves its rim.
        canvas.Rect(left - 8.0f, top - 8.0f, left + side + 8.0f, top + side + 8.0f, {0.0f, 0.0f, 0.0f, 0.35f});
        canvas.Rect(left - 2.0f, top - 2.0f, left + side + 2.0f, top + side + 2.0f, {0.95f, 0.95f, 0.9f, 1.0f});
        PaintMap(canvas, left, top, side, sky);
        return canvas.Done();
    });
}

// The coordinates are pixels of this fixed 128 by 256 canvas and hold for no other size. No
// background is laid, so the surroundings keep opacity 0.
Sprite CharacterPicture(std::string name, glm::vec3 uniform, glm::vec3 band)
{
    constexpr int kW = 128;
    constexpr int kH = 256;
    return Sprite::Painted(std::move(name), kW, kH, [uniform, band] {
        Canvas canvas(kW, kH);
        glm::vec4 cloth(uniform, 1.0f);
        glm::vec4 dark(uniform * 0.7f, 1.0f);
        glm::vec4 skin(0.80f, 0.62f, 0.50f, 1.0f);
        glm::vec4 boots(0.12f, 0.10f, 0.08f, 1.0f);
        glm::vec4 gun(0.15f, 0.15f, 0.17f, 1.0f);
        // A shadow on the floor, legs, body and belt, arms, head and helmet, then the rifle across the chest.
        canvas.Disc({64.0f, 246.0f}, 30.0f, {0.0f, 0.0f, 0.0f, 0.25f});
        canvas.Rect(44.0f, 150.0f, 61.0f, 236.0f, dark);
        canvas.Rect(67.0f, 150.0f, 84.0f, 236.0f, dark);
        canvas.Rect(42.0f, 228.0f, 62.0f, 244.0f, boots);
        canvas.Rect(66.0f, 228.0f, 86.0f, 244.0f, boots);
        canvas.Rect(38.0f, 70.0f, 90.0f, 156.0f, cloth);
        canvas.Rect(38.0f, 140.0f, 90.0f, 148.0f, boots);
        canvas.Rect(24.0f, 74.0f, 38.0f, 140.0f, dark);
        canvas.Rect(90.0f, 74.0f, 104.0f, 140.0f, dark);
        canvas.Disc({31.0f, 142.0f}, 7.0f, skin);
        canvas.Disc({97.0f, 142.0f}, 7.0f, skin);
        canvas.Rect(56.0f, 58.0f, 72.0f, 72.0f, skin);
        // The helmet is a whole disc; the face, painted over it 11 pixels lower, leaves its top
        // showing. The band, from 28 to 35, then covers the face's upper edge at 30.
        canvas.Disc({64.0f, 36.0f}, 21.0f, dark);
        canvas.Disc({64.0f, 47.0f}, 17.0f, skin);
        canvas.Rect(43.0f, 28.0f, 85.0f, 35.0f, glm::vec4(band, 1.0f));
        canvas.Disc({57.0f, 48.0f}, 2.5f, {0.1f, 0.1f, 0.1f, 1.0f});
        canvas.Disc({71.0f, 48.0f}, 2.5f, {0.1f, 0.1f, 0.1f, 1.0f});
        // Seventy small rectangles, each a pixel right of the last and 0.55 higher, form a slanted
        // bar from (20, 128) to about (89, 90).
        for (int i = 0; i < 70; ++i) {
            auto t = static_cast<float>(i);
            canvas.Rect(20.0f + t, 128.0f - t * 0.55f, 26.0f + t, 136.0f - t * 0.55f, gun);
        }
        return canvas.Done();
    });
}

Sprite Badge(std::string name, int size, glm::vec3 colour, Sign sign)
{
    int s = std::clamp(size, 16, 256);
    return Sprite::Painted(std::move(name), size, size, [s, colour, sign] {
        Canvas canvas(s, s);
        auto f = static_cast<float>(s);
        glm::vec2 c(f * 0.5f);
        canvas.Disc(c, f * 0.48f, {0.05f, 0.05f, 0.07f, 0.9f});
        canvas.Disc(c, f * 0.42f, glm::vec4(colour, 1.0f));
        glm::vec4 ink(0.08f, 0.08f, 0.10f, 1.0f);
        // Signs are measured in sixteenths of the badge, so they scale with it: at 96 pixels u is
        // 6.
        float u = f / 16.0f;
        switch (sign) {
        case Sign::Crosshair:
            canvas.Disc(c, 4.5f * u, ink);
            canvas.Disc(c, 3.5f * u, glm::vec4(colour, 1.0f));
            canvas.Rect(c.x - 0.5f * u, c.y - 6.0f * u, c.x + 0.5f * u, c.y + 6.0f * u, ink);
            canvas.Rect(c.x - 6.0f * u, c.y - 0.5f * u, c.x + 6.0f * u, c.y + 0.5f * u, ink);
            break;
        case Sign::Head:
            canvas.Disc({c.x, c.y - 1.0f * u}, 3.5f * u, ink);
            canvas.Rect(c.x - 4.5f * u, c.y + 3.0f * u, c.x + 4.5f * u, c.y + 5.5f * u, ink);
            break;
        case Sign::Crate:
            canvas.Rect(c.x - 4.5f * u, c.y - 4.5f * u, c.x + 4.5f * u, c.y + 4.5f * u, ink);
            canvas.Rect(c.x - 3.5f * u, c.y - 3.5f * u, c.x + 3.5f * u, c.y + 3.5f * u, glm::vec4(colour * 0.8f, 1.0f));
            canvas.Rect(c.x - 4.5f * u, c.y - 0.5f * u, c.x + 4.5f * u, c.y + 0.5f * u, ink);
            break;
        case Sign::Star:
            for (int i = 0; i < 5; ++i) {
                // Steps of 72 degrees from -90, which points up because y grows down the page. The
                // points' inner edges lie 1.9u from the middle, so the centre disc of 2.8u joins
                // them into one shape.
                float a = static_cast<float>(i) * 1.2566f - 1.5708f;
                canvas.Disc(c + glm::vec2(std::cos(a), std::sin(a)) * 3.5f * u, 1.6f * u, ink);
            }
            canvas.Disc(c, 2.8f * u, ink);
            break;
        }
        return canvas.Done();
    });
}

} // namespace dz::content
