// Reads the samples of a temporary track, optionally through a drift-correcting resampler.
// The header is skipped unread: after a crash its sizes are stale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/io_error.hpp"
#include "dsp/resampler.hpp"

namespace vantor::capture {

inline constexpr size_t kReadChunkSamples = 8192;

class BufferedReader {
 public:
  explicit BufferedReader(int fd);
  BufferedReader(BufferedReader&& o) noexcept;
  BufferedReader(const BufferedReader&) = delete;
  BufferedReader& operator=(const BufferedReader&) = delete;
  BufferedReader& operator=(BufferedReader&&) = delete;
  ~BufferedReader();
  // Fills `out` up to `n` bytes; fewer only at the end of the file.
  IoResult<size_t> read_full(uint8_t* out, size_t n);

 private:
  int fd_;
  std::vector<uint8_t> buf_;
  size_t pos_ = 0;
  size_t len_ = 0;
};

class TempTrackReader {
 public:
  TempTrackReader(BufferedReader reader, std::optional<double> correction, bool at_end);
  // Appends up to 8192 samples; fewer only at the track's end.
  IoStatus read_samples(std::vector<float>& out);

 private:
  std::optional<Resampler> correction_;
  std::vector<float> pending_;
  std::vector<float> scratch_;
  std::vector<uint8_t> bytes_;
  BufferedReader reader_;
  bool eof_;
};

// Nothing when the file does not exist.
IoResult<std::optional<TempTrackReader>> open_temp_track(const std::string& path,
                                                         std::optional<double> correction);

}  // namespace vantor::capture
