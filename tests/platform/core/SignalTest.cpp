/*
 * Checks that a Signal calls its listeners in the order they were added and tolerates adding and
 * removing while it is raising.
 */
#include "platform/core/Signal.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace dz {
namespace {

TEST(Signal, RaisesListenersInOrderAndRemovesThemById)
{
    Signal<int> signal;
    std::vector<int> calls;
    int first = signal.Add([&](int v) { calls.push_back(v); });
    // Declared before the listener that captures it by reference, because the id is known only
    // once Add returns.
    int second = -1;
    second = signal.Add([&](int v) {
        calls.push_back(v * 10);
        signal.Remove(second); // removing itself mid-raise is safe
        signal.Add([&](int v2) { calls.push_back(v2 * 100); });
    });
    signal.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 10})) << "a listener added during a raise waits for the next";
    calls.clear();
    signal.Remove(first);
    signal.Raise(2);
    // Only the listener added during the first raise is left: 2 * 100.
    EXPECT_EQ(calls, (std::vector<int>{200}));
    signal.Clear();
    EXPECT_TRUE(signal.Empty());
}

} // namespace
} // namespace dz
