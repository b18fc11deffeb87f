#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

namespace dz {

class GameObject;
class World;

// Which interface element holds the keyboard and gamepad focus in a scene. An element takes it (a button's
// Select) here; the event system, which moves it with the keys over the drawn layout, is one of these and lives
// with that layout above the interface. Focus on a destroyed element reads as none. Focus changes are timeline
// events ("select").
class UiFocus : public Component {
  public:
    // The first active and enabled holder of the focus in the World, or nullptr.
    static UiFocus* Current(World& world);

    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    // nullptr clears the focus.
    void SetSelectedGameObject(GameObject* object);

  private:
    Ref<GameObject> selected_;
};

} // namespace dz
