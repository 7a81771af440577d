// A WAV file being written: a 64 KiB buffer over a file descriptor. Writes land at the end of
// what was written successfully, so a write that fails half-way never shifts later samples;
// the unfinished bytes are cut off again.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/io_error.hpp"

namespace vantor::capture {

inline constexpr size_t kFileBufferBytes = 64 * 1024;

class OutputFile {
 public:
  // Creates or truncates `path` (mode 0600) and buffers the first header for `channels`.
  static IoResult<OutputFile> create_wav(const std::string& path, uint16_t channels);

  OutputFile(OutputFile&& o) noexcept;
  OutputFile& operator=(OutputFile&& o) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Buffers or writes `data` whole; on failure nothing of it stays in the file.
  IoStatus write(std::span<const uint8_t> data);
  IoStatus flush();
  // Flushes, then rewrites the header at offset 0 for `data_bytes` of samples.
  IoStatus rewrite_header(uint16_t channels, uint64_t data_bytes);
  IoStatus sync();
  // Last flush (errors ignored) and close.
  void close();

  // Bytes that reached the file for good.
  uint64_t committed() const { return committed_; }
  // Bytes the buffer still takes before a write must go to the file.
  size_t room() const {
    return buf_.size() < kFileBufferBytes ? kFileBufferBytes - buf_.size() : 0;
  }

 private:
  explicit OutputFile(int fd);
  IoStatus write_at_end(const uint8_t* p, size_t n);

  int fd_ = -1;
  uint64_t committed_ = 0;
  std::vector<uint8_t> buf_;
};

}  // namespace vantor::capture
