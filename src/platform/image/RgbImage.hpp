#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace dz {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A picture in memory, 8-bit RGB, rows from the top: what the renderer reads back from the graphics side and
// what the tools that draw without any graphics library (the batch's map of a level) paint, and its PNG file.
// Every picture the program writes goes through WritePng. Drawing outside the picture is clipped, never an error.
class RgbImage {
  public:
    // An empty picture, 0 x 0.
    RgbImage() : RgbImage(0, 0, Rgb{}) {}
    RgbImage(int width, int height, Rgb fill);
    // A picture from 8-bit RGBA rows from the bottom up, as a graphics library reads its framebuffer back; the
    // alpha is dropped.
    static RgbImage FromRgbaBottomUp(int width, int height, const std::vector<std::uint8_t>& rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Black outside the picture.
    Rgb At(int x, int y) const;
    // The same with each channel from 0 to 1, as the renderer's colours are given.
    glm::vec3 UnitAt(int x, int y) const;
    void Set(int x, int y, Rgb colour);
    // The pixels from (x0, y0) up to, not including, (x1, y1).
    void FillRect(int x0, int y0, int x1, int y1, Rgb colour);

    // Written beside the file and moved over it, so a failed write leaves an older picture as it was. False with
    // why when it cannot be written (an empty picture cannot).
    bool WritePng(const std::filesystem::path& file, std::string& why) const;
    // Any picture stb_image reads, as RGB; nothing with why when it cannot.
    static std::optional<RgbImage> ReadPng(const std::filesystem::path& file, std::string& why);

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgb_;
};

} // namespace dz
