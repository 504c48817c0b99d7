// Drawing speed: a whole-screen fill against a plain memset of the same grid, and the
// largest circle the program draws. Prints the fill/memset ratio at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "bench_ratio.h"
#include "runtime/screen/drawing.h"

namespace vornak {
namespace {

Display mode12() {
  Display display;
  display.set_screen_mode(12);
  return display;
}

void BM_MemsetScreen(benchmark::State& state) {
  Display display = mode12();
  std::uint8_t value = 1;
  for (auto _ : state) {
    const auto pixels = display.mutable_pixels();
    std::memset(pixels.data(), value, pixels.size());
    value ^= 3;  // 1, 2, 1, ...: the same bytes the fill writes
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_MemsetScreen);

// Default fill of the whole blank screen; alternating colours make each round a full fill.
void BM_FillScreen(benchmark::State& state) {
  Display display = mode12();
  FillQueue queue;
  int paint = 1;
  for (auto _ : state) {
    paint_area(display, queue, 320, 240, paint);
    paint ^= 3;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 640 * 480);
}
BENCHMARK(BM_FillScreen);

// The fill around a few white circles, paint and border differing: the outside of the circles.
void BM_FillAroundCircles(benchmark::State& state) {
  Display display = mode12();
  FillQueue queue;
  for (int i = 0; i < 8; ++i) {
    draw_circle(display, static_cast<float>(80 + 70 * i), static_cast<float>(120 + 30 * i),
                static_cast<float>(30 + 10 * i), 15);
  }
  int paint = 1;
  for (auto _ : state) {
    paint_area(display, queue, 0, 0, paint, 15);
    paint ^= 3;
    benchmark::ClobberMemory();
  }
  state.counters["queue_high_water"] = static_cast<double>(queue.high_water());
}
BENCHMARK(BM_FillAroundCircles);

void BM_Circle175(benchmark::State& state) {
  Display display = mode12();
  for (auto _ : state) {
    draw_circle(display, 330, 200, 175);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Circle175);

}  // namespace
}  // namespace vornak

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vornak::RatioReporter reporter(isatty(STDOUT_FILENO) != 0);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratio("BM_FillScreen", "BM_MemsetScreen");
  reporter.print_ratio("BM_FillAroundCircles", "BM_MemsetScreen");
  benchmark::Shutdown();
  return 0;
}
