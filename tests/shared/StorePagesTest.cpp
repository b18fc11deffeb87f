/*
 * Checks how store addresses are put together: host, path, then an id that is percent-encoded.
 */
#include "shared/StorePages.hpp"
#include "platform/web/UrlOpener.hpp"

#include <gtest/gtest.h>
#include <string>

namespace dz::store {
namespace {

TEST(StorePages, DeveloperAndDetailsPagesOnTheConfiguredStore)
{
    std::string host(Host());
    EXPECT_EQ(DeveloperPage(), host + "/store/apps/developer?id=" + std::string(PublisherName()));
    EXPECT_EQ(AppDetailsPage("com.quillmoor.dropzone"), host + "/store/apps/details?id=com.quillmoor.dropzone");
    EXPECT_TRUE(UrlOpener::IsOpenable(DeveloperPage()));
}

TEST(StorePages, AnIdCanOnlyBeTheQueryValue)
{
    std::string host(Host());
    // Characters with a meaning in a URL are escaped, so & becomes %26 and cannot begin a second
    // parameter.
    EXPECT_EQ(Page("/p", "a&b=c d#e/f?"), host + "/p?id=a%26b%3Dc%20d%23e%2Ff%3F");
    EXPECT_EQ(Page("/p", ""), host + "/p?id=");
}

} // namespace
} // namespace dz::store
