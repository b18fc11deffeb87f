#include "platform/time/GameClock.hpp"
#include "platform/trace/Timeline.hpp"

#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

namespace {

// Swallows output so the figure is the cost of formatting a line, not of a terminal or disk.
class DiscardBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void RecordSpawn(dz::Timeline& timeline, std::int64_t id)
{
    timeline.Record("spawn").Str("obj", "SkyDiver").Int("id", id).Null("parent");
}

// Every observable change in a frame goes through here, so a match records thousands of these.
void BM_TimelineRecordToStream(benchmark::State& state)
{
    dz::GameClock clock;
    clock.BeginFrame(0.02f);
    DiscardBuffer discard;
    std::ostream out(&discard);
    dz::Timeline timeline(clock);
    timeline.ToStream(out);
    std::int64_t id = 0;
    for (auto _ : state) {
        RecordSpawn(timeline, ++id);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimelineRecordToStream);

// With no sink attached recording should cost next to nothing; this keeps that claim honest.
void BM_TimelineRecordDetached(benchmark::State& state)
{
    dz::GameClock clock;
    dz::Timeline timeline(clock);
    std::int64_t id = 0;
    for (auto _ : state) {
        RecordSpawn(timeline, ++id);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimelineRecordDetached);

} // namespace
