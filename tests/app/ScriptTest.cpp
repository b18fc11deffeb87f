/*
 * Checks the text form of scripts in both directions: Parse turns text into steps, and Format and
 * Describe turn steps back into text that Parse must accept. A malformed source gives an empty
 * result and fills the passed error with a line number and a message. Line numbers start at 1 and
 * count blank and comment lines too, so they match what an editor shows. Other tests cover
 * quoting, numeric limits and how bad input is shown in messages.
 */
#include "app/Script.hpp"

#include "app/Messages.hpp"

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
    // Twelve lines give ten steps: the opening comment and the blank line produce none.
    ASSERT_EQ(s.size(), 10u);
    EXPECT_EQ(s[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(s[0].value, 1.5);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[1].kind, Kind::WaitUntilActive);
    EXPECT_EQ(s[1].name, "JumpButton");
    EXPECT_DOUBLE_EQ(s[1].value, 30.0);
    EXPECT_EQ(s[2].name, "Enemy 1");
    // This step gives no time, so the parser fills in the default.
    EXPECT_DOUBLE_EQ(s[2].value, Script::kDefaultWaitUntilSeconds);
    EXPECT_EQ(s[3].name, "BattleRoyale") << "a Windows line end is not part of the name";
    EXPECT_EQ(s[6].name, "Horizontal");
    EXPECT_DOUBLE_EQ(s[6].value, -0.5);
    EXPECT_EQ(s[7].name, "Play Button");
    // The source ends without a newline, so this also checks that an unterminated last line is
    // read.
    EXPECT_EQ(s[9].kind, Kind::Quit);
}

TEST(Script, QuotedNamesTakeEscapedQuotesAndBackslashes)
{
    ScriptParseError error;
    auto script = Script::Parse("click \"Say \\\"hi\\\"\"\n"
                                "hover \"back\\\\slash\"\n"
                                "wait-until active \"a \\\\\\\" b\" 5\n"
                                "click \"ends in a backslash \\\\\"\n",
                                error);
    ASSERT_TRUE(script) << error.line << ": " << error.message;
    const auto& s = script->Steps();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].name, "Say \"hi\"");
    EXPECT_EQ(s[1].name, "back\\slash");
    // After the C++ escapes, the script holds a, space, three backslashes, a quote, space, b. The
    // first two backslashes make one backslash, and the third makes the quote part of the name.
    EXPECT_EQ(s[2].name, "a \\\" b");
    EXPECT_DOUBLE_EQ(s[2].value, 5.0);
    // The two final backslashes form a pair, so the quote after them closes the name. Looking only
    // at the character before the quote would wrongly take it as escaped.
    EXPECT_EQ(s[3].name, "ends in a backslash \\");
    EXPECT_FALSE(Script::Parse("click \"open \\\"", error)) << "an escaped quote does not close the name";
}

TEST(Script, AMalformedLineIsNamedByNumber)
{
    struct Case {
        const char* source;
        int line;
    };
    // Several cases sit next to something accepted elsewhere: "key Escape" is valid but "key
    // escape" is not, an axis may reach 1 but not 1.5, and a byte order mark is refused once it is
    // not at the very start. The slider values fit a double but not a float.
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
        {"wait 1\nkey Foo", 2},
        {"key escape", 1},
        {"axis Horizontal 1.5", 1},
        {"axis Vertical -1.01", 1},
        {"wait 1\n\xEF\xBB\xBFwait 1", 2},
        {"slider S 1e39", 1},
        {"slider S -3.5e38", 1},
        {"background", 1},
        {"background -2", 1},
        {"background 1 2", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // A fresh error for each case, so a line number left by an earlier one cannot satisfy the
        // check.
        ScriptParseError error;
        EXPECT_FALSE(Script::Parse(c.source, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_FALSE(error.message.empty());
    }
}

TEST(Script, AByteOrderMarkAtTheStartIsSkippedAndAxisEndsAreAllowed)
{
    ScriptParseError error;
    // The literal is split after the mark because a hex escape takes as many hex digits as follow.
    // Joined to "axis", the last escape would swallow the "a".
    auto script = Script::Parse("\xEF\xBB\xBF"
                                "axis Horizontal 1\naxis Vertical -1\nkey Space\n",
                                error);
    ASSERT_TRUE(script) << error.line << ": " << error.message;
    ASSERT_EQ(script->Steps().size(), 3u);
    EXPECT_EQ(script->Steps()[0].kind, Kind::Axis);
    // The ends of the range are included: -1 is accepted here, while -1.01 is refused above.
    EXPECT_DOUBLE_EQ(script->Steps()[1].value, -1.0);
}

TEST(Script, MessagesQuoteBadInputEscapedAndShortened)
{
    ScriptParseError error;
    EXPECT_FALSE(Script::Parse("key \"Ctrl\x1b[2J\tX\"", error));
    EXPECT_EQ(error.message, "no key named 'Ctrl\\x1b[2J\\tX' (Escape, End, Return, Space, ...)");
    EXPECT_FALSE(Script::Parse(std::string(500, 'z'), error));
    EXPECT_EQ(error.message, "unknown step " + Quoted(std::string(500, 'z')));
    // The expected length is the 13 characters of "unknown step " plus two quotes, three dots and
    // kQuotedMax characters of the input, so the limit applies to the quoted text and not to the
    // whole message.
    EXPECT_EQ(error.message.size(), std::string("unknown step ''...").size() + kQuotedMax);

    EXPECT_EQ(Quoted("it's \\ \n\r\x7f"), R"('it\'s \\ \n\r\x7f')");
}

} // namespace
} // namespace dz::app

namespace dz::app {
namespace {

TEST(Script, AFormattedStepReadsBackAsTheSameStep)
{
    // The line number is left at its default and not compared later, since it depends on where the
    // step stands in the text.
    auto step = [](ScriptStep::Kind kind, std::string name, double value) {
        ScriptStep s;
        s.kind = kind;
        s.name = std::move(name);
        s.value = value;
        return s;
    };
    // The values need full precision: 0.1 + 0.2 is 0.30000000000000004 as a double, so text
    // rounded to 0.3 would read back as another number. The names contain spaces, quotes, a
    // backslash and a leading #, which would be split or taken for a comment if written bare.
    const ScriptStep steps[] = {
        step(Kind::Wait, "", 0.1 + 0.2),
        step(Kind::Wait, "", 1.0 / 60.0),
        step(Kind::Click, "Main Menu", 0),
        step(Kind::Click, R"(odd "name" \ #1)", 0),
        step(Kind::Tap, "Level 1", 0),
        step(Kind::Key, "Escape", 0),
        step(Kind::Axis, "LookY", static_cast<float>(-0.3)),
        step(Kind::Hover, "#first", 0),
        step(Kind::Slider, "BrightnessSlider", static_cast<float>(0.7)),
        step(Kind::WaitUntilActive, "JumpButton", 12.5),
        step(Kind::WaitUntilLog, "Game Finished", Script::kDefaultWaitUntilSeconds),
        step(Kind::WaitUntilScene, "Main Menu", 0.1 + 0.2),
        step(Kind::Background, "", 2.25),
        step(Kind::Quit, "", 0),
    };
    // The recording's text and the timeline's echo of a step both read back as that step.
    for (auto write : {&Script::Format, &Script::Describe}) {
        std::string text;
        for (const ScriptStep& s : steps) {
            text += write(s) + "\n";
        }
        ScriptParseError error;
        std::optional<Script> back = Script::Parse(text, error);
        ASSERT_TRUE(back) << error.message << " at line " << error.line << " of\n" << text;
        ASSERT_EQ(back->Steps().size(), std::size(steps));
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(text);
            EXPECT_EQ(back->Steps()[i].kind, steps[i].kind) << i;
            EXPECT_EQ(back->Steps()[i].name, steps[i].name) << i;
            // Compared exactly and not within a tolerance, because a small rounding loss in the
            // text is just what this has to catch.
            EXPECT_EQ(back->Steps()[i].value, steps[i].value) << i;
        }
    }
    // The echo leaves out only the default give-up time.
    EXPECT_EQ(Script::Describe(step(Kind::WaitUntilActive, "Enemy 1", 300)), R"(wait-until active "Enemy 1" 300)");
    EXPECT_EQ(Script::Describe(step(Kind::WaitUntilScene, "MainMenu", Script::kDefaultWaitUntilSeconds)),
              "wait-until scene MainMenu");
}

} // namespace
} // namespace dz::app
