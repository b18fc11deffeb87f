#pragma once

#include <array>
#include <cstring>

namespace dz {

// The bytes of a member-function pointer: names a sequence or a delayed call of one component, so that
// starting it again replaces it and cancelling it by name finds it.
struct MemberKey {
    std::array<unsigned char, 16> bytes{};

    template <class F> static MemberKey Of(F fn)
    {
        static_assert(sizeof(F) <= sizeof(MemberKey::bytes), "member pointer too large for a key");
        MemberKey key;
        std::memcpy(key.bytes.data(), &fn, sizeof fn);
        return key;
    }
    bool operator==(const MemberKey&) const = default;
};

} // namespace dz
