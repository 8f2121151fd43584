// Cost of the progress store as the game uses it: reads every frame (the shop reads "TotalScore",
// the mission objectives read kill counters), writes on kills, purchases and level ends.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/ProgressStore.h"

namespace {

namespace fs = std::filesystem;

// A store file in a fresh temporary folder, filled like a well-played installation.
class BenchStore {
  public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        folder_ = pattern;
        store_.emplace((folder_ / "progress.db").string());
        for (int i = 0; i < 200; ++i) store_->setInt("Level" + std::to_string(i), 1);
        store_->setInt("TotalScore", 24000);
        store_->setFloat("PlayerX", 12.5f);
        store_->setString("LastRewardTime", "2026-12-22T22:15:00.0000000+01:00");
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    vel::ProgressStore& operator*() { return *store_; }

  private:
    fs::path folder_;
    std::optional<vel::ProgressStore> store_;
};

void BM_ProgressStoreGetIntCached(benchmark::State& state) {
    BenchStore store;
    const std::string key = "TotalScore";
    for (auto _ : state) benchmark::DoNotOptimize((*store).getInt(key));
}
BENCHMARK(BM_ProgressStoreGetIntCached);

// Game code passes string literals, so each read also builds the key.
void BM_ProgressStoreGetIntCachedFromLiteral(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) benchmark::DoNotOptimize((*store).getInt("TotalScore"));
}
BENCHMARK(BM_ProgressStoreGetIntCachedFromLiteral);

void BM_ProgressStoreGetFloatCached(benchmark::State& state) {
    BenchStore store;
    const std::string key = "PlayerX";
    for (auto _ : state) benchmark::DoNotOptimize((*store).getFloat(key));
}
BENCHMARK(BM_ProgressStoreGetFloatCached);

// A durable write: the call returns once the value is synced to disk.
void BM_ProgressStoreSetInt(benchmark::State& state) {
    BenchStore store;
    const std::string key = "TotalScore";
    int value = 0;
    for (auto _ : state) (*store).setInt(key, ++value);
}
BENCHMARK(BM_ProgressStoreSetInt)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
