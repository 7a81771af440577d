// Feeds arbitrary bytes to the WAV reader as a file and reads every sample it declares.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "wav/wav_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = ::memfd_create("wav", 0);
  if (fd < 0) return 0;
  if (::write(fd, data, size) != static_cast<ssize_t>(size)) {
    ::close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (auto reader = vantor::wav::WavReader::open(path, 64)) {
    int16_t s;
    uint64_t n = 0;
    while ((*reader)->read_i16(s) == vantor::wav::ReadStatus::ok) ++n;
    if (n > (*reader)->declared_samples()) __builtin_trap();
  }
  // The same through the reader's many-at-once path, in chunks that split its buffer.
  if (auto reader = vantor::wav::WavReader::open(path, 63)) {
    int16_t chunk[5];
    uint64_t n = 0;
    size_t got = 0;
    while ((*reader)->read_i16s(chunk, 5, got) == vantor::wav::ReadStatus::ok) n += got;
    n += got;
    if (n > (*reader)->declared_samples()) __builtin_trap();
  }
  // And through views of whole frames, from a buffer that leaves them at odd offsets: the same
  // samples as one by one.
  auto viewed = vantor::wav::WavReader::open(path, 65);
  auto single = vantor::wav::WavReader::open(path, 64);
  if (viewed && single) {
    const size_t channels = (*viewed)->format().channels;
    const int16_t* frames = nullptr;
    size_t count = 0;
    while ((*viewed)->view_frames(3, frames, count) == vantor::wav::ReadStatus::ok) {
      for (size_t i = 0; i < count * channels; ++i) {
        int16_t s;
        if ((*single)->read_i16(s) != vantor::wav::ReadStatus::ok || s != frames[i]) {
          __builtin_trap();
        }
      }
    }
  }
  ::close(fd);
  return 0;
}
