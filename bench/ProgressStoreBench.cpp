// Cost of the progress store as the game uses it: reads every frame (the shop reads "TotalScore",
// the mission objectives read kill counters), writes on kills, purchases and level ends.
// BM_StoreReadBesideHashMap reads the store and a bare hash map of the same keys in turn, block by
// block, for the ratio main prints.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "Figures.h"
#include "platform/ProgressStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 200;
std::string levelKey(int i) {
    return "Level" + std::to_string(i);
}

// A store file in a fresh temporary folder, filled like a well-played installation.
class BenchStore {
  public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        folder_ = pattern;
        store_.emplace((folder_ / "progress.db").string());
        for (int i = 0; i < kLevels; ++i) store_->setInt(levelKey(i), 1);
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

// What a cached read costs beyond the hash map it is answered from: the same keys in a bare
// std::unordered_map, read in blocks in turn with the store's.
void BM_StoreReadBesideHashMap(benchmark::State& state) {
    BenchStore store;
    std::unordered_map<std::string, int> bare;
    for (int i = 0; i < kLevels; ++i) bare[levelKey(i)] = 1;
    bare["TotalScore"] = 24000;
    const std::string key = "TotalScore";
    constexpr int kReads = 512;
    std::vector<double> storeNs, bareNs;
    using Clock = std::chrono::steady_clock;
    const auto perRead = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::nano>(b - a).count() / kReads;
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kReads; ++i) benchmark::DoNotOptimize((*store).getInt(key));
        const auto t1 = Clock::now();
        for (int i = 0; i < kReads; ++i) {
            const auto it = bare.find(key);
            benchmark::DoNotOptimize(it == bare.end() ? 0 : it->second);
        }
        const auto t2 = Clock::now();
        storeNs.push_back(perRead(t0, t1));
        bareNs.push_back(perRead(t1, t2));
    }
    state.counters["store_ns"] = vel::bench::median(storeNs);
    state.counters["hash_map_ns"] = vel::bench::median(bareNs);
    vel::bench::record("store_read_ns", vel::bench::median(storeNs));
    vel::bench::record("hash_map_read_ns", vel::bench::median(bareNs));
}
BENCHMARK(BM_StoreReadBesideHashMap);

// A durable write: the call returns once the value is synced to disk.
void BM_ProgressStoreSetInt(benchmark::State& state) {
    BenchStore store;
    const std::string key = "TotalScore";
    int value = 0;
    for (auto _ : state) (*store).setInt(key, ++value);
}
BENCHMARK(BM_ProgressStoreSetInt)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
