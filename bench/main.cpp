// Runs the benchmarks, then prints the ratios of what was measured together in this run, each
// beside the goal it is held to.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Figures.h"

namespace {

// Hands the command line to Google Benchmark, runs what it selects and prints a summary from the
// figures the benchmarks recorded by name. Lines whose figures were not recorded are left out, so
// a filtered run prints a shorter list. The goals are printed for the reader and not enforced: a
// missed goal leaves the exit code at 0.
bool have(const std::string& name) {
    return vel::bench::figures().count(name) != 0;
}
// Expects a recorded name, so callers ask have() first.
double at(const std::string& name) {
    return vel::bench::figures().at(name);
}

void ratio(const char* what, const std::string& a, const std::string& b, double goal) {
    // The order matters: at(b) is read only once both names are known. Both figures must share a
    // unit, as it cancels: 120 us over 100 us prints 1.20.
    if (!have(a) || !have(b) || at(b) <= 0.0) return;
    std::printf("  %-62s %6.2f x   (goal <= %.2f)\n", what, at(a) / at(b), goal);
}
void figure(const char* what, const std::string& a, double goal) {
    if (!have(a)) return;
    std::printf("  %-62s %6.2f ms  (goal <= %.2f)\n", what, at(a), goal);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so what is left is a mistake.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (vel::bench::figures().empty()) return 0;
    std::printf("\nRatios measured in this run (medians):\n");
    figure("rendered level, 100 creatures, frame", "rendered_frame_ms/100", 16.7);
    ratio("rendered level, 100 creatures / bare GL, same triangles", "game_beside_bare_gl_ms/100",
          "bare_gl_ms/100", 1.3);
    ratio("rendered level, 400 creatures / 0 creatures, in turn", "crowd_in_turn_ms/400",
          "empty_in_turn_ms/400", 1.5);
    figure("rendered level, 1000 creatures, main-thread CPU", "rendered_cpu_ms/1000", 8.4);
    figure("headless level, 1000 creatures, frame", "headless_ms/1000", 2.0);
    // Five times the creatures against a goal of 5.0 allows at most proportional growth.
    ratio("headless level, 1000 creatures / 200 creatures", "headless_ms/1000", "headless_ms/200", 5.0);
    ratio("headless level, 1000 creatures / 200 creatures, in turn", "headless_in_turn_ms/1000",
          "headless_in_turn_ms/200", 5.0);
    figure("headless herds at the level's density, 1000 creatures", "creature_level_ms/1000", 2.0);
    ratio("headless herds at the level's density, 1000 / 200", "creature_level_ms/1000",
          "creature_level_ms/200", 5.0);
    ratio("engine frame step / plain virtual calls", "engine_step_ns", "plain_virtual_ns", 1.4);
    ratio("physics step, 1000 trigger bodies / bare Bullet", "physics_layer_step_us", "bare_bullet_step_us",
          1.2);
    ratio("cached store read / bare hash map read", "store_read_ns", "hash_map_read_ns", 1.2);
    return 0;
}
