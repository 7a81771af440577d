/*
 * Reads a WAV file through one fixed buffer: header first, then the 16-bit samples of its data
 * chunk. The unread bytes are those between pos_ and end_; refill moves them to the front and adds
 * more, and both header parsing and sample reading draw on them. parse_header stops at the first
 * data byte and sets remaining_, which the sample readers count down to tell a clean end from a
 * file that is too short. The sample readers share this position, so calls to them can be mixed.
 */
#include "wav/wav_reader.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vantor::wav {
namespace {

uint16_t le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t le32(const uint8_t* p) {
  // Each byte is widened before its shift, since a top byte of 0x80 or more would not fit a signed
  // int. Bytes 44 AC 00 00 give 0xAC44 = 44100.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;

}  // namespace

// The floor of 64 bytes means even a requested size of 0 leaves refill room to read into.
WavReader::WavReader(int fd, size_t buffer_size)
    : fd_(fd), buf_(buffer_size < 64 ? 64 : buffer_size) {}

WavReader::~WavReader() {
  if (fd_ >= 0) ::close(fd_);
}

Result<std::unique_ptr<WavReader>> WavReader::open(const std::string& path, size_t buffer_size) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return error("wav_open_failed");
  // The reader owns the descriptor from here on, so a header that fails to parse closes it through
  // the destructor.
  std::unique_ptr<WavReader> reader(new WavReader(fd, buffer_size));
  if (Status s = reader->parse_header(); !s) return s.error();
  return reader;
}

// Returns true at end of file and with a full buffer too; callers detect the end by seeing that no
// bytes were added. Moving the unread bytes resets pos_ to 0, so pointers handed out by
// view_frames no longer hold their frames.
bool WavReader::refill() {
  if (pos_ < end_) std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  while (end_ < buf_.size()) {
    ssize_t n = ::read(fd_, buf_.data() + end_, buf_.size() - end_);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    end_ += static_cast<size_t>(n);
    // One successful read is enough; the caller asks again when it needs more.
    break;
  }
  return true;
}

bool WavReader::read_exact(uint8_t* dst, size_t n) {
  while (n > 0) {
    if (pos_ == end_) {
      if (!refill() || pos_ == end_) return false;
    }
    size_t take = std::min(n, end_ - pos_);
    std::memcpy(dst, buf_.data() + pos_, take);
    pos_ += take;
    dst += take;
    n -= take;
  }
  return true;
}

// Reads the bytes and drops them instead of seeking, so a chunk that claims more than the file
// holds fails here.
bool WavReader::skip(uint64_t n) {
  uint8_t scratch[256];
  while (n > 0) {
    size_t take = static_cast<size_t>(std::min<uint64_t>(n, sizeof scratch));
    if (!read_exact(scratch, take)) return false;
    n -= take;
  }
  return true;
}

Status WavReader::parse_header() {
  uint8_t riff[12];
  if (!read_exact(riff, sizeof riff)) return error("wav_bad_header");
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    return error("wav_bad_header");
  }
  bool have_fmt = false;
  for (;;) {
    uint8_t chunk[8];
    if (!read_exact(chunk, sizeof chunk)) return error("wav_bad_header");
    uint32_t size = le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // 16 bytes cover the fields read below, and 1024 is the size of the stack array that
      // receives the chunk.
      if (size < 16 || size > 1024) return error("wav_bad_header");
      uint8_t fmt[1024];
      if (!read_exact(fmt, size)) return error("wav_bad_header");
      // RIFF chunks are padded to an even length, and the padding is not counted in size: a chunk
      // of 17 bytes occupies 18.
      if ((size & 1u) && !skip(1)) return error("wav_bad_header");
      uint16_t tag = le16(fmt);
      if (tag == kTagExtensible) {
        if (size < 40) return error("wav_bad_header");
        tag = le16(fmt + 24);  // first two bytes of the sub-format GUID
      }
      format_.channels = le16(fmt + 2);
      format_.rate = le32(fmt + 4);
      format_.bits = le16(fmt + 14);
      if (tag == kTagFloat) {
        format_.is_float = true;
      } else if (tag != kTagPcm) {
        return error("wav_unsupported_format");
      }
      if (format_.channels == 0) return error("wav_no_channels");
      // A nonzero multiple of 8 also keeps the bytes per sample, the divisor for the data size,
      // above zero.
      if (format_.bits == 0 || format_.bits % 8 != 0 || format_.bits > 64) {
        return error("wav_unsupported_format");
      }
      have_fmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_fmt) return error("wav_bad_header");
      // Counts samples across all channels: 1000 bytes at 16 bits are 500 samples, or 250 stereo
      // frames. A trailing piece of a sample is rounded away.
      declared_samples_ = size / (format_.bits / 8u);
      remaining_ = declared_samples_;
      return ok_status();
    } else {
      // The sum is made in 64 bits because a size of 0xFFFFFFFF plus its pad byte would wrap to 0
      // in 32.
      if (!skip(static_cast<uint64_t>(size) + (size & 1u))) return error("wav_bad_header");
    }
  }
}

ReadStatus WavReader::read_i16s(int16_t* out, size_t n, size_t& got) {
  got = 0;
  if (!format_.is_pcm16()) return ReadStatus::error;
  while (got < n) {
    if (remaining_ == 0) return ReadStatus::end;
    // The smallest of what is wanted, what the data chunk still holds and what is buffered whole.
    // With 7 bytes buffered at most 3 samples are copied; the odd byte makes the next take 0, and
    // read_i16_slow joins it to the first byte of the next refill.
    const auto take = static_cast<size_t>(
        std::min<uint64_t>({n - got, remaining_, static_cast<uint64_t>((end_ - pos_) / 2)}));
    if (take == 0) {
      // The buffer is empty or ends inside a sample.
      if (ReadStatus st = read_i16_slow(out[got]); st != ReadStatus::ok) return st;
      ++got;
      continue;
    }
    const uint8_t* b = buf_.data() + pos_;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out + got, b, 2 * take);
    } else {
      for (size_t k = 0; k < take; ++k) {
        out[got + k] = static_cast<int16_t>(static_cast<uint16_t>(b[2 * k]) |
                                            static_cast<uint16_t>(b[2 * k + 1]) << 8);
      }
    }
    pos_ += 2 * take;
    remaining_ -= take;
    got += take;
  }
  return ReadStatus::ok;
}

ReadStatus WavReader::view_frames(size_t max_frames, const int16_t*& frames, size_t& count) {
  count = 0;
  if (!format_.is_pcm16()) return ReadStatus::error;
  const size_t channels = format_.channels;
  const size_t frame_bytes = 2 * channels;
  if (max_frames == 0) return ReadStatus::ok;
  if (remaining_ < channels) {
    // A partial last frame still has to be there for a clean end.
    for (int16_t s; remaining_ > 0;) {
      if (read_i16(s) == ReadStatus::error) return ReadStatus::error;
    }
    return ReadStatus::end;
  }
  // The frames start at an even offset of the buffer, so they are aligned for int16_t.
  while (end_ - pos_ < frame_bytes || pos_ % 2 != 0) {
    const size_t before = end_ - pos_;
    if (!refill()) return ReadStatus::error;
    if (end_ - pos_ == before) return ReadStatus::error;  // the file ends early
  }
  // Only whole frames are handed out: 4098 buffered stereo bytes at 4 per frame allow 1024 frames,
  // and the last 2 bytes wait for the next call.
  count = static_cast<size_t>(
      std::min<uint64_t>({max_frames, (end_ - pos_) / frame_bytes, remaining_ / channels}));
  uint8_t* b = buf_.data() + pos_;
  if constexpr (std::endian::native != std::endian::little) {
    // Swapping in place is possible because pos_ then moves past these bytes, so no sample is
    // swapped twice.
    for (size_t k = 0; k < count * frame_bytes; k += 2) std::swap(b[k], b[k + 1]);
  }
  frames = reinterpret_cast<const int16_t*>(b);
  pos_ += count * frame_bytes;
  remaining_ -= count * channels;
  return ReadStatus::ok;
}

ReadStatus WavReader::read_i16_slow(int16_t& out) {
  uint8_t b[2];
  if (!read_exact(b, 2)) return ReadStatus::error;
  out = static_cast<int16_t>(le16(b));
  --remaining_;
  return ReadStatus::ok;
}

}  // namespace vantor::wav
