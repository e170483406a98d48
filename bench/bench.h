// A minimal benchmark harness: each benchmark times its subject and a named reference
// in the same run and prints the figures side by side with their ratio. Used by the
// programs under Wine and by the native ones alike.
#pragma once

#include <chrono>
#include <cstdio>

namespace bench {

// Seconds of the fastest of `repeats` runs of f.
template <typename F>
double BestSeconds(F&& f, int repeats = 5) {
  double best = 1e300;
  for (int i = 0; i < repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    const std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
    if (s.count() < best) best = s.count();
  }
  return best;
}

// One line: the subject's figure, the reference's figure, and subject / reference.
// Figures are rates (higher is better) in the given unit, e.g. "MB/s" or "opens/s".
inline void Report(const char* subject, double rate, const char* reference, double ref_rate,
                   const char* unit) {
  std::printf("%-46s %10.1f %-8s | %-36s %10.1f %-8s | ratio %.3f\n", subject, rate, unit,
              reference, ref_rate, unit, ref_rate > 0 ? rate / ref_rate : 0.0);
  std::fflush(stdout);
}

}  // namespace bench
