// The generated recognizer models (tools/speech_models) and audio that decodes to known tokens.
#pragma once

#include <filesystem>
#include <vector>

namespace speech_test {

// Codes the generated models understand: code c at a frame emits token c - 1; 0 is silence.
enum Code : int {
  kSilence = 0,
  kHello = 1,
  kWorld = 2,
  kComma = 3,
  kThe = 4,
  kS = 5,
  kSticky = 6,  // " ok", emitted until the per-frame limit
  kGated = 7,   // "!", only after exactly two earlier tokens
  kA = 8,
};

std::filesystem::path models_root();
std::filesystem::path model_dir(const char* name);  // "good", "bad-..."

// 16 kHz samples (without the recognizer's 4000 samples of leading silence) whose padded frames
// carry the given codes; frames 0..3 hold the padding and must be silent except frame 3, which
// the padding only partly covers. A code may be fractional (ties between two dims).
std::vector<float> audio_for_frames(const std::vector<float>& codes);

// A copy of a model folder in a fresh temp folder (removed by the caller).
std::filesystem::path copy_model(const char* name);

}  // namespace speech_test
