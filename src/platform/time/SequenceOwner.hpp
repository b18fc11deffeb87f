#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dz {

// What the scheduler keeps on each owner of timed sequences and delayed calls (a component): the sequences it
// runs and how many of its calls wait, so asking after an owner with none costs nothing. The owner names itself
// for the error line of a sequence that ends by an exception. The scheduler sits below the scene objects that
// own sequences, so it knows them only through this base.
class SequenceOwner {
  public:
    virtual std::string SequenceOwnerName() const = 0;

  protected:
    SequenceOwner() = default;
    SequenceOwner(const SequenceOwner&) = delete;
    SequenceOwner& operator=(const SequenceOwner&) = delete;
    ~SequenceOwner() = default;

  private:
    friend class Scheduler;
    std::uint32_t pendingCalls_ = 0;
    std::vector<std::uint32_t> sequenceTasks_;
};

} // namespace dz
