#pragma once

#include "platform/core/Component.hpp"

#include <glm/vec4.hpp>
#include <string>
#include <string_view>

namespace dz {

// A line or block of interface text: counters, titles, labels. Owned by its object. Every change of the
// text is an observable event on the timeline ("text").
class Text : public Component {
  public:
    glm::vec4 color{1.0f};
    // Words drawn before the text that the text itself does not hold, so a bare number reads as what it counts
    // ("Kills 3"). Only drawn, never recorded: the timeline keeps the text as the game sets it.
    std::string caption;

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);

  private:
    std::string text_;
};

} // namespace dz
