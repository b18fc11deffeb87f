/*
 * Tests the mission panel from the JSON list to the opened link, with a local HTTP server giving
 * the answers. The usual path is to route the list and its pictures, set the address in
 * MissionSettings, load a scene that builds the panel, and run frames until entries and pictures
 * are in. The results are read from the entry widgets, the log, the timeline events and the
 * server's own hit counts, which show what was truly requested. The cases cover filtering, failed
 * downloads, refused links and the limits on entries, transfers, time and decoded pixels. The last
 * tests cover the offline menu and the list parser by itself.
 */
#include "content/Progression.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/web/Reachability.hpp"
#include "platform/web/WebService.hpp"
#include "progression/DynamicMissionScreen.hpp"
#include "progression/MissionItem.hpp"
#include "progression/MissionList.hpp"
#include "progression/MissionSettings.hpp"
#include "support/HttpServer.hpp"
#include "support/LevelFixture.hpp"
#include "support/WorldFixture.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

// Joins one list object as JSON text. Values are pasted in unescaped, so a quote or backslash in
// an argument would break the document.
std::string Entry(const std::string& name, const std::string& status, const std::string& bundle,
                  const std::string& thumbnail, const std::string& link)
{
    return R"({"name":")" + name + R"(","status":")" + status + R"(","bundle_id":")" + bundle +
           R"(","thumbnail_url":")" + thumbnail + R"(","game_link":")" + link + R"("})";
}

// The mission panel on a scene of its own, as the menu will host it, with the list served from 127.0.0.1.
class MissionsTest : public test::WorldFixture {
  protected:
    MissionsTest()
    {
        // As the game names itself when it registers its scenes: the panel leaves this game out of the list.
        SetApplicationIdentifier(world, "com.dropzone.self");
        // Short enough that a server which does not answer costs the tests little, yet above the
        // longest delay used for a single picture, 250 ms.
        WebService::Of(world).Defaults().totalTimeoutMs = 700;
        server.Route("/pic.png", 200, test::TinyPng(), "image/png");
    }

    // Builds the panel for the list at path and lets it download everything.
    void Open(const std::string& listUrl)
    {
        // The address must be set before the scene loads, because the panel built there asks for
        // its list from it.
        MissionSettings::Of(world).link = listUrl;
        // The builder runs when the scene loads and fills the panel member, so Entries has nothing
        // to read before that. Calling Open again loads the scene anew and replaces the panel.
        world.Scenes().AddScene("MissionsScene", [this](World& w) { panel = content::BuildMissionPanel(w, nullptr); });
        world.Scenes().LoadScene("MissionsScene");
        // Four frames cover the list and then its pictures, even in the tests where the server
        // holds its answers back.
        Step(4);
    }
    void ServeList(const std::string& body) { server.Route("/missions.json", 200, body); }
    std::string Pic() const { return server.Url("/pic.png"); }

    std::vector<MissionItem*> Entries() const
    {
        // The order is that of the container's children, which the tests match with the order of
        // the list. Needs a panel whose screen is already built.
        std::vector<MissionItem*> out;
        for (GameObject* child : panel.screen->pnl_MissionItemsContainer->Children()) {
            out.push_back(child->GetComponent<MissionItem>());
        }
        return out;
    }

    test::HttpServer server;
    content::MissionPanel panel;
};

TEST_F(MissionsTest, OnlyEntriesWithStatusTrueOfOtherGamesAreListedAndNumberedInDocumentOrder)
{
    // The identifier set in the constructor, used below as the bundle of the entry that has to be
    // left out.
    std::string self(ApplicationIdentifier(world));
    // Only First and Fifth qualify. Second is False, Third fails because the match is exact and
    // lower case does not count, Fourth carries this game's own bundle, and the one after it has
    // no status at all.
    ServeList("[" + Entry("First", "True", "com.other.one", Pic(), "https://store.example.com/one") + "," +
              Entry("Second", "False", "com.other.two", Pic(), "https://store.example.com/two") + "," +
              Entry("Third", "true", "com.other.three", Pic(), "https://store.example.com/three") + "," +
              Entry("Fourth", "True", self, Pic(), "https://store.example.com/four") + "," +
              R"({"name":"No status","bundle_id":"com.x"},)" +
              Entry("Fifth", "True", "com.other.five", Pic(), "https://store.example.com/five") + "]");
    Open(server.Url("/missions.json"));
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->txt_MissionName->GetText(), "First");
    EXPECT_EQ(entries[0]->txt_LevelCount->GetText(), "1");
    EXPECT_EQ(entries[1]->txt_MissionName->GetText(), "Fifth");
    // Numbers count the listed entries and not places in the document: Fifth is the sixth object
    // there but gets 2.
    EXPECT_EQ(entries[1]->txt_LevelCount->GetText(), "2");
    EXPECT_EQ(entries[1]->gameObject().Name(), "MissionItem 2");
    for (MissionItem* entry : entries) {
        EXPECT_TRUE(entry->sprDownloaded);
        EXPECT_FALSE(entry->txt_Loading->gameObject().ActiveSelf());
        EXPECT_TRUE(entry->btn_Mission->interactable);
        EXPECT_EQ(entry->img_MissionSprite->sprite.Width(), 2);
        EXPECT_EQ(entry->img_MissionSprite->sprite.Pivot(), glm::vec2(0.0f));
    }
    EXPECT_EQ(GetLog().Count("WWW Ok! and Sprite Downloaded"), 2u);
    // All the entries with a thumbnail share this address, so two hits also show that no picture
    // is fetched for those left out.
    EXPECT_EQ(server.Hits("/pic.png"), 2);
}

TEST_F(MissionsTest, AListThatCannotBeHadLeavesThePanelEmpty)
{
    test::SilentServer silent;
    // The limit's worth of spaces plus two brackets is two bytes too long. Spaces are valid in
    // JSON, so only the size is wrong with it.
    server.Route("/huge.json", 200, "[" + std::string(DynamicMissionScreen::kMaxListBytes, ' ') + "]");
    server.Route("/missing.json", 404, "[]");
    server.Route("/empty.json", 200, "[]");
    server.Route("/malformed.json", 200, R"([{"name":"A","status":"True")");
    server.Route("/object.json", 200, R"({"name":"A","status":"True"})");
    server.Route("/strings.json", 200, R"(["True", "True"])");
    // The flag marks bodies that arrive but are not a list of missions: cut off, not an array, or
    // an array of strings. Failed transfers leave the panel empty without a warning.
    struct Case {
        std::string url;
        bool warned;
    };
    const std::vector<Case> cases = {
        {server.Url("/empty.json"), false},
        {server.Url("/missing.json"), false},
        {test::RefusedUrl("/missions.json"), false},
        {silent.Url("/missions.json"), false},
        {server.Url("/huge.json"), false},
        {server.Url("/malformed.json"), true},
        {server.Url("/object.json"), true},
        {server.Url("/strings.json"), true},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Cleared for each case, so the count below holds only the warnings of this address.
        GetLog().Clear();
        Open(c.url);
        EXPECT_TRUE(Entries().empty());
        std::size_t warnings = 0;
        for (const LogLine& line : GetLog().Lines()) {
            warnings += line.level == LogLevel::Warning ? 1 : 0;
        }
        // An address that is no web address is refused by the web service with its own warning.
        EXPECT_EQ(warnings, c.warned || c.url.rfind("file:", 0) == 0 ? 1u : 0u);
    }
}

TEST_F(MissionsTest, APictureThatFailsLeavesItsEntryLoadingAndDisabled)
{
    // Answers with status 200 and an image type but a body of text, so the transfer succeeds and
    // only the decoding fails.
    server.Route("/notpic.png", 200, "plain text", "image/png");
    struct Case {
        std::string thumbnail;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {server.Url("/gone.png"), "WWW Error: HTTP 404"},
        {server.Url("/notpic.png"), "WWW Error: picture does not decode"},
        {"javascript:alert(1)", "WWW Error: not an absolute http or https address"},
    };
    std::string list = "[";
    for (const Case& c : cases) {
        list += Entry("M", "True", "com.other", c.thumbnail, "https://store.example.com/m") + ",";
    }
    // Turns the last comma into the closing bracket. The list needs at least one entry, or this
    // would overwrite the opening one.
    list.back() = ']';
    ServeList(list);
    Open(server.Url("/missions.json"));
    auto entries = Entries();
    // A failed picture keeps its entry in the list, so entry i still stands for case i.
    ASSERT_EQ(entries.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].thumbnail);
        EXPECT_TRUE(GetLog().Contains(cases[i].logged));
        EXPECT_TRUE(entries[i]->txt_Loading->gameObject().ActiveSelf());
        EXPECT_EQ(entries[i]->txt_Loading->GetText(), "Loading...");
        EXPECT_FALSE(entries[i]->btn_Mission->interactable);
        EXPECT_FALSE(entries[i]->sprDownloaded);
    }
}

TEST_F(MissionsTest, APressOpensTheLinkOnlyOnceThePictureHasArrivedAndOnlyAWebAddress)
{
    ServeList("[" + Entry("Script", "True", "com.other.js", Pic(), "javascript:alert(1)") + "," +
              Entry("File", "True", "com.other.file", Pic(), "file:///etc/passwd") + "," +
              Entry("Good", "True", "com.other.good", Pic(), "https://store.example.com/good") + "]");
    // Open is not used here, as its four frames would already bring the pictures in, and this test
    // needs the moment before that.
    MissionSettings::Of(world).link = server.Url("/missions.json");
    world.Scenes().AddScene("MissionsScene", [this](World& w) { panel = content::BuildMissionPanel(w, nullptr); });
    world.Scenes().LoadScene("MissionsScene");
    // The screen pointer is tested first because Entries reads through it, and it is null until
    // the scene has been built.
    ASSERT_TRUE(AdvanceUntil([&] { return panel.screen != nullptr && Entries().size() == 3; }, 1.0));
    content::SetMissionPanelOpen(panel, true);
    // The entries are there; their pictures are asked for and arrive at the next frame.
    auto entries = Entries();
    // The button refuses the press while its picture is missing. Calling the handler directly then
    // shows that it makes the same check and does not rely on the button.
    EXPECT_FALSE(entries[2]->btn_Mission->Click());
    entries[2]->OnMission();
    EXPECT_TRUE(Events("url").empty());

    Step();
    ASSERT_TRUE(entries[2]->sprDownloaded);
    GetLog().Clear();
    // Click returns true, so the press does reach the entry. The link is turned down afterwards,
    // with a warning and no url event.
    EXPECT_TRUE(entries[0]->btn_Mission->Click());
    EXPECT_TRUE(entries[1]->btn_Mission->Click());
    EXPECT_TRUE(Events("url").empty());
    EXPECT_EQ(GetLog().Lines().size(), 2u) << "one warning per refused link";

    EXPECT_TRUE(entries[2]->btn_Mission->Click());
    auto opened = Events("url");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("https://store.example.com/good"), std::string::npos);
}

// A list of a size no real one has: only the first 50 listed entries are shown and ask for their pictures, and
// the pictures come a few at a time however slowly the server answers.
TEST_F(MissionsTest, AHugeListShowsFiftyEntriesWhosePicturesComeAFewAtATime)
{
    test::HttpServer::Answer slow;
    slow.body = test::TinyPng();
    slow.contentType = "image/png";
    slow.delayMs = 20;
    // The hidden entry stands first without a trailing comma, so each later one brings its own. It
    // must not use up one of the fifty places, which is why the last entry shown is M50 and not
    // M49.
    std::string list = "[" + Entry("Hidden", "False", "com.other", server.Url("/pic/hidden.png"), "https://x/h");
    for (int i = 1; i <= 200; ++i) {
        std::string path = "/pic/" + std::to_string(i) + ".png";
        server.Route(path, slow);
        list += "," + Entry("M" + std::to_string(i), "True", "com.other", server.Url(path), "https://x/m");
    }
    ServeList(list + "]");
    Open(server.Url("/missions.json"));
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 50u);
    EXPECT_EQ(entries.back()->txt_MissionName->GetText(), "M50");
    EXPECT_EQ(entries.back()->txt_LevelCount->GetText(), "50");
    for (MissionItem* entry : entries) {
        EXPECT_TRUE(entry->sprDownloaded) << entry->gameObject().Name();
    }
    // Summed over all 200 addresses. As the fifty shown pictures all arrived, a total of 50 means
    // one request for each and none for the rest.
    int asked = 0;
    for (int i = 1; i <= 200; ++i) {
        asked += server.Hits("/pic/" + std::to_string(i) + ".png");
    }
    EXPECT_EQ(asked, 50);
    EXPECT_EQ(server.Hits("/pic/51.png"), 0);
    EXPECT_LE(server.MaxConcurrent(), 4);
    EXPECT_EQ(GetLog().Count("WWW Ok! and Sprite Downloaded"), 50u);
}

// Waiting for a free transfer does not count against a picture's time limit: twelve pictures of 250 ms each,
// four at a time, take three rounds, longer than the 700 ms a single one may take.
TEST_F(MissionsTest, APictureWaitingItsTurnDoesNotSpendItsTimeLimit)
{
    test::HttpServer::Answer slow;
    slow.body = test::TinyPng();
    slow.contentType = "image/png";
    // Well under the 700 ms limit on its own. Only if the wait for a free transfer were counted
    // would the third round, ending at about 750 ms, run over it.
    slow.delayMs = 250;
    std::string list = "[";
    for (int i = 1; i <= 12; ++i) {
        std::string path = "/pic/" + std::to_string(i) + ".png";
        server.Route(path, slow);
        list += Entry("M", "True", "com.other", server.Url(path), "https://x/m") + ",";
    }
    list.back() = ']';
    ServeList(list);
    Open(server.Url("/missions.json"));
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 12u);
    for (MissionItem* entry : entries) {
        EXPECT_TRUE(entry->sprDownloaded) << entry->gameObject().Name();
    }
    // Counts the common start of the picture errors, so a failure of whatever kind would show up
    // here.
    EXPECT_EQ(GetLog().Count("WWW Error: "), 0u);
}

// Ten pictures of 4096 x 4096 would hold 640 MiB decoded. Decoded pictures held at once are kept within
// 64 Mi pixels: those past it fail with a clear error while the small ones, before and after, still arrive.
TEST_F(MissionsTest, LargePicturesPastThePixelBudgetFailWhileTheOthersArrive)
{
    // One such picture is 4096 x 4096 = 16777216 pixels, exactly a quarter of the budget of
    // 67108864.
    server.Route("/big.png", 200, test::GreyPng(4096, 4096), "image/png");
    std::string list = "[" + Entry("Small", "True", "com.other", Pic(), "https://x/s");
    for (int i = 0; i < 10; ++i) {
        list += "," + Entry("Big", "True", "com.other", server.Url("/big.png"), "https://x/b");
    }
    list += "," + Entry("Small", "True", "com.other", Pic(), "https://x/s") + "]";
    ServeList(list);
    Open(server.Url("/missions.json"));
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_TRUE(entries.front()->sprDownloaded);
    EXPECT_TRUE(entries.back()->sprDownloaded);
    int arrived = 0;
    for (std::size_t i = 1; i <= 10; ++i) {
        arrived += entries[i]->sprDownloaded ? 1 : 0;
        // The first ones take the budget, in list order.
        EXPECT_EQ(entries[i]->sprDownloaded, i <= 3) << i;
    }
    EXPECT_EQ(arrived, 3);
    // Ten big pictures less the three that fit leave seven errors.
    EXPECT_EQ(GetLog().Count("WWW Error: picture of 4096x4096 pixels over the budget of 67108864 decoded pixels "
                             "held at once"),
              7u);
}

// The timeline of a run is what the server answered, however the transfers overlapped: two runs against one
// server with slow, failing and undecodable pictures give the same lines.
TEST(MissionsTimelineTest, TwoRunsAgainstOneServerGiveTheSameTimeline)
{
    test::HttpServer server;
    std::string list = "[";
    for (int i = 1; i <= 200; ++i) {
        std::string path = "/pic/" + std::to_string(i) + ".png";
        test::HttpServer::Answer answer;
        // Every seventh body does not decode and every eleventh answer is a 503, so the run mixes
        // successes with both kinds of failure.
        answer.body = i % 7 == 0 ? std::string("not a picture") : test::TinyPng();
        answer.contentType = "image/png";
        // Spreads the delays over 0 to 39 ms out of list order: entry 1 waits 37 ms, entry 2 waits
        // 34 and entry 13 only 1. Answers therefore overtake one another, and the timeline must
        // not show it.
        answer.delayMs = (i * 37) % 40;
        answer.status = i % 11 == 0 ? 503 : 200;
        server.Route(path, answer);
        list += Entry("M" + std::to_string(i), "True", "com.other", server.Url(path), "https://x/m") + ",";
    }
    list.back() = ']';
    server.Route("/missions.json", 200, list);
    // Each run has a world of its own, so nothing carries over except the server. The lines are
    // returned by value, as that world ends with the call.
    auto run = [&] {
        World world(WorldOptions::Quiet());
        world.GetTimeline().ToMemory();
        // Far above the longest delay of 39 ms, so that no picture is lost to the time limit in
        // one run and kept in the other.
        WebService::Of(world).Defaults().totalTimeoutMs = 2000;
        MissionSettings::Of(world).link = server.Url("/missions.json");
        world.Scenes().AddScene("MissionsScene", [](World& w) { content::BuildMissionPanel(w, nullptr); });
        world.Scenes().LoadScene("MissionsScene");
        for (int frame = 0; frame < 5; ++frame) {
            world.Tick(1.0f / 60.0f);
        }
        return world.GetTimeline().Lines();
    };
    std::vector<std::string> first = run();
    std::vector<std::string> second = run();
    // Guards the comparison below, which two empty or nearly empty timelines would also pass.
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(first, second);
}

// Without internet the menu asks the web for nothing: the list fails at once, so the more-missions button shows
// its notice, though a server would have answered with entries.
class MissionsMenuTest : public test::LevelFixture {};

TEST_F(MissionsMenuTest, OfflineTheListIsNotRequestedAndTheMoreMissionsButtonShowsTheNotice)
{
    test::HttpServer server;
    server.Route("/pic.png", 200, test::TinyPng(), "image/png");
    server.Route("/missions.json", 200,
                 "[" + Entry("First", "True", "com.other", server.Url("/pic.png"), "https://x/one") + "]");
    MissionSettings::Of(world).link = server.Url("/missions.json");
    // Set before the menu loads, so that the request for the list already finds the game offline.
    Reachability::Of(world).SetInternetReachable(false);
    world.Prefs().SetInt(keys::kRate, 1);
    content::RegisterScenes(world);
    world.Scenes().LoadScene(scenes::kMainMenu);
    Advance(1.0);
    Tap("newGame");
    Advance(1.0);
    Tap("moreMissionOpen");
    Step();
    // Stays empty if the popup has no child of that name, and the comparison below then fails.
    std::string notice;
    for (GameObject* child : Object("PopUp").Children()) {
        if (child->Name() == "detailText") {
            notice = child->GetComponent<Text>()->GetText();
        }
    }
    EXPECT_EQ(notice, "Unable to load more missions.\nPlease check your internet connection!");
    std::vector<std::string> states = States();
    // The press must end in the notice alone, without the state that opens the mission panel.
    EXPECT_EQ(std::count(states.begin(), states.end(), "MoreMissionOpen"), 0);
    EXPECT_EQ(server.Hits("/missions.json"), 0);
    auto web = Events("web");
    // The request is still recorded, as a get followed by its result with status 0, no bytes and
    // the error offline. The server's count of zero shows that nothing was sent.
    ASSERT_EQ(web.size(), 2u);
    EXPECT_NE(web[0].find(R"("event":"get")"), std::string::npos) << web[0];
    EXPECT_NE(web[1].find(R"("event":"result","id":1,"status":0,"bytes":0,"error":"offline")"), std::string::npos)
        << web[1];
}

TEST(MissionListTest, MapsMembersByNameLeavingMissingOnesEmpty)
{
    std::string why;
    // Unknown members such as the nested extra are skipped, and an empty object still counts as an
    // entry, with all its fields empty.
    auto list = ReadMissionList(
        R"([{"name":"A","extra":{"deep":[1,2]},"status":"True","bundle_id":7,"game_link":"https://x/y"}, {}])", why);
    ASSERT_TRUE(list.has_value()) << why;
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].name, "A");
    EXPECT_EQ((*list)[0].status, "True");
    EXPECT_EQ((*list)[0].bundle_id, "") << "a member that is not a string counts as missing";
    EXPECT_EQ((*list)[0].thumbnail_url, "");
    EXPECT_EQ((*list)[0].game_link, "https://x/y");
    EXPECT_EQ((*list)[1].name, "");
    // One bad part rejects the whole text. In turn: nothing at all, values that are no array,
    // arrays whose elements are no objects, an array left open, text after the end, and a string
    // with the byte 0xFF, which cannot occur in UTF-8.
    for (const char* bad : {"", "null", "{}", "[1]", "[[]]", "[{}", "[{}] trailing", "[{\"name\":\"\xff\"}]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ReadMissionList(bad, why).has_value());
        EXPECT_FALSE(why.empty());
    }
}

} // namespace
} // namespace dz
