/*
 * Computes a FLAC file's length from its first 42 bytes: the 4-byte signature, a 4-byte block
 * header and the 34-byte STREAMINFO body.
 */
#include "flac/flac_duration.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace vantor::flac {

float flac_duration_secs(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0.0f;
  uint8_t b[42];
  size_t got = 0;
  // A read may return fewer bytes than asked, so it repeats until the header is full or the file
  // ends.
  while (got < sizeof b) {
    ssize_t n = ::read(fd, b + got, sizeof b - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got < sizeof b) return 0.0f;
  if (std::memcmp(b, "fLaC", 4) != 0 || (b[4] & 0x7F) != 0) return 0.0f;
  // The rate is 20 bits wide: bytes 11, 184 and 0 give 11 * 4096 + 184 * 16 + 0 = 48000.
  const uint32_t rate = static_cast<uint32_t>(b[18]) * 4096u + static_cast<uint32_t>(b[19]) * 16u +
                        static_cast<uint32_t>(b[20]) / 16u;
  if (rate == 0) return 0.0f;
  // The total is 36 bits per channel, its top four in the low half of byte 21.
  const uint64_t total = static_cast<uint64_t>(b[21] % 16) << 32 |
                         static_cast<uint64_t>(b[22]) << 24 | static_cast<uint64_t>(b[23]) << 16 |
                         static_cast<uint64_t>(b[24]) << 8 | static_cast<uint64_t>(b[25]);
  if (total == 0) return 0.0f;
  return static_cast<float>(total) / static_cast<float>(rate);
}

}  // namespace vantor::flac
