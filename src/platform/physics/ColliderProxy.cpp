#include "platform/physics/ColliderProxy.hpp"

#include <btBulletCollisionCommon.h>

namespace dz {

// Out of line: the Bullet types are complete only here.
ColliderProxy::ColliderProxy() = default;
ColliderProxy::~ColliderProxy() = default;

} // namespace dz
