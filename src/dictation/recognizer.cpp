/*
 * Puts a loaded Parakeet model behind the Recognizer interface: the loader reads the model from a
 * folder, passes on a load error unchanged, and otherwise moves the model into an object that
 * transcribes with it.
 */
#include "dictation/recognizer.hpp"

namespace vantor::dictation {
namespace {

class ParakeetRecognizer final : public Recognizer {
 public:
  explicit ParakeetRecognizer(sayvel::onnx::ParakeetModel m) : model_(std::move(m)) {}
  Result<sayvel::onnx::TranscriptionResult> transcribe(std::span<const float> samples) override {
    return sayvel::onnx::transcribe_samples(model_, samples);
  }

 private:
  sayvel::onnx::ParakeetModel model_;
};

}  // namespace

Result<std::unique_ptr<Recognizer>> load_parakeet_recognizer(const std::filesystem::path& folder) {
  auto m = sayvel::onnx::load_parakeet_model(folder);
  if (!m) return m.error();
  return std::unique_ptr<Recognizer>(std::make_unique<ParakeetRecognizer>(std::move(*m)));
}

}  // namespace vantor::dictation
