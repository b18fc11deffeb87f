#include "app/StopSignals.hpp"

#include <array>
#include <csignal>

namespace dz::app {

namespace {

constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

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
        action.sa_handler = Note;
        sigemptyset(&action.sa_mask);
        // A write cut by a signal goes on. SIGPIPE keeps its handler: the end line may raise it again.
        action.sa_flags =
            static_cast<int>(SA_RESTART | (kSignals[i] == SIGPIPE ? 0u : static_cast<unsigned>(SA_RESETHAND)));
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
