#include "app/StopSignals.hpp"

#include <array>
#include <csignal>

namespace dz::app {

namespace {

// What a user, a terminal or a scheduler sends to end a program: each is a request to stop at the next frame.
constexpr std::array<int, 10> kSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGPIPE, SIGQUIT,
                                          SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGXFSZ};

// A signal handler reaches nothing but process-wide, lock-free state.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

std::array<struct sigaction, kSignals.size()> previous{};

void Note(int signal)
{
    int none = 0;
    received.compare_exchange_strong(none, signal);
}

} // namespace

StopSignals::StopSignals()
{
    received.store(0);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction action {};
        // Past the file size limit the write itself fails (EFBIG) and the run reports its output cut short;
        // the default action would end the process with the file half written and the temporary folder left.
        action.sa_handler = kSignals[i] == SIGXFSZ ? SIG_IGN : Note;
        sigemptyset(&action.sa_mask);
        // A write cut by a signal goes on. The handler stays for every later signal: `timeout` and a terminal
        // send the same signal to the process and then to its group, and the second must not kill the run
        // before it has written its end and removed its folder.
        action.sa_flags = SA_RESTART;
        sigaction(kSignals[i], &action, &previous[i]);
    }
}

StopSignals::~StopSignals()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &previous[i], nullptr);
    }
}

const std::atomic<int>& StopSignals::Received()
{
    return received;
}

} // namespace dz::app
