#pragma once

#include <cstdint>

namespace dz {

// A set of the 32 object layers (GameObject::Layer 0-31), one bit each: the layers a ray cast may hit.
// A plain value; designers set one per field (`hitLayer`, `heliStairsLayer`...).
class LayerMask {
  public:
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : bits_(bits) {}

    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // Layers outside 0-31 add nothing, as GameObject::SetLayer keeps layers inside that range.
    static constexpr LayerMask Of(int layer) { return Nothing().With(layer); }

    constexpr LayerMask With(int layer) const { return InRange(layer) ? LayerMask(bits_ | Bit(layer)) : *this; }
    constexpr LayerMask Without(int layer) const { return InRange(layer) ? LayerMask(bits_ & ~Bit(layer)) : *this; }
    constexpr bool Contains(int layer) const { return InRange(layer) && (bits_ & Bit(layer)) != 0; }
    constexpr std::uint32_t Bits() const { return bits_; }

    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(bits_ | other.bits_); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(bits_ & other.bits_); }
    constexpr LayerMask operator~() const { return LayerMask(~bits_); }
    constexpr bool operator==(const LayerMask&) const = default;

  private:
    static constexpr bool InRange(int layer) { return layer >= 0 && layer < 32; }
    static constexpr std::uint32_t Bit(int layer) { return std::uint32_t{1} << static_cast<unsigned>(layer); }

    std::uint32_t bits_ = 0;
};

} // namespace dz
