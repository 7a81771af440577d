// What dictation needs of a loaded recognizer, and the loader of the real one.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>

#include "core/result.hpp"
#include "speech/onnx/parakeet.hpp"

namespace vantor::dictation {

class Recognizer {
 public:
  virtual ~Recognizer() = default;
  virtual Result<sayvel::onnx::TranscriptionResult> transcribe(
      std::span<const float> samples16k) = 0;
};

using RecognizerLoader =
    std::function<Result<std::unique_ptr<Recognizer>>(const std::filesystem::path& folder)>;

// Loads the Parakeet models from a folder.
Result<std::unique_ptr<Recognizer>> load_parakeet_recognizer(const std::filesystem::path& folder);

}  // namespace vantor::dictation
