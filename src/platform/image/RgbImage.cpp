/*
 * Keeps a picture as one tightly packed byte array and turns it to and from PNG through stb. Pixel
 * access goes through one offset formula, and At and Set check bounds before using it. The array
 * always holds width * height * 3 bytes, which the encoder and the copy from the decoder both rely
 * on.
 */
#include "platform/image/RgbImage.hpp"

#include "platform/io/Files.hpp"

#include <algorithm>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace dz {

namespace {

// Widened before multiplying, so a large picture does not overflow int. With width 4, pixel (1, 2)
// starts at (2 * 4 + 1) * 3 = 27. Callers check the bounds first.
std::size_t Offset(int width, int x, int y)
{
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
}

} // namespace

RgbImage::RgbImage(int width, int height, Rgb fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      rgb_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3)
{
    FillRect(0, 0, width_, height_, fill);
}

RgbImage RgbImage::FromRgbaBottomUp(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    RgbImage image(width, height, Rgb{});
    // Four source bytes are needed for every three stored; a shorter buffer gives an all-black
    // picture of the requested size.
    if (rgba.size() < image.rgb_.size() / 3 * 4) {
        return image;
    }
    for (int y = 0; y < image.height_; ++y) {
        for (int x = 0; x < image.width_; ++x) {
            // Flips the rows: with height 3, row 0 is read from source row 2.
            std::size_t from = (static_cast<std::size_t>(image.height_ - 1 - y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) *
                               4;
            std::size_t to = Offset(image.width_, x, y);
            image.rgb_[to] = rgba[from];
            image.rgb_[to + 1] = rgba[from + 1];
            image.rgb_[to + 2] = rgba[from + 2];
        }
    }
    return image;
}

Rgb RgbImage::At(int x, int y) const
{
    if (!Contains(x, y)) {
        return {};
    }
    std::size_t at = Offset(width_, x, y);
    return Rgb{rgb_[at], rgb_[at + 1], rgb_[at + 2]};
}

glm::vec3 RgbImage::UnitAt(int x, int y) const
{
    Rgb c = At(x, y);
    return glm::vec3(c.r, c.g, c.b) / 255.0f;
}

void RgbImage::Set(int x, int y, Rgb colour)
{
    if (!Contains(x, y)) {
        return;
    }
    std::size_t at = Offset(width_, x, y);
    rgb_[at] = colour.r;
    rgb_[at + 1] = colour.g;
    rgb_[at + 2] = colour.b;
}

void RgbImage::FillRect(int x0, int y0, int x1, int y1, Rgb colour)
{
    // Clamping keeps the loops inside the picture, and reversed corners paint nothing. At width
    // 10, x from -5 to 3 paints columns 0 to 2.
    x0 = std::clamp(x0, 0, width_);
    x1 = std::clamp(x1, 0, width_);
    y0 = std::clamp(y0, 0, height_);
    y1 = std::clamp(y1, 0, height_);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Set(x, y, colour);
        }
    }
}

bool RgbImage::WritePng(const std::filesystem::path& file, std::string& why) const
{
    if (width_ <= 0 || height_ <= 0) {
        why = "an empty picture";
        return false;
    }
    // Encoded fully in memory first, so a failed encoding never touches the file.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, width_, height_, 3, rgb_.data(), width_ * 3) == 0) {
        why = "cannot encode the picture";
        return false;
    }
    // Replaced whole where a file is, written in place where a device or a pipe is.
    return WriteOutputFile(file, png, why);
}

std::optional<RgbImage> RgbImage::ReadPng(const std::filesystem::path& file, std::string& why)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
    if (pixels == nullptr) {
        why = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "cannot read the picture";
        return std::nullopt;
    }
    // stb was asked for 3 channels, so its buffer is exactly as long as rgb_.
    RgbImage image(width, height, Rgb{});
    std::copy_n(pixels, image.rgb_.size(), image.rgb_.begin());
    stbi_image_free(pixels);
    return image;
}

} // namespace dz
