#include "platform/physics/BodyProxy.hpp"

#include <btBulletDynamicsCommon.h>

namespace dz {

// Out of line: the Bullet types are complete only here.
BodyProxy::BodyProxy() = default;
BodyProxy::~BodyProxy() = default;

} // namespace dz
