// Drawing speed of the closing sequence: its 400 rounds of circles and fills in mode 12,
// through the real screen on a host where waiting takes no time, and through the same
// drawing loop alone, against 400 full-screen memsets. Prints the ratios at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "bench_ratio.h"
#include "host/sim/sim_host.h"
#include "runtime/numbers/rounding.h"
#include "runtime/screen/drawing.h"
#include "screens/frame_screens.h"

namespace vornak {
namespace {

constexpr int kRounds = 400;

// The simulated host: every wait jumps the clock to its deadline at once, ticking the sound
// player on the way, so that only the program's own work is timed. The closing sequence
// never waits for a key; if it did, the script would run out and end the program.
SimHostOptions instant() {
  SimHostOptions options;
  options.keep_logs = false;
  return options;
}

// The circles of the closing sequence, as the screen draws them.
void closing_circles(Display& display, FillQueue& queue) {
  float x = 0;
  float y = 0;
  for (int k = 1; k <= kRounds; ++k) {
    float c = static_cast<float>(k);
    if (c > 255) c = c - 255;
    y = y + 0.5f;
    x = x + 0.5f;
    draw_circle(display, x, y, 100, round_integer(c));
    paint_area(display, queue, x, y, 100, round_integer(c));
  }
}

Display blank_mode12() {
  Display display;
  display.set_screen_mode(12);
  return display;
}

// The whole screen, pauses and tune included (they cost no time on this host), from a
// fresh program state each round.
void BM_ClosingSequence(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    SimHost host({}, instant());
    std::optional<ProgramState> program;
    program.emplace(host);
    state.ResumeTiming();
    ClosingSequence(*program);
    benchmark::ClobberMemory();
    state.PauseTiming();
    program.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ClosingSequence)->Unit(benchmark::kMillisecond);

// Only the 400 rounds of drawing, on a blank mode 12 screen each time.
void BM_ClosingCircles(benchmark::State& state) {
  FillQueue queue;
  for (auto _ : state) {
    state.PauseTiming();
    Display display = blank_mode12();
    state.ResumeTiming();
    closing_circles(display, queue);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClosingCircles)->Unit(benchmark::kMillisecond);

// As many whole-screen memsets as there are rounds.
void BM_Memset400(benchmark::State& state) {
  Display display = blank_mode12();
  std::uint8_t value = 1;
  for (auto _ : state) {
    for (int k = 0; k < kRounds; ++k) {
      const auto pixels = display.mutable_pixels();
      std::memset(pixels.data(), value, pixels.size());
      value ^= 3;
      benchmark::DoNotOptimize(pixels.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(state.iterations() * kRounds * 640 * 480);
}
BENCHMARK(BM_Memset400)->Unit(benchmark::kMillisecond);

// The loop above must draw what the screen draws, or its figure means nothing: compare
// the pictures below the farewell line, which only the screen prints.
bool loop_matches_screen() {
  SimHost host({}, instant());
  ProgramState program(host);
  ClosingSequence(program);
  Display display = blank_mode12();
  FillQueue queue;
  closing_circles(display, queue);
  const auto screen = program.console.display.pixels();
  const auto loop = display.pixels();
  constexpr std::size_t kTextRows = 640 * 16;
  return screen.size() == loop.size() &&
         std::memcmp(screen.data() + kTextRows, loop.data() + kTextRows,
                     screen.size() - kTextRows) == 0;
}

}  // namespace
}  // namespace vornak

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (!vornak::loop_matches_screen()) {
    std::fprintf(stderr,
                 "closing_bench: the drawing loop no longer draws what ClosingSequence "
                 "draws; update closing_circles\n");
    return 1;
  }
  vornak::RatioReporter reporter(isatty(STDOUT_FILENO) != 0);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratio("BM_ClosingSequence", "BM_Memset400");
  reporter.print_ratio("BM_ClosingCircles", "BM_Memset400");
  benchmark::Shutdown();
  return 0;
}
