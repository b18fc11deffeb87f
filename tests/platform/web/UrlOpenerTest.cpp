/*
 * Tests which addresses the opener accepts and how it passes them on. Open checks the address
 * first: a refused one gives a warning, an accepted one a url line on the timeline and then goes
 * to the handler or the desktop program. The result of Open tells whether the address was
 * accepted, so a handler or program that fails shows up only in the log. The desktop tests run a
 * real script and a path with no program behind it.
 */
#include "platform/web/UrlOpener.hpp"
#include "support/TempDir.hpp"
#include "support/WorldFixture.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace dz {
namespace {

class UrlOpenerTest : public test::WorldFixture {};

TEST_F(UrlOpenerTest, OpensOnlyAbsoluteWebAddressesAndRecordsEachOne)
{
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme may be in any case, and user, port and a bracketed IPv6 host are accepted.
    // Refused are other schemes, relative addresses, an empty host even when a user or port is
    // given, and a space or line break anywhere, including in front.
    const Case cases[] = {
        {"https://store.example.com/store/apps/developer?id=Quillmoor", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/x#top", true},
        {"https://user@example.com:8443/path", true},
        {"https://[::1]:8080/", true},
        {"", false},
        {"example.com/page", false},
        {"/store/apps/details?id=x", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"https://user@/nohost", false},
        {"https://:80/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nnext", false},
        {" https://example.com", false},
    };
    UrlOpener& opener = UrlOpener::Of(world);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Both records are emptied before each case, so the counts below belong to this address
        // alone.
        world.GetTimeline().ClearLines();
        GetLog().Clear();
        EXPECT_EQ(opener.Open(c.url), c.opened);
        std::vector<std::string> urls = Events("url");
        if (c.opened) {
            ASSERT_EQ(urls.size(), 1u);
            std::string expected = std::string(R"("url":")") + c.url + "\"";
            EXPECT_NE(urls[0].find(expected), std::string::npos) << urls[0];
            EXPECT_TRUE(GetLog().Lines().empty());
        } else {
            EXPECT_TRUE(urls.empty());
            ASSERT_EQ(GetLog().Lines().size(), 1u);
            EXPECT_EQ(GetLog().Lines()[0].level, LogLevel::Warning);
        }
    }
}

TEST_F(UrlOpenerTest, AHandlerSeesOnlyAcceptedAddressesAndItsFailureIsAWarning)
{
    std::vector<std::string> handed;
    // The handler captures this by reference, so changing it later makes the same handler fail.
    bool succeed = true;
    UrlOpener& opener = UrlOpener::Of(world);
    opener.SetHandler([&](const std::string& url) {
        handed.push_back(url);
        return succeed;
    });
    EXPECT_FALSE(opener.Open("file:///tmp/x"));
    EXPECT_TRUE(opener.Open("https://example.com/ok"));
    succeed = false;
    // Still true: the address was accepted and recorded, and the handler's failure is reported as
    // a warning.
    EXPECT_TRUE(opener.Open("https://example.com/fails"));
    // The file address is absent because it was refused before the handler was called.
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.com/ok", "https://example.com/fails"}));
    EXPECT_EQ(Events("url").size(), 2u);
    EXPECT_EQ(GetLog().Count("Open URL: the desktop could not open https://example.com/fails"), 1u);
}

// The desktop opener gets the address as its one argument, with no shell to read what is in it.
TEST(UrlOpenerDesktop, HandsTheAddressToTheOpenerProgramAsOneArgument)
{
    test::TempDir dir;
    std::filesystem::path opener = dir.Path() / "opener";
    std::filesystem::path out = dir.Path() / "args";
    {
        // The inner block closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream script(opener);
        // The script writes the number of its arguments and then the first one, each on its own
        // line.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Holds characters that a shell would act on, such as $( ), backquotes, a semicolon, an
    // ampersand and a star.
    const std::string url = "https://example.com/a?q=$(touch%20pwned);b=`id`&c=*";
    {
        World world(WorldOptions::Quiet());
        UrlOpener& service = UrlOpener::Of(world);
        service.UseDesktopOpener(opener.string());
        ASSERT_TRUE(service.Open(url));
        world.Tick(1.0f / 60.0f);
        // The World waits for the opener when it ends.
    }
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    // A count of 1 and the unchanged address show that nothing split or expanded it on the way.
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "pwned"));
}

TEST(UrlOpenerDesktop, AMissingOpenerProgramIsAWarningNotACrash)
{
    World world(WorldOptions::Quiet());
    UrlOpener& service = UrlOpener::Of(world);
    service.UseDesktopOpener("/nonexistent/dropzone-no-such-opener");
    // The address itself is fine, so Open returns true; that the program cannot be started is read
    // from the log afterwards.
    EXPECT_TRUE(service.Open("https://example.com"));
    world.Tick(1.0f / 60.0f);
    bool warned = false;
    for (const LogLine& line : world.GetLog().Lines()) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message open.
        warned = warned || line.text.rfind("Open URL: cannot start /nonexistent/dropzone-no-such-opener", 0) == 0;
    }
    EXPECT_TRUE(warned);
}

} // namespace
} // namespace dz
