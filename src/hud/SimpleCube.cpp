#include "hud/SimpleCube.hpp"

#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"

namespace dz {

void SimpleCube::Update()
{
    // The touch controls feed the same axes, so one reading serves both.
    Input& input = Input::Of(GetWorld());
    float dt = Time().DeltaTime();
    float h = input.GetAxis(Input::kHorizontal);
    float v = input.GetAxis(Input::kVertical);
    Transform& t = transform();
    t.Translate(t.Rotation() * glm::vec3(moveSpeed * h * dt, 0.0f, moveSpeed * v * dt));
}

} // namespace dz
