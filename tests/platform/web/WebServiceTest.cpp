/*
 * Runs web requests against small servers on loopback and checks how they end. A test sets up its
 * routes, starts requests with Get and then calls Step; answers are handed over at the start of a
 * frame, so a request's status, text, picture or error is read after the step. The service and its
 * default options belong to the fixture's world, and a test copies those defaults when a limit is
 * meant for some requests and not for others. Timeline lines and the log are read back to check
 * what was recorded.
 */
#include "platform/web/WebService.hpp"
#include "platform/web/Reachability.hpp"
#include "support/HttpServer.hpp"
#include "support/WorldFixture.hpp"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace dz {
namespace {

class WebServiceTest : public test::WorldFixture {
  protected:
    WebServiceTest()
    {
        // Short enough that the time-out case stays quick, long enough for a loaded machine's loopback.
        web.Defaults().connectTimeoutMs = 2000;
        // The total limit is the lower of the two, so it is what ends a request to a server that
        // never answers, about 0.7 seconds into the waiting step.
        web.Defaults().totalTimeoutMs = 700;
    }
    // The world belongs to the base class, so it is already built when this reference is bound,
    // and the constructor body can set the defaults through it.
    WebService& web = WebService::Of(world);
    test::HttpServer server;
};

TEST_F(WebServiceTest, AnAnswerArrivesAtTheStartOfTheNextFrameWithItsTimelineLines)
{
    server.Route("/list.json", 200, R"([{"name":"A"}])");
    auto request = web.Get(server.Url("/list.json"));
    EXPECT_FALSE(request->IsDone());
    Step();
    ASSERT_TRUE(request->IsDone());
    EXPECT_TRUE(request->Succeeded());
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), R"([{"name":"A"}])");
    EXPECT_EQ(request->Image(), nullptr);
    auto lines = Events("web");
    ASSERT_EQ(lines.size(), 2u);
    // Get writes its line before any step, hence frame 0; the result line below carries frame 1,
    // the step that delivered the answer. The shared id 1 ties the two together.
    EXPECT_NE(lines[0].find(R"("f":0,"ev":"web","event":"get","id":1,"url":")" + server.Url("/list.json")),
              std::string::npos)
        << lines[0];
    // The 14 bytes are the whole body: two brackets, two braces, the quoted name with six
    // characters, a colon and the quoted A with three.
    EXPECT_NE(lines[1].find(R"("f":1,"ev":"web","event":"result","id":1,"status":200,"bytes":14)"), std::string::npos)
        << lines[1];
    EXPECT_EQ(web.Pending(), 0u);
}

TEST_F(WebServiceTest, FailuresEndWithAFixedErrorAndNoBody)
{
    test::SilentServer silent;
    std::string big(3000, 'x');
    server.Route("/missing", 404, "gone");
    server.Route("/error", 500, "boom");
    server.Route("/big", 200, big);
    // A chunked answer does not announce its length, so here the size limit has to act on the
    // bytes as they arrive and cannot rest on a header.
    server.RouteChunked("/big-chunked", big);
    // This route leads back to itself, so following it ends only at the redirect limit.
    server.Redirect("/loop", 302, "/loop");
    server.Redirect("/to-file", 302, "file:///etc/passwd");
    struct Case {
        std::string url;
        std::string error;
        long status;
    };
    // The expected status is that of the last answer received, so a failure may still carry 404,
    // 302 or even 200 when the body is too large. It is 0 where no answer came at all.
    const std::vector<Case> cases = {
        {server.Url("/missing"), "HTTP 404", 404},
        {server.Url("/error"), "HTTP 500", 500},
        {server.Url("/big"), "body larger than 1000 bytes", 200},
        {server.Url("/big-chunked"), "body larger than 1000 bytes", 200},
        {server.Url("/loop"), "Number of redirects hit maximum amount", 302},
        {server.Url("/to-file"), "Unsupported protocol", 302},
        {test::RefusedUrl("/x"), "Couldn't connect to server", 0},
        {silent.Url("/never"), "Timeout was reached", 0},
    };
    WebRequestOptions options = web.Defaults();
    options.maxBodyBytes = 1000;
    std::vector<std::shared_ptr<const WebRequest>> requests;
    for (const Case& c : cases) {
        requests.push_back(web.Get(c.url, options));
    }
    // All run at once; the next frame waits for the slowest, the time-out.
    Step();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(requests[i]->IsDone());
        EXPECT_FALSE(requests[i]->Succeeded());
        EXPECT_EQ(requests[i]->Error(), cases[i].error);
        EXPECT_EQ(requests[i]->Status(), cases[i].status);
        EXPECT_TRUE(requests[i]->Text().empty());
    }
    // Delivered in request order whatever order they finished in.
    auto lines = Events("web");
    // Eight requests give sixteen lines, first the eight from Get and then the eight results, so
    // the result of request i is at index 8 + i and carries id i + 1. The comma in the search text
    // keeps id 1 from matching 10.
    ASSERT_EQ(lines.size(), 2 * cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NE(lines[cases.size() + i].find("\"id\":" + std::to_string(i + 1) + ","), std::string::npos);
    }
    // The first address was really asked once, so the failure comes from the target of the
    // redirect and not from a refusal up front.
    EXPECT_EQ(server.Hits("/to-file"), 1);
}

TEST_F(WebServiceTest, OnlyAbsoluteWebAddressesAreRequested)
{
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "/relative/list.json", "", "ftp://x/y", "http://a b/"}) {
        SCOPED_TRACE(url);
        // Cleared for each address, so that the single line counted below is this address's own
        // warning and not one left by the address before.
        GetLog().Clear();
        auto request = web.Get(url);
        Step();
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Error(), "not an absolute http or https address");
        ASSERT_EQ(GetLog().Lines().size(), 1u);
        EXPECT_EQ(GetLog().Lines()[0].level, LogLevel::Warning);
    }
}

TEST_F(WebServiceTest, RedirectsAreFollowedWithinTheLimit)
{
    server.Redirect("/old", 301, "/new");
    server.Route("/new", 200, "[]");
    auto request = web.Get(server.Url("/old"));
    Step();
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->Text(), "[]");
}

TEST_F(WebServiceTest, PicturesAreDecodedOrFail)
{
    server.Route("/ok.png", 200, test::TinyPng(), "image/png");
    server.Route("/text.png", 200, "this is no picture", "image/png");
    // The signature and header chunk of a PNG take 33 bytes, so a cut at 40 leaves the picture's
    // size readable but no pixel data behind it.
    server.Route("/cut.png", 200, test::TinyPng().substr(0, 40), "image/png");
    WebRequestOptions options = web.Defaults();
    options.decodeImage = true;
    auto ok = web.Get(server.Url("/ok.png"), options);
    auto text = web.Get(server.Url("/text.png"), options);
    auto cut = web.Get(server.Url("/cut.png"), options);
    // Changed after the first three calls and before the step: the first request still succeeds
    // with its picture 2 pixels wide, so a request keeps the options it was started with.
    options.maxImageSide = 1;
    auto wide = web.Get(server.Url("/ok.png"), options);
    Step();
    ASSERT_TRUE(ok->Succeeded()) << ok->Error();
    ASSERT_NE(ok->Image(), nullptr);
    EXPECT_EQ(ok->Image()->width, 2);
    EXPECT_EQ(ok->Image()->height, 1);
    // Two pixels of four bytes each in the order red, green, blue, alpha: one opaque red, one
    // opaque green.
    EXPECT_EQ(ok->Image()->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
    EXPECT_EQ(text->Error(), "picture does not decode");
    EXPECT_EQ(cut->Error(), "picture does not decode");
    EXPECT_EQ(wide->Error(), "picture larger than 1 pixels a side");
    EXPECT_EQ(wide->Image(), nullptr);
}

// Decoded pictures count against the budget while their requests live: one past it fails with a clear error
// and no pixels, and dropping the held pictures makes room again.
TEST_F(WebServiceTest, DecodedPicturesAreHeldWithinAPixelBudget)
{
    server.Route("/ok.png", 200, test::TinyPng(), "image/png");
    server.Route("/wide.png", 200, test::GreyPng(4, 1), "image/png");
    // Each 2x1 picture holds 2 pixels: the first two bring the total to 4, and the third would
    // make it 6, over the budget of 5.
    web.SetPixelBudget(5);
    WebRequestOptions options = web.Defaults();
    options.decodeImage = true;
    auto first = web.Get(server.Url("/ok.png"), options);
    auto second = web.Get(server.Url("/ok.png"), options);
    auto third = web.Get(server.Url("/ok.png"), options);
    Step();
    EXPECT_TRUE(first->Succeeded()) << first->Error();
    EXPECT_TRUE(second->Succeeded()) << second->Error();
    EXPECT_EQ(third->Error(), "picture of 2x1 pixels over the budget of 5 decoded pixels held at once");
    EXPECT_EQ(third->Image(), nullptr);
    EXPECT_EQ(web.HeldPixels(), 4u);
    auto lines = Events("web");
    // The transfer itself went well, so the line keeps status 200 and the 72 bytes received beside
    // the error.
    EXPECT_NE(lines.back().find(R"("status":200,"bytes":72,"error":"picture of 2x1)"), std::string::npos)
        << lines.back();

    // With 4 pixels still held, a 4x1 picture would make 8 and fails; once the earlier requests
    // are dropped the same picture fits.
    auto wide = web.Get(server.Url("/wide.png"), options);
    Step();
    EXPECT_FALSE(wide->Succeeded());
    first.reset();
    second.reset();
    third.reset();
    EXPECT_EQ(web.HeldPixels(), 0u);
    wide = web.Get(server.Url("/wide.png"), options);
    Step();
    ASSERT_TRUE(wide->Succeeded()) << wide->Error();
    EXPECT_EQ(wide->Image()->width, 4);
    EXPECT_EQ(web.HeldPixels(), 4u);
}

// Offline nothing is sent: every request, pictures included, fails at the next frame with "offline".
TEST_F(WebServiceTest, OfflineEveryRequestFailsWithoutBeingSent)
{
    server.Route("/list.json", 200, "[]");
    Reachability::Of(world).SetInternetReachable(false);
    WebRequestOptions picture = web.Defaults();
    picture.decodeImage = true;
    auto list = web.Get(server.Url("/list.json"));
    auto pic = web.Get(server.Url("/list.json"), picture);
    // The address is checked ahead of the connection, so this request reports its bad address even
    // while offline.
    auto bad = web.Get("file:///etc/passwd");
    EXPECT_FALSE(list->IsDone());
    Step();
    ASSERT_TRUE(list->IsDone());
    EXPECT_EQ(list->Error(), "offline");
    EXPECT_EQ(list->Status(), 0);
    EXPECT_EQ(pic->Error(), "offline");
    EXPECT_EQ(bad->Error(), "not an absolute http or https address");
    EXPECT_EQ(server.Hits("/list.json"), 0);
    auto lines = Events("web");
    // Three lines from Get come first, then three results, so index 3 is the result of request 1.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[3].find(R"("event":"result","id":1,"status":0,"bytes":0,"error":"offline")"), std::string::npos)
        << lines[3];

    Reachability::Of(world).SetInternetReachable(true);
    auto again = web.Get(server.Url("/list.json"));
    Step();
    EXPECT_TRUE(again->Succeeded()) << again->Error();
    EXPECT_EQ(server.Hits("/list.json"), 1);
}

TEST_F(WebServiceTest, WhenReadyDeliveryNeverWaitsForAnAnswer)
{
    test::SilentServer silent;
    web.SetDelivery(WebService::Delivery::WhenReady);
    auto request = web.Get(silent.Url("/never"));
    Step(3);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(web.Pending(), 1u);
}

// The test programs reach loopback addresses only: a name elsewhere is never looked up, its request fails at the
// next frame, and the test's own server on 127.0.0.1 still answers.
TEST_F(WebServiceTest, InTheTestProgramsOnlyLoopbackAddressesAreRequested)
{
    server.Route("/list.json", 200, "[]");
    auto outside = web.Get("https://missions.example.com/list.json");
    // The host only begins like the loopback address, so a check of the prefix alone would wrongly
    // let it through.
    auto named = web.Get("http://127.0.0.1.example.com/x");
    auto own = web.Get(server.Url("/list.json"));
    Step();
    ASSERT_TRUE(outside->IsDone());
    EXPECT_EQ(outside->Error(), WebService::kNotLoopbackError);
    EXPECT_EQ(named->Error(), WebService::kNotLoopbackError);
    EXPECT_TRUE(own->Succeeded()) << own->Error();
}

// A stop request ends a frame's wait for a silent server at once instead of after the request's time limits.
TEST_F(WebServiceTest, AStopRequestCancelsTheFramesWaitForAnAnswer)
{
    test::SilentServer silent;
    // Both limits are far above the 5 seconds allowed below, so a quick return can only come from
    // the stop value.
    web.Defaults().connectTimeoutMs = 60000;
    web.Defaults().totalTimeoutMs = 60000;
    std::atomic<int> stop{0};
    web.SetCancelWait(&stop);
    auto request = web.Get(silent.Url("/never"));
    std::thread signal([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = 15;
    });
    auto begun = std::chrono::steady_clock::now();
    Step();
    // The thread must be joined before it goes out of scope, since destroying a joinable thread
    // ends the program.
    signal.join();
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(5));
    // Only the wait was given up: the request itself stays open, without a result.
    EXPECT_FALSE(request->IsDone());
}

// Locals are destroyed in reverse order, so the request handle goes first, then the world with its
// transfer still open, and the silent server last. The end of the world therefore cannot count on
// an answer or on a closed connection.
TEST(WebServiceWorldTest, AWorldEndsWithTransfersStillRunning)
{
    test::SilentServer silent;
    World world(WorldOptions::Quiet());
    auto request = WebService::Of(world).Get(silent.Url("/never"));
    EXPECT_FALSE(request->IsDone());
}

} // namespace
} // namespace dz
