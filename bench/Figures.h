#pragma once
// Figures the benchmarks leave for the summary that main prints after the run, so that ratios
// compare measurements taken in one run on one machine.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace vel::bench {

inline std::map<std::string, double>& figures() {
    static std::map<std::string, double> all;
    return all;
}

inline void record(const std::string& name, double value) {
    figures()[name] = value;
}

// The middle of what was measured (0 when nothing was).
inline double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace vel::bench
