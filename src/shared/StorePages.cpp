/*
 * Builds the outbound web addresses from three string macros that the build may set beforehand.
 * DeveloperPage and AppDetailsPage only choose a path and an id; Page joins them to the host and
 * has AppendEncoded escape the id.
 */
#include "shared/StorePages.hpp"

#ifndef DZ_STORE_HOST
#define DZ_STORE_HOST "https://store.example.com"
#endif
#ifndef DZ_STORE_PUBLISHER
#define DZ_STORE_PUBLISHER "Quillmoor"
#endif
#ifndef DZ_PRIVACY_SITE
#define DZ_PRIVACY_SITE "https://sites.example.com"
#endif

namespace dz::store {

namespace {

void AppendEncoded(std::string& out, std::string_view text)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : text) {
        // A plain char can be signed, so without this a byte above 0x7f would give a negative
        // index into kHex.
        auto u = static_cast<unsigned char>(c);
        bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                          u == '.' || u == '_' || u == '~';
        if (unreserved) {
            out += c;
        } else {
            // A space, 0x20, becomes %20; a multi-byte UTF-8 letter is escaped byte by byte.
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0x0f];
        }
    }
}

} // namespace

std::string_view Host()
{
    return DZ_STORE_HOST;
}
std::string_view PublisherName()
{
    return DZ_STORE_PUBLISHER;
}

std::string Page(std::string_view path, std::string_view id)
{
    std::string url(Host());
    url += path;
    url += "?id=";
    AppendEncoded(url, id);
    return url;
}

std::string DeveloperPage()
{
    return Page("/store/apps/developer", PublisherName());
}

std::string AppDetailsPage(std::string_view applicationId)
{
    return Page("/store/apps/details", applicationId);
}

std::string PrivacyPolicyPage()
{
    return std::string(DZ_PRIVACY_SITE) + "/view/vantrel/home";
}

} // namespace dz::store
