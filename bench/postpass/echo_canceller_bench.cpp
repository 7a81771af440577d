// One 10 ms frame through the canceller (render, then capture) at the rates it meets.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "aec/echo_canceller.hpp"

namespace {

// Times one render and capture pair per iteration, with all signals built before the timed loop so
// that only the canceller's calls and the frame stepping are measured. The fixed seed gives every
// run the same noise, and a refused frame ends the benchmark with an error.
void BM_EchoCancellerFrame(benchmark::State& state) {
  const auto rate = static_cast<uint32_t>(state.range(0));
  auto canceller = vantor::aec::create_webrtc_echo_canceller(rate);
  if (!canceller) {
    state.SkipWithError("canceller could not be created");
    return;
  }
  // 10 ms of samples: 480 at 48 kHz, 160 at 16 kHz, 441 at 44.1 kHz.
  const size_t n = rate / 100;
  std::mt19937 gen(1);
  std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
  // Ten seconds of far-end noise and its echo, cycled.
  const size_t frames = 1000;
  std::vector<float> far(frames * n), mic(frames * n);
  for (size_t i = 0; i < far.size(); ++i) {
    far[i] = noise(gen);
    // The echo lag is fixed in samples, so 720 is 15 ms at 48 kHz but 45 ms at 16 kHz.
    mic[i] = i >= 720 ? 0.3f * far[i - 720] : 0.0f;
  }
  std::vector<float> render_out(n), capture_out(n);
  (*canceller)->set_stream_delay_ms(0);
  size_t f = 0;
  for (auto _ : state) {
    const float* r = far.data() + f * n;
    const float* c = mic.data() + f * n;
    if (!(*canceller)->process_render(r, render_out.data()) ||
        !(*canceller)->process_capture(c, capture_out.data())) {
      state.SkipWithError("frame refused");
      return;
    }
    benchmark::DoNotOptimize(capture_out.data());
    f = (f + 1) % frames;
  }
  // Audio seconds per wall second.
  state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.01,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EchoCancellerFrame)->Arg(48000)->Arg(16000)->Arg(44100);

}  // namespace

BENCHMARK_MAIN();
