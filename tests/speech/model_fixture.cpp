/*
 * Locates the generated models, copies one into a temp folder for tests that damage it, and turns
 * codes into samples the recognizer decodes to known tokens.
 */
#include "model_fixture.hpp"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace speech_test {

std::filesystem::path models_root() {
  const char* env = std::getenv("VANTOR_SPEECH_MODELS");
  return env ? std::filesystem::path(env)
             : std::filesystem::path(VANTOR_BINARY_DIR) / "speech_models";
}

std::filesystem::path model_dir(const char* name) {
  return models_root() / name;
}

std::vector<float> audio_for_frames(const std::vector<float>& codes) {
  constexpr size_t kBlock = 1280, kPad = 4000;
  std::vector<float> padded(codes.size() * kBlock, 0.0f);
  for (size_t t = 0; t < codes.size(); ++t) {
    for (size_t i = 0; i < kBlock; ++i) padded[t * kBlock + i] = codes[t] / 16.0f;
  }
  // Dropping 4000 samples removes blocks 0 to 2 and 160 samples of block 3, so three codes or
  // fewer give no audio and 13 codes give 16640 - 4000 = 12640 samples.
  if (padded.size() <= kPad) return {};
  return std::vector<float>(padded.begin() + kPad, padded.end());
}

std::filesystem::path copy_model(const char* name) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "speech-model-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  std::filesystem::path dir(tmpl);
  std::filesystem::copy(model_dir(name), dir, std::filesystem::copy_options::recursive);
  return dir;
}

}  // namespace speech_test
