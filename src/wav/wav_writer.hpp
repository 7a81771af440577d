// Buffered writer of integer PCM WAV files. The header is written at creation with zero sizes and
// completed by finalize(); a writer dropped without finalize() leaves an incomplete file behind,
// which the stages delete.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "wav/wav_format.hpp"

namespace vantor::wav {

class WavWriter {
 public:
  // Replaces any file at path. Integer samples only; 16-bit stereo gets the canonical 44-byte
  // header.
  static Result<std::unique_ptr<WavWriter>> create(const std::string& path, const WavFormat& format,
                                                   size_t buffer_size = kStageBuffer);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  const WavFormat& format() const { return format_; }

  bool write_i16(int16_t s) {
    if (end_ + 2 > buf_.size() && !flush()) return false;
    buf_[end_] = static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF);
    buf_[end_ + 1] = static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8);
    end_ += 2;
    ++written_;
    return true;
  }

  // write_i16 of each of `n` samples in order, a buffer's worth at a time.
  bool write_i16s(const int16_t* s, size_t n);

  // Flushes and fills in the RIFF and data sizes. Fails when the samples written do not make whole
  // frames or the data no longer fits a WAV file.
  Status finalize();

 private:
  WavWriter(int fd, const WavFormat& format, size_t buffer_size);
  bool flush();
  bool write_all(const uint8_t* p, size_t n);
  bool pwrite_all(const uint8_t* p, size_t n, uint64_t offset);

  int fd_;
  WavFormat format_;
  std::vector<uint8_t> buf_;
  size_t end_ = 0;
  uint64_t written_ = 0;
  bool failed_ = false;
};

}  // namespace vantor::wav
