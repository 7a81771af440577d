// Recognizer cost on the generated models: microseconds per decoder-joint step and per second
// of audio, for a few lengths of speech-like input.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "../../tests/speech/model_fixture.hpp"
#include "speech/onnx/parakeet.hpp"

namespace {

// Tokens on every other frame, a sticky frame now and then: decoding does real work.
std::vector<float> speech(double seconds) {
  const size_t frames = static_cast<size_t>(seconds / 0.08) + 4;
  std::vector<float> codes(frames, 0.0f);
  for (size_t t = 4; t < frames; ++t) {
    if (t % 2 == 0) codes[t] = static_cast<float>(1 + (t / 2) % 5);
    if (t % 40 == 0) codes[t] = speech_test::kSticky;
  }
  return speech_test::audio_for_frames(codes);
}

void BM_Transcribe(benchmark::State& state) {
  auto model = sayvel::onnx::load_parakeet_model(speech_test::model_dir("good"));
  if (!model) {
    state.SkipWithError(model.code().c_str());
    return;
  }
  const double seconds = static_cast<double>(state.range(0));
  const auto audio = speech(seconds);
  sayvel::onnx::DecodeStats stats;
  double elapsed_us = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto r = sayvel::onnx::transcribe_samples(*model, audio, &stats);
    elapsed_us +=
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    if (!r) {
      state.SkipWithError(r.code().c_str());
      return;
    }
    benchmark::DoNotOptimize(r->text.data());
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["us_per_decoder_step"] = elapsed_us / static_cast<double>(stats.decoder_steps);
  state.counters["us_per_audio_second"] = elapsed_us / runs / seconds;
  state.counters["steps_per_run"] = static_cast<double>(stats.decoder_steps) / runs;
}

BENCHMARK(BM_Transcribe)->Arg(1)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
