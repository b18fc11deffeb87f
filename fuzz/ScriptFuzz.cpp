#include "app/Script.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Any bytes as an input script: a parse gives steps or the first bad line, and every step describes itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view source(reinterpret_cast<const char*>(data), size);
    dz::app::ScriptParseError error;
    auto script = dz::app::Script::Parse(source, error);
    if (!script) {
        if (error.line <= 0 || error.message.empty()) {
            std::abort();
        }
        return 0;
    }
    for (const dz::app::ScriptStep& step : script->Steps()) {
        if (dz::app::Script::Describe(step).empty()) {
            std::abort();
        }
    }
    return 0;
}
