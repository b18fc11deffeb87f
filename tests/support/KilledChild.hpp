#pragma once

#include <functional>

namespace dz::test {

// What a child process acknowledged before it was killed: the count of acknowledgements and the last value.
struct KilledChild {
    int received = 0;
    int last = -1;
    // The child died of the SIGKILL, and its values came in steps of one.
    bool killedInOrder = false;
};

// Forks a child that runs work with the write end of a pipe, on which it writes one int per step it has made
// durable, and never returns. The child is killed with SIGKILL once killAfter acknowledgements have come;
// those already in the pipe when it dies count as much as those read before.
KilledChild RunUntilKilled(const std::function<void(int ackFd)>& work, int killAfter);

} // namespace dz::test
