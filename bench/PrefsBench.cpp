#include "platform/log/Log.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/time/GameClock.hpp"
#include "platform/trace/Timeline.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace dz {
namespace {

// A store on a real file in a fresh temp folder (TMPDIR picks the disk), with a settings-sized set of keys in it.
class BenchStore {
  public:
    explicit BenchStore(PreferenceStore::SyncLevel sync) : timeline_(clock_), log_(timeline_), store_(log_, timeline_)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dropzone-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        folder_ = pattern;
        if (!store_.Open(folder_ / kPreferencesFileName, sync)) {
            throw std::runtime_error("cannot open the preference store");
        }
        for (int i = 0; i < 100; ++i) {
            store_.SetInt("int" + std::to_string(i), i);
            store_.SetFloat("float" + std::to_string(i), static_cast<float>(i) * 0.5f);
            store_.SetString("string" + std::to_string(i), "value " + std::to_string(i));
        }
    }
    ~BenchStore()
    {
        store_.Close();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    PreferenceStore& Store() { return store_; }

  private:
    GameClock clock_;
    Timeline timeline_;
    Log log_;
    PreferenceStore store_;
    std::filesystem::path folder_;
};

// One committed write, as the game makes when a setting changes or a match ends; the checkpoints SQLite runs
// every thousand pages are part of the average.
void BM_PrefsWrite(benchmark::State& state, PreferenceStore::SyncLevel sync)
{
    BenchStore bench(sync);
    int value = 0;
    for (auto _ : state) {
        if (!bench.Store().SetInt("int42", ++value)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_PrefsWrite, normal, PreferenceStore::SyncLevel::Normal);
BENCHMARK_CAPTURE(BM_PrefsWrite, full, PreferenceStore::SyncLevel::Full);

// A read of a present int among three hundred keys: what HUD and menu code does every frame.
void BM_PrefsRead(benchmark::State& state)
{
    BenchStore bench(PreferenceStore::kDefaultSyncLevel);
    const PreferenceStore& store = bench.Store();
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt("int42"));
    }
}
BENCHMARK(BM_PrefsRead);

} // namespace
} // namespace dz
