#include "postpass/durations.hpp"

#include "wav/wav_reader.hpp"

namespace vantor::postpass {
namespace {

// The part of the file name after its last dot; none for "..", a leading-dot-only name or a name
// without a dot.
std::string extension(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name == "..") return {};
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

}  // namespace

float wav_duration_secs(const std::string& path) {
  if (extension(path) == "flac") return flac_duration_secs(path);
  auto reader = wav::WavReader::open(path, wav::kSmallBuffer);
  if (!reader) return 0.0f;
  const wav::WavFormat& fmt = (*reader)->format();
  if (fmt.rate == 0) return 0.0f;
  const uint64_t frames = (*reader)->declared_samples() / fmt.channels;
  return static_cast<float>(frames) / static_cast<float>(fmt.rate);
}

}  // namespace vantor::postpass
