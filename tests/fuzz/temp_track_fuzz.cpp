// libFuzzer target: a temporary track as a crash may leave it. The first byte picks the drift
// correction (none, or a ratio within 1 %), the rest is the file. The reader skips the header,
// gives every whole sample once (about length / ratio of them when corrected) and keeps them
// within full scale.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "wav/header.hpp"
#include "wav/temp_track_reader.hpp"

using namespace vantor::capture;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::optional<double> correction;
  if (data[0] != 0) correction = 1.0 + (static_cast<double>(data[0]) - 128.0) / 12800.0;
  ++data;
  --size;
  const int fd = ::memfd_create("track", 0);
  if (fd < 0) return 0;
  if (::write(fd, data, size) != static_cast<ssize_t>(size)) {
    ::close(fd);
    return 0;
  }
  auto opened = open_temp_track("/proc/self/fd/" + std::to_string(fd), correction);
  ::close(fd);
  if (!opened.ok() || !opened.value()) std::abort();
  auto& reader = *opened.value();
  std::vector<float> samples;
  for (;;) {
    const size_t before = samples.size();
    if (!reader.read_samples(samples).ok()) std::abort();
    if (samples.size() - before > kReadChunkSamples) std::abort();
    if (samples.size() - before < kReadChunkSamples) break;
  }
  const double whole =
      size < kWavHeaderBytes ? 0.0 : static_cast<double>((size - kWavHeaderBytes) / 2);
  const double expected = correction ? whole / *correction : whole;
  if (std::abs(static_cast<double>(samples.size()) - expected) > (correction ? 2.0 : 0.0))
    std::abort();
  for (float s : samples)
    if (!(s >= -1.0f && s <= 1.0f)) std::abort();
  return 0;
}
