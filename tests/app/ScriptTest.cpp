#include "app/Script.hpp"

#include <gtest/gtest.h>

namespace dz::app {
namespace {

using Kind = ScriptStep::Kind;

TEST(Script, ParsesEveryStepSkippingCommentsAndBlankLines)
{
    ScriptParseError error;
    auto script = Script::Parse("# opening\n"
                                "\n"
                                "wait 1.5\n"
                                "wait-until active JumpButton 30   # offered after the fade\n"
                                "wait-until log \"Enemy 1\"\n"
                                "wait-until scene BattleRoyale\r\n"
                                "click JumpButton\n"
                                "key Escape\n"
                                "axis Horizontal -0.5\n"
                                "hover \"Play Button\"\n"
                                "slider SoundSlider 0.3\n"
                                "quit",
                                error);
    ASSERT_TRUE(script) << error.line << ": " << error.message;
    const auto& s = script->Steps();
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(s[0].value, 1.5);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[1].kind, Kind::WaitUntilActive);
    EXPECT_EQ(s[1].name, "JumpButton");
    EXPECT_DOUBLE_EQ(s[1].value, 30.0);
    EXPECT_EQ(s[2].name, "Enemy 1");
    EXPECT_DOUBLE_EQ(s[2].value, Script::kDefaultWaitUntilSeconds);
    EXPECT_EQ(s[3].name, "BattleRoyale") << "a Windows line end is not part of the name";
    EXPECT_EQ(s[6].name, "Horizontal");
    EXPECT_DOUBLE_EQ(s[6].value, -0.5);
    EXPECT_EQ(s[7].name, "Play Button");
    EXPECT_EQ(s[9].kind, Kind::Quit);
}

TEST(Script, AMalformedLineIsNamedByNumber)
{
    struct Case {
        const char* source;
        int line;
    };
    const Case cases[] = {
        {"wait", 1},
        {"wait soon", 1},
        {"wait -1", 1},
        {"wait 1\nwait-until visible Foo", 2},
        {"wait-until active", 1},
        {"wait-until log death ten", 1},
        {"click", 1},
        {"click A B", 1},
        {"axis Sideways 1", 1},
        {"axis Vertical", 1},
        {"slider S", 1},
        {"jump", 1},
        {"quit now", 1},
        {"\n\nclick \"Jump", 3},
        {"wait nan", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ScriptParseError error;
        EXPECT_FALSE(Script::Parse(c.source, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_FALSE(error.message.empty());
    }
}

} // namespace
} // namespace dz::app
