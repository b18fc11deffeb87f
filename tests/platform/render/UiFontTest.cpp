/*
 * Checks that a font loads from a usable file and yields null otherwise, and that measured widths
 * and laid-out glyphs agree with the size and start point asked for.
 */
#include "platform/render/UiFont.hpp"
#include "support/TempDir.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace dz {
namespace {

TEST(UiFontTest, AFileThatIsNoFontGivesNoFont)
{
    test::TempDir dir;
    EXPECT_EQ(UiFont::Load(dir.Path() / "missing.ttf"), nullptr);
    std::ofstream(dir.Path() / "notes.ttf") << "not a font at all, only words";
    EXPECT_EQ(UiFont::Load(dir.Path() / "notes.ttf"), nullptr);
    // Opening the stream and dropping it at once leaves a file of zero bytes.
    std::ofstream(dir.Path() / "empty.ttf");
    EXPECT_EQ(UiFont::Load(dir.Path() / "empty.ttf"), nullptr);
}

TEST(UiFontTest, TextIsLaidOutLeftToRightAtTheSizeAsked)
{
    std::unique_ptr<UiFont> font = UiFont::Load(UiFont::kDefaultFile);
    if (!font) {
        GTEST_SKIP() << "no font at " << UiFont::kDefaultFile << " (fonts-dejavu-core)";
    }
    float small = font->Measure("Resume", 16.0f);
    EXPECT_GT(small, 20.0f);
    EXPECT_NEAR(font->Measure("Resume", 32.0f), small * 2.0f, 0.01f);
    EXPECT_GT(font->Measure("Resume game", 16.0f), small);
    std::vector<GlyphQuad> glyphs;
    // Five characters go in and four quads come out: H, i and two question marks. The point given
    // is the start of the baseline, with y growing downwards.
    font->Layout("Hi \x01\xff", 20.0f, {100.0f, 50.0f}, glyphs);
    // The space has no glyph; letters outside printable ASCII are drawn as question marks.
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_GE(glyphs[0].min.x, 100.0f);
    EXPECT_LT(glyphs[0].min.y, 50.0f) << "letters stand above the baseline";
    EXPECT_GT(glyphs[1].min.x, glyphs[0].min.x);
    // Both unprintable characters share one glyph, hence the same place in the texture.
    EXPECT_EQ(glyphs[2].uvMin, glyphs[3].uvMin);
}

} // namespace
} // namespace dz
