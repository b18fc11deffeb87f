#pragma once

#include <atomic>

namespace dz::app {

// While it lives, the terminating signals a user, a terminal or a scheduler sends (SIGINT, SIGTERM, SIGHUP,
// SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU) do not end the process where it stands: the first is
// noted, and a run that watches Received() ends at the next frame, writing its last line and removing its
// temporary folder. Later ones are the same request again, never the default action, so a run always cleans up.
// SIGXFSZ is ignored, so a write past the file size limit fails and is reported as an output cut short. The
// previous handlers come back when it ends. One per process: signals are the process's, not a World's.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The number of the first signal received, 0 while none has come.
    static const std::atomic<int>& Received();
};

} // namespace dz::app
