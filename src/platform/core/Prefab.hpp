#pragma once

#include <functional>

namespace dz {

class GameObject;
class World;

// A template: a function that builds an object tree and returns its root. Copying a template is calling it.
using Prefab = std::function<GameObject&(World&)>;

} // namespace dz
