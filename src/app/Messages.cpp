/*
 * Makes text fit for stderr: Quoted escapes and shortens outside input, and PrintLog writes out
 * the log's lines.
 */
#include "app/Messages.hpp"

#include "platform/log/Log.hpp"

#include <cstdio>
#include <ostream>

namespace dz::app {

std::string Quoted(std::string_view text)
{
    std::string out = "'";
    std::size_t shown = 0;
    for (char c : text) {
        // Input bytes are counted, not the escapes they turn into: 60 bytes are shown whole, 61
        // give 60 and the dots.
        if (shown == kQuotedMax) {
            out += "...";
            break;
        }
        ++shown;
        // Where char is signed, bytes from 0x80 up are negative and would be taken for control
        // bytes below.
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02x", byte);
                out += hex;
            } else {
                out.push_back(c);
            }
        }
    }
    out += "'";
    return out;
}

void PrintLog(const Log& log, std::ostream& out)
{
    for (const auto& line : log.Lines()) {
        out << '[' << LogLevelName(line.level) << "] " << line.text << '\n';
    }
}

} // namespace dz::app
