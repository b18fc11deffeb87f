#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dz {

// What the scheduler keeps on each owner of timed sequences and delayed calls (a component holds one): the
// sequences it runs and how many of its calls wait, so asking after an owner with none costs nothing. The
// scheduler sits below the scene objects that own sequences, so it knows them only as the object this stands for
// and the function that names it for the error line of a sequence that ends by an exception. A member rather
// than a second base of the component: a component's kind stays one line of classes, which keeps the casts of
// every component look-up cheap.
class SequenceOwner {
  public:
    using NameOf = std::string (*)(const void* self);

    SequenceOwner(void* self, NameOf name) : self_(self), name_(name) {}
    SequenceOwner(const SequenceOwner&) = delete;
    SequenceOwner& operator=(const SequenceOwner&) = delete;

    void* Self() const { return self_; }
    std::string Name() const { return name_(self_); }

  private:
    friend class Scheduler;
    void* self_;
    NameOf name_;
    std::uint32_t pendingCalls_ = 0;
    std::vector<std::uint32_t> sequenceTasks_;
};

} // namespace dz
