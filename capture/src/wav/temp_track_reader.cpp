/*
 * Turns a file of 16-bit samples into floats, handed out in chunks. The opener passes over the
 * header and gives its buffered reader to the track reader, so bytes read ahead of the header's
 * end are not lost. Each call then refills a queue of pending samples, resampled if a correction
 * was given, and takes one chunk from its front.
 */
#include "wav/temp_track_reader.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dsp/samples.hpp"
#include "wav/header.hpp"
#include "wav/output_file.hpp"

namespace vantor::capture {

BufferedReader::BufferedReader(int fd) : fd_(fd), buf_(kFileBufferBytes) {}

BufferedReader::BufferedReader(BufferedReader&& o) noexcept
    : fd_(o.fd_), buf_(std::move(o.buf_)), pos_(o.pos_), len_(o.len_) {
  o.fd_ = -1;
}

BufferedReader::~BufferedReader() {
  if (fd_ >= 0) ::close(fd_);
}

IoResult<size_t> BufferedReader::read_full(uint8_t* out, size_t n) {
  size_t got = 0;
  while (got < n) {
    // An empty buffer, also the starting state, triggers a refill; a request larger than what is
    // left is served in several copies.
    if (pos_ == len_) {
      ssize_t r = ::read(fd_, buf_.data(), buf_.size());
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return io_error(errno);
      if (r == 0) break;
      pos_ = 0;
      len_ = static_cast<size_t>(r);
    }
    size_t take = std::min(n - got, len_ - pos_);
    std::memcpy(out + got, buf_.data() + pos_, take);
    pos_ += take;
    got += take;
  }
  return got;
}

TempTrackReader::TempTrackReader(BufferedReader reader, std::optional<double> correction,
                                 bool at_end)
    : bytes_(kReadChunkSamples * 2), reader_(std::move(reader)), eof_(at_end) {
  if (correction) correction_ = Resampler{*correction, 0.0, 0.0f};
}

IoStatus TempTrackReader::read_samples(std::vector<float>& out) {
  // Resampling changes the number of samples, so one chunk read may not fill one chunk of output;
  // the loop reads on until it does or the file ends.
  while (pending_.size() < kReadChunkSamples && !eof_) {
    auto got = reader_.read_full(bytes_.data(), bytes_.size());
    if (!got.ok()) return got.error();
    if (got.value() < 2) {
      eof_ = true;
      break;
    }
    // An odd last byte is dropped: 5 bytes give 2 samples.
    const size_t count = got.value() / 2;
    scratch_.clear();
    for (size_t i = 0; i < count; ++i) {
      int16_t s;
      std::memcpy(&s, &bytes_[2 * i], 2);
      scratch_.push_back(from_i16(s));
    }
    if (correction_) {
      resample(*correction_, scratch_, pending_);
    } else {
      pending_.insert(pending_.end(), scratch_.begin(), scratch_.end());
    }
  }
  // The surplus waits for the next call: of 9000 pending samples 8192 go out and 808 stay. After
  // the end of the file, further calls drain the queue and then append nothing.
  const size_t take = std::min(pending_.size(), kReadChunkSamples);
  out.insert(out.end(), pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(take));
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(take));
  return io_ok();
}

IoResult<std::optional<TempTrackReader>> open_temp_track(const std::string& path,
                                                         std::optional<double> correction) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<TempTrackReader>();
    return io_error(errno);
  }
  // The reader owns the descriptor from here on, so the early return below closes it too.
  BufferedReader reader(fd);
  uint8_t header[kWavHeaderBytes];
  auto got = reader.read_full(header, sizeof header);
  if (!got.ok()) return got.error();
  return std::optional<TempTrackReader>(
      TempTrackReader(std::move(reader), correction, got.value() < kWavHeaderBytes));
}

}  // namespace vantor::capture
