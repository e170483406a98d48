// The script's generator beside the standard library's MT19937, the same algorithm, both
// drawing the same number of outputs into a sum that keeps them alive.
#include <cstdint>
#include <cstdio>
#include <random>

#include "bench/bench.h"
#include "graphics/blend/random.h"

namespace {
constexpr int kOutputs = 50000000;
volatile uint32_t g_sink;
}  // namespace

int main() {
  SeedRandom(4357);
  const double ours = bench::BestSeconds([] {
    uint32_t sum = 0;
    for (int i = 0; i < kOutputs; ++i) sum += NextRandom();
    g_sink = sum;
  });
  std::mt19937 engine(4357);
  const double standard = bench::BestSeconds([&] {
    uint32_t sum = 0;
    for (int i = 0; i < kOutputs; ++i) sum += static_cast<uint32_t>(engine());
    g_sink = sum;
  });
  bench::Report("NextRandom", kOutputs / ours / 1e6, "std::mt19937", kOutputs / standard / 1e6,
                "M/s");
  return 0;
}
