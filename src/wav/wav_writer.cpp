/*
 * Writes a 44-byte PCM header with placeholder sizes, gathers 16-bit samples in a buffer and
 * patches the sizes once the data is complete. create writes the header directly, so buffered data
 * always lands behind it. The sample writers advance end_, the bytes waiting in the buffer, and
 * written_, the samples accepted so far; finalize computes the sizes from written_ and must come
 * after the last sample.
 */
#include "wav/wav_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace vantor::wav {
namespace {

void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header.
constexpr size_t kHeaderSize = 44;

}  // namespace

WavWriter::WavWriter(int fd, const WavFormat& format, size_t buffer_size)
    : fd_(fd), format_(format), buf_(buffer_size < 64 ? 64 : buffer_size) {}

WavWriter::~WavWriter() {
  if (fd_ >= 0) ::close(fd_);
}

Result<std::unique_ptr<WavWriter>> WavWriter::create(const std::string& path,
                                                     const WavFormat& format, size_t buffer_size) {
  if (format.is_float || format.channels == 0 || format.bits == 0 || format.bits % 8 != 0) {
    return error("wav_unsupported_format");
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return error("wav_create_failed");
  std::unique_ptr<WavWriter> w(new WavWriter(fd, format, buffer_size));
  uint8_t h[kHeaderSize] = {};
  std::memcpy(h, "RIFF", 4);
  put32(h + 4, 36);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  put32(h + 16, 16);
  put16(h + 20, 1);
  put16(h + 22, format.channels);
  put32(h + 24, format.rate);
  // Bytes per frame: 16-bit stereo gives 4, and at 48000 Hz a byte rate of 192000.
  uint32_t block = static_cast<uint32_t>(format.channels) * (format.bits / 8u);
  put32(h + 28, format.rate * block);
  put16(h + 32, static_cast<uint16_t>(block));
  put16(h + 34, format.bits);
  std::memcpy(h + 36, "data", 4);
  put32(h + 40, 0);
  if (!w->write_all(h, sizeof h)) return error("wav_create_failed");
  return w;
}

bool WavWriter::write_all(const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd_, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

// pwrite leaves the file position alone, so patching the header does not disturb where sequential
// writes continue.
bool WavWriter::pwrite_all(const uint8_t* p, size_t n, uint64_t offset) {
  while (n > 0) {
    ssize_t k = ::pwrite(fd_, p, n, static_cast<off_t>(offset));
    if (k < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += k;
    offset += static_cast<uint64_t>(k);
    n -= static_cast<size_t>(k);
  }
  return true;
}

bool WavWriter::write_i16s(const int16_t* s, size_t n) {
  while (n > 0) {
    // A flush empties the buffer, whose minimum of 64 bytes then leaves room for at least one
    // sample, so each round makes progress.
    if (end_ + 2 > buf_.size() && !flush()) return false;
    const size_t take = std::min(n, (buf_.size() - end_) / 2);
    uint8_t* d = buf_.data() + end_;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(d, s, 2 * take);
    } else {
      for (size_t i = 0; i < take; ++i) {
        d[2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(s[i]) & 0xFF);
        d[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(s[i]) >> 8);
      }
    }
    end_ += 2 * take;
    written_ += take;
    s += take;
    n -= take;
  }
  return true;
}

bool WavWriter::flush() {
  if (failed_) return false;
  if (end_ > 0 && !write_all(buf_.data(), end_)) {
    // The failure sticks: part of the buffer may already be in the file, and writing it again
    // would duplicate those bytes.
    failed_ = true;
    return false;
  }
  end_ = 0;
  return true;
}

Status WavWriter::finalize() {
  if (!flush()) return error("wav_write_failed");
  // Seven samples in stereo leave a remainder of 1 and are refused; the sizes in the header then
  // stay as create wrote them.
  if (written_ % format_.channels != 0) return error("wav_partial_frame");
  uint64_t data_bytes = written_ * (format_.bits / 8u);
  // Both sizes are 32-bit fields and the RIFF size is the larger by 36, so data may reach
  // 4294967259 bytes.
  if (data_bytes + 36 > 0xFFFFFFFFull) return error("wav_too_large");
  uint8_t riff[4], data[4];
  // For 1000 frames of 16-bit stereo the data size is 4000 and the RIFF size 4036.
  put32(riff, static_cast<uint32_t>(data_bytes + 36));
  put32(data, static_cast<uint32_t>(data_bytes));
  if (!pwrite_all(riff, 4, 4) || !pwrite_all(data, 4, 40)) return error("wav_finalize_failed");
  return ok_status();
}

}  // namespace vantor::wav
