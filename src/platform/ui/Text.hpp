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

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);

  private:
    std::string text_;
};

} // namespace dz
