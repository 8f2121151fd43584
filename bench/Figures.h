#pragma once
// Figures the benchmarks leave for the summary that main prints after the run, so that ratios
// compare measurements taken in one run on one machine.
#include <map>
#include <string>

namespace vel::bench {

inline std::map<std::string, double>& figures() {
    static std::map<std::string, double> all;
    return all;
}

inline void record(const std::string& name, double value) {
    figures()[name] = value;
}

}  // namespace vel::bench
