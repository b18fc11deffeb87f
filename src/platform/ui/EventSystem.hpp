#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class GameObject;
class World;

// Keeps which interface element holds the keyboard and gamepad focus in a scene. One per scene, on its own
// object; focus on a destroyed element reads as none. Focus changes are timeline events ("select").
class EventSystem : public Component {
  public:
    // The first active and enabled event system of the World, or nullptr.
    static EventSystem* Current(World& world);

    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    // nullptr clears the focus.
    void SetSelectedGameObject(GameObject* object);

  private:
    Ref<GameObject> selected_;
};

} // namespace dz
