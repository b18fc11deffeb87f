#include "app/Play.hpp"
#include "app/WindowSizePrefs.hpp"
#include "support/TempDir.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stb/stb_image.h>

namespace dz::app {
namespace {

TEST(PlayTest, OffscreenScreenshotOfARealLevelShowsItsObjects)
{
    test::TempDir dir;
    PlayOptions options;
    options.offscreen = true;
    options.screenshot = dir.Path() / "match.png";
    options.at = 5.0;
    options.width = 320;
    options.height = 180;
    std::ostringstream out, err;
    int code = RunPlay(options, out, err);
    if (code == kExitNoRenderer) {
        GTEST_SKIP() << err.str();
    }
    ASSERT_EQ(code, kExitOk) << err.str();
    int w = 0, h = 0, n = 0;
    unsigned char* rgb = stbi_load(options.screenshot->c_str(), &w, &h, &n, 3);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    // More than sky: the level's solids are drawn, each shape in shades of its colour.
    std::set<int> colours;
    for (int i = 0; i < w * h; i += 7) {
        colours.insert((rgb[i * 3] << 16) | (rgb[i * 3 + 1] << 8) | rgb[i * 3 + 2]);
    }
    stbi_image_free(rgb);
    EXPECT_GT(colours.size(), 5u);
}

// During the flight the camera rides with the helicopter and looks down past it: the helicopter at the middle of
// the picture, the map's ground filling much of the rest, not an empty sky.
TEST(PlayTest, TheFlightShowsTheHelicopterOverTheMap)
{
    for (double at : {20.0, 30.0}) {
        SCOPED_TRACE(at);
        test::TempDir dir;
        PlayOptions options;
        options.offscreen = true;
        options.screenshot = dir.Path() / "flight.png";
        options.at = at;
        std::ostringstream out, err;
        int code = RunPlay(options, out, err);
        if (code == kExitNoRenderer) {
            GTEST_SKIP() << err.str();
        }
        ASSERT_EQ(code, kExitOk) << err.str();
        int w = 0, h = 0, n = 0;
        unsigned char* rgb = stbi_load(options.screenshot->c_str(), &w, &h, &n, 3);
        ASSERT_NE(rgb, nullptr);
        auto at3 = [&](int x, int y) {
            return rgb + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
        };
        int ground = 0;
        int samples = 0;
        for (int y = 0; y < h; y += 8) {
            for (int x = 0; x < w; x += 8) {
                const unsigned char* c = at3(x, y);
                ground += c[1] > c[0] + 20 && c[1] > c[2] + 10 ? 1 : 0;
                ++samples;
            }
        }
        EXPECT_GT(ground, samples / 3) << "the map's ground fills a third of the picture";
        // The helicopter's body and rotor at the middle, darker than the ground and the sky around them.
        int body = 0;
        for (int y = h / 2 - 30; y < h / 2 + 30; ++y) {
            for (int x = w / 2 - 40; x < w / 2 + 40; ++x) {
                const unsigned char* c = at3(x, y);
                body += c[0] + c[1] + c[2] < 180 ? 1 : 0;
            }
        }
        stbi_image_free(rgb);
        EXPECT_GT(body, 60) << "the helicopter at the middle";
    }
}

TEST(PlayTest, OffscreenWantsAPictureAndAPictureWantsOffscreen)
{
    PlayOptions options;
    options.offscreen = true;
    std::ostringstream out, err;
    EXPECT_EQ(RunPlay(options, out, err), kExitUsage);
    EXPECT_NE(err.str().find("--screenshot"), std::string::npos);
    options.offscreen = false;
    options.screenshot = "shot.png";
    EXPECT_EQ(RunPlay(options, out, err), kExitUsage);
    EXPECT_NE(err.str().find("takes --offscreen"), std::string::npos);
    options.offscreen = true;
    options.record = "mine.txt";
    EXPECT_EQ(RunPlay(options, out, err), kExitUsage);
    EXPECT_NE(err.str().find("a picture has no player"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("mine.txt"));
}

// A picture that could never be written is refused before the first frame; one whose write fails at the end
// (a full device, written in place and never replaced) is a failure of its own.
TEST(PlayTest, AnUnwritablePictureIsAFailure)
{
    test::TempDir dir;
    PlayOptions options;
    options.offscreen = true;
    options.at = 0.1;
    options.screenshot = dir.Path() / "missing" / "shot.png";
    std::ostringstream out, err;
    EXPECT_EQ(RunPlay(options, out, err), kExitUsage);
    EXPECT_NE(err.str().find("is not in an existing folder"), std::string::npos) << err.str();

    options.screenshot = "/dev/full";
    err.str("");
    int code = RunPlay(options, out, err);
    if (code == kExitNoRenderer) {
        GTEST_SKIP() << err.str();
    }
    EXPECT_EQ(code, kExitOutputFailed) << err.str();
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(PlayTest, ClosingTheWindowEndsThePlayAndARecordingThatCouldNeverBeWrittenIsRefusedAtOnce)
{
    test::TempDir dir;
    PlayOptions options;
    options.width = 160;
    options.height = 90;
    options.record = dir.Path() / "missing" / "mine.txt";
    int frames = 0;
    options.events = [&frames](World&) {
        std::vector<WindowEvent> events;
        if (++frames == 3) {
            events.emplace_back();
            events.back().kind = WindowEvent::Kind::Close;
        }
        return events;
    };
    std::ostringstream out, err;
    // A recording that could never be written is refused before the first frame, not when the game is over.
    EXPECT_EQ(RunPlay(options, out, err), kExitUsage);
    EXPECT_EQ(frames, 0);
    EXPECT_NE(err.str().find("is not in an existing folder"), std::string::npos) << err.str();
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));

    options.record = dir.Path() / "mine.txt";
    frames = 0;
    EXPECT_EQ(RunPlay(options, out, err), kExitOk) << err.str();
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "mine.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "mine.txt.partial"));
}

// A window play that the player resizes, closing on the fourth frame; the interface dump says what size the
// window opened at.
int PlayResizedTo(const std::filesystem::path& data, std::optional<WindowSize> resize,
                  const std::filesystem::path& dump, PlayOptions options, std::ostream& err)
{
    options.game.dataDir = data;
    options.game.uiDump = dump;
    int frames = 0;
    options.events = [&frames, resize](World&) {
        std::vector<WindowEvent> events;
        ++frames;
        if (frames == 2 && resize) {
            events.emplace_back();
            events.back().kind = WindowEvent::Kind::Resized;
            events.back().width = resize->width;
            events.back().height = resize->height;
        }
        if (frames == 4) {
            events.emplace_back();
            events.back().kind = WindowEvent::Kind::Close;
        }
        return events;
    };
    std::ostringstream out;
    return RunPlay(options, out, err);
}

WindowSize DumpedSize(const std::filesystem::path& dump)
{
    std::ifstream in(dump);
    nlohmann::json ui = nlohmann::json::parse(in, nullptr, false);
    if (!ui.is_object() || !ui.contains("width") || !ui.contains("height")) {
        return {};
    }
    return {ui["width"].get<int>(), ui["height"].get<int>()};
}

TEST(PlayTest, TheWindowOpensAtTheSizeThePlayerLeftItAtUnlessASizeIsGiven)
{
    test::TempDir dir;
    std::filesystem::path dump = dir.Path() / "ui.json";
    std::ostringstream err;
    PlayOptions options;
    options.width = 160;
    options.height = 90;
    options.game.start = "MainMenu";
    int code = PlayResizedTo(dir.Path(), WindowSize{200, 120}, dump, options, err);
    if (code == kExitNoRenderer) {
        GTEST_SKIP() << err.str();
    }
    ASSERT_EQ(code, kExitOk) << err.str();
    EXPECT_EQ(ReadWindowSize(dir.Path()), (WindowSize{200, 120})) << "kept at the close";

    PlayOptions next;
    next.game.start = "MainMenu";
    ASSERT_EQ(PlayResizedTo(dir.Path(), std::nullopt, dump, next, err), kExitOk) << err.str();
    EXPECT_EQ(DumpedSize(dump), (WindowSize{200, 120})) << "a second play opens at the size left";

    PlayOptions given = next;
    given.width = 240;
    given.height = 100;
    given.sizeGiven = true;
    ASSERT_EQ(PlayResizedTo(dir.Path(), std::nullopt, dump, given, err), kExitOk) << err.str();
    EXPECT_EQ(DumpedSize(dump), (WindowSize{240, 100})) << "--width and --height win";
    EXPECT_EQ(ReadWindowSize(dir.Path()), (WindowSize{200, 120})) << "a size given once is not a size left";

    // A picture is of the size asked for, whatever the window was left at.
    PlayOptions picture;
    picture.offscreen = true;
    picture.screenshot = dir.Path() / "shot.png";
    picture.game.dataDir = dir.Path();
    picture.game.start = "MainMenu";
    std::ostringstream out;
    ASSERT_EQ(RunPlay(picture, out, err), kExitOk) << err.str();
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info(picture.screenshot->c_str(), &w, &h, &channels));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
}

} // namespace
} // namespace dz::app
