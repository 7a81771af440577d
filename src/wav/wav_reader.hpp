// Buffered reader of PCM WAV files. The header's data size is taken at its word: samples past it
// are not read, and a file that ends before it is a read error, not a short file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "wav/wav_format.hpp"

namespace vantor::wav {

enum class ReadStatus : uint8_t { ok, end, error };

class WavReader {
 public:
  static Result<std::unique_ptr<WavReader>> open(const std::string& path,
                                                 size_t buffer_size = kStageBuffer);
  ~WavReader();
  WavReader(const WavReader&) = delete;
  WavReader& operator=(const WavReader&) = delete;

  const WavFormat& format() const { return format_; }
  // Samples of all channels together, as the data chunk's size declares.
  uint64_t declared_samples() const { return declared_samples_; }

  // The next sample of a 16-bit integer stream; error for any other sample format.
  ReadStatus read_i16(int16_t& out) {
    if (!format_.is_pcm16()) return ReadStatus::error;
    if (remaining_ == 0) return ReadStatus::end;
    if (end_ - pos_ >= 2) {
      out = static_cast<int16_t>(static_cast<uint16_t>(buf_[pos_]) |
                                 static_cast<uint16_t>(buf_[pos_ + 1]) << 8);
      pos_ += 2;
      --remaining_;
      return ReadStatus::ok;
    }
    return read_i16_slow(out);
  }
  // Up to n samples of a 16-bit stream at once; `got` says how many arrived. ok: all n; end: the
  // data ended cleanly after `got`; error: as read_i16, after `got` good samples.
  ReadStatus read_i16s(int16_t* out, size_t n, size_t& got);
  // Up to max_frames whole frames of a 16-bit stream without copying them: `frames` points into
  // the reader's buffer and stays valid until the next read. ok: at least one frame; end: the
  // data ended cleanly (a partial last frame, read but not handed out); error: as read_i16s,
  // after the good frames handed out before. A frame larger than the buffer is an error.
  ReadStatus view_frames(size_t max_frames, const int16_t*& frames, size_t& count);

 private:
  WavReader(int fd, size_t buffer_size);
  Status parse_header();
  // Reads exactly n bytes through the buffer; false on I/O error or end of file.
  bool read_exact(uint8_t* dst, size_t n);
  bool skip(uint64_t n);
  bool refill();
  ReadStatus read_i16_slow(int16_t& out);

  int fd_;
  std::vector<uint8_t> buf_;
  size_t pos_ = 0;
  size_t end_ = 0;
  WavFormat format_;
  uint64_t declared_samples_ = 0;
  uint64_t remaining_ = 0;
};

}  // namespace vantor::wav
