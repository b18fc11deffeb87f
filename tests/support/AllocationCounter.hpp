#pragma once

namespace dz::test {

// Counts heap allocations through operator new from the moment it is made, so that a test can pin a path that
// must not allocate. The test programs that link it get a replaced global operator new (and the matching
// delete); the count covers every thread. Sanitizer builds keep their own new and delete, whose checks a
// replacement would switch off: there Counting() is false and Count() stays 0.
class AllocationCounter {
  public:
    AllocationCounter() : start_(Total()) {}
    long Count() const { return Total() - start_; }
    static long Total();
    static bool Counting();

  private:
    long start_;
};

} // namespace dz::test
