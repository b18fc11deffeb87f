/*
 * Checks that a text component writes a timeline line when its text changes and none when the same
 * text is set again.
 */
#include "platform/ui/Text.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>

namespace dz {
namespace {

class TextTest : public test::WorldFixture {};

TEST_F(TextTest, OnlyChangesReachTheTimeline)
{
    Text& text = world.CreateGameObject("WaitTimeText").AddComponent<Text>();
    text.SetText("5");
    text.SetText("5");
    text.SetText("Say \"go\"");
    EXPECT_EQ(text.GetText(), "Say \"go\"");
    auto lines = Events("text");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"obj\":\"WaitTimeText\",\"value\":\"5\""), std::string::npos) << lines[0];
    // Quotes are escaped in the recorded line, while GetText returns them as they were set.
    EXPECT_NE(lines[1].find(R"("value":"Say \"go\"")"), std::string::npos) << lines[1];
}

} // namespace
} // namespace dz
