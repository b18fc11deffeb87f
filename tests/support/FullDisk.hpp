#pragma once

#include <csignal>
#include <sys/resource.h>

namespace dz::test {

// Makes every write of this process that would grow a file fail with EFBIG, as a full disk fails them, while it
// lives (SIGXFSZ ignored, so the write returns the error rather than killing the test).
class FullDisk {
  public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

} // namespace dz::test
