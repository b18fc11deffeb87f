#pragma once

#include <cstdint>
#include <filesystem>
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

// Writes 8-bit RGB rows from the top as a PNG beside the file and moves it over the file, so a failed write
// leaves an older picture as it was. False with why when it cannot be written.
bool WriteRgbPng(const std::filesystem::path& file, int width, int height, const std::uint8_t* rgb, std::string& why);

// A picture in memory, 8-bit RGB, rows from the top, for the tools that draw one without any graphics library
// (the batch's map of a level), and its PNG file. Drawing outside the picture is clipped, never an error.
class RgbImage {
  public:
    RgbImage(int width, int height, Rgb fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Black outside the picture.
    Rgb At(int x, int y) const;
    void Set(int x, int y, Rgb colour);
    // The pixels from (x0, y0) up to, not including, (x1, y1).
    void FillRect(int x0, int y0, int x1, int y1, Rgb colour);

    // As WriteRgbPng.
    bool WritePng(const std::filesystem::path& file, std::string& why) const;
    // Any picture stb_image reads, as RGB; nothing with why when it cannot.
    static std::optional<RgbImage> ReadPng(const std::filesystem::path& file, std::string& why);

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgb_;
};

} // namespace dz
