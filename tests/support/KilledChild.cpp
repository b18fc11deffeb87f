/*
 * Forks a child to run the work, counts the ints it sends back through a pipe, kills it at the
 * chosen count and reaps it to learn how it died.
 */
#include "support/KilledChild.hpp"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace dz::test {

KilledChild RunUntilKilled(const std::function<void(int ackFd)>& work, int killAfter)
{
    KilledChild result;
    int ack[2];
    if (pipe(ack) != 0) {
        return result;
    }
    pid_t child = fork();
    if (child < 0) {
        close(ack[0]);
        close(ack[1]);
        return result;
    }
    if (child == 0) {
        close(ack[0]);
        work(ack[1]);
        _exit(5);
    }
    // While the parent held this end open, read would never see end of file after the child's
    // death.
    close(ack[1]);
    bool inOrder = true;
    int i = 0;
    while (read(ack[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) {
        inOrder = inOrder && (result.received == 0 || i == result.last + 1);
        result.last = i;
        // Equality sends the signal once; the loop then drains what is left.
        if (++result.received == killAfter) {
            kill(child, SIGKILL);
        }
    }
    close(ack[0]);
    int status = 0;
    bool reaped = waitpid(child, &status, 0) == child;
    result.killedInOrder = reaped && inOrder && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return result;
}

} // namespace dz::test
