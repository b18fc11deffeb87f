#pragma once

#include <atomic>

namespace dz::app {

// While it lives, SIGINT, SIGTERM, SIGHUP and SIGPIPE do not end the process where it stands: they are noted,
// and a run that watches Received() ends at the next frame, writing its last line and removing its temporary
// folder. A second SIGINT, SIGTERM or SIGHUP acts as usual, so a stuck run can still be stopped. The previous
// handlers come back when it ends. One per process: signals are the process's, not a World's.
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
