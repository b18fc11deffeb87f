#include "progression/ProgressFile.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Any bytes as an achievements progress file. Whatever reads as records must write back to a file that reads as
// the same records, or a save would change the player's progress.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto records = dz::ReadProgressFile(text, why);
    if (!records) {
        if (why.empty()) {
            std::abort();
        }
        return 0;
    }
    auto again = dz::ReadProgressFile(dz::WriteProgressFile(*records), why);
    if (!again || *again != *records) {
        std::abort();
    }
    return 0;
}
