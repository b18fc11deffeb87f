#include "platform/web/WebService.hpp"

#include <cstdlib>

namespace {

// Linked into every test program: before any test runs, the web service of every World in the process, and of
// every program a test starts, requests loopback addresses only. A test reaches its own server on 127.0.0.1 and
// nothing else; a default address (the menu's mission list) fails at once without a name being looked up.
const bool kLoopbackOnly = setenv(dz::WebService::kLoopbackOnlyVariable, "1", 1) == 0;

} // namespace
