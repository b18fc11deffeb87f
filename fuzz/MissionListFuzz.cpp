#include "progression/MissionList.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Any bytes as a downloaded mission list: the reader gives a list or a reason, never anything else.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto list = dz::ReadMissionList(text, why);
    if (!list && why.empty()) {
        std::abort();
    }
    return 0;
}
