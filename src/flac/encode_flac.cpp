/*
 * Turns a WAV file into a FLAC file by streaming blocks of samples through libFLAC into a buffered
 * file sink. encode_flac opens and checks the reader, configures the encoder and then hands it
 * each block; libFLAC calls back through on_write, on_seek and on_tell, whose data pointer is the
 * FlacSink. The sink drops unwanted metadata, so the positions it reports are those of the
 * filtered file. At the end the encoder must be finished before the sink is flushed, because
 * finishing still produces output.
 */
#include "flac/encode_flac.hpp"

#include <FLAC/stream_encoder.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "wav/wav_reader.hpp"

namespace vantor::flac {
namespace {

constexpr size_t kWriteBuffer = 256 << 10;
constexpr uint8_t kStreamInfo = 0;
constexpr uint8_t kLastBlockFlag = 0x80;

// The output file behind a 256 KiB buffer. It also filters the encoder's metadata: only STREAMINFO
// is kept (marked as the last block), the comment block the encoder always adds is dropped.
class FlacSink {
 public:
  // Reserving the full size once means put never reallocates: flush clears the vector but keeps
  // its capacity.
  explicit FlacSink(int fd) : fd_(fd) { buf_.reserve(kWriteBuffer); }
  // Closes without flushing, so bytes still in the buffer reach the file only through an earlier
  // flush call.
  ~FlacSink() {
    if (fd_ >= 0) ::close(fd_);
  }

  // Filters until the first audio bytes or the first seek, then passes everything through. While
  // filtering, each call must carry whole metadata blocks; a cut-off block answers false, which
  // on_write turns into a fatal encoder error.
  bool write_encoder_bytes(const uint8_t* p, size_t n, bool metadata) {
    if (!metadata || past_metadata_) {
      past_metadata_ = past_metadata_ || !metadata;
      return put(p, n);
    }
    // The first metadata bytes must be the stream signature; blocks may follow it in the same call
    // or in later ones.
    if (!signature_done_) {
      if (n < 4 || std::memcmp(p, "fLaC", 4) != 0) return false;
      signature_done_ = true;
      if (!put(p, 4)) return false;
      p += 4;
      n -= 4;
    }
    while (n > 0) {
      if (n < 4) return false;
      const uint8_t type = p[0] & 0x7F;
      // The length is 24 bits, big-endian, and excludes the 4-byte header: bytes 0, 0, 34 give the
      // 34 bytes of a STREAMINFO body.
      const size_t len = static_cast<size_t>(p[1]) << 16 | static_cast<size_t>(p[2]) << 8 | p[3];
      if (n < 4 + len) return false;
      if (type == kStreamInfo) {
        // With the later blocks dropped, STREAMINFO must carry the last-block flag, or a decoder
        // would read the first audio frame as another block header.
        const uint8_t head = static_cast<uint8_t>(p[0] | kLastBlockFlag);
        if (!put(&head, 1) || !put(p + 1, 3 + len)) return false;
      }
      p += 4 + len;
      n -= 4 + len;
    }
    return true;
  }

  // The encoder's closing rewrite of STREAMINFO fields comes after a seek; it passes unfiltered.
  bool seek(uint64_t offset) {
    // Needed when the WAV holds no whole frame: no audio write has then ended the filtering, and
    // the rewritten fields would be parsed as block headers.
    past_metadata_ = true;
    // Buffered bytes belong at the old position, so they must be written before the file offset
    // moves.
    if (!flush()) return false;
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
    pos_ = offset;
    return true;
  }
  uint64_t tell() const { return pos_; }

  // Repeats partial writes until the buffer is out. On failure the buffer is kept and the system's
  // text is stored for encoder_state_text.
  bool flush() {
    const uint8_t* p = buf_.data();
    size_t n = buf_.size();
    while (n > 0) {
      ssize_t k = ::write(fd_, p, n);
      if (k < 0) {
        if (errno == EINTR) continue;
        error_ = std::strerror(errno);
        return false;
      }
      p += k;
      n -= static_cast<size_t>(k);
    }
    buf_.clear();
    return true;
  }

  const std::string& error_text() const { return error_; }

 private:
  // Flushes only when a full buffer has to take more, so the tail of the stream stays in memory
  // until the next flush. With 262,000 bytes held, a put of 1,000 takes 144, flushes, then takes
  // 856.
  bool put(const uint8_t* p, size_t n) {
    while (n > 0) {
      if (buf_.size() == kWriteBuffer && !flush()) return false;
      size_t take = std::min(n, kWriteBuffer - buf_.size());
      buf_.insert(buf_.end(), p, p + take);
      p += take;
      n -= take;
      pos_ += take;
    }
    return true;
  }

  int fd_;
  std::vector<uint8_t> buf_;
  // Logical position: it counts bytes accepted by put, including those not yet written to the
  // file.
  uint64_t pos_ = 0;
  bool signature_done_ = false;
  bool past_metadata_ = false;
  std::string error_;
};

// libFLAC passes 0 samples for metadata, which is how the sink tells it from audio frames.
FLAC__StreamEncoderWriteStatus on_write(const FLAC__StreamEncoder*, const FLAC__byte buffer[],
                                        size_t bytes, uint32_t samples, uint32_t, void* data) {
  auto* sink = static_cast<FlacSink*>(data);
  return sink->write_encoder_bytes(buffer, bytes, samples == 0)
             ? FLAC__STREAM_ENCODER_WRITE_STATUS_OK
             : FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
}

FLAC__StreamEncoderSeekStatus on_seek(const FLAC__StreamEncoder*, FLAC__uint64 offset, void* data) {
  return static_cast<FlacSink*>(data)->seek(offset) ? FLAC__STREAM_ENCODER_SEEK_STATUS_OK
                                                    : FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
}

FLAC__StreamEncoderTellStatus on_tell(const FLAC__StreamEncoder*, FLAC__uint64* offset,
                                      void* data) {
  *offset = static_cast<FlacSink*>(data)->tell();
  return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
}

struct EncoderDeleter {
  void operator()(FLAC__StreamEncoder* e) const { FLAC__stream_encoder_delete(e); }
};

// Prefers the sink's system error, since the encoder's own state would only say that a callback
// failed.
std::string encoder_state_text(FLAC__StreamEncoder* enc, const FlacSink& sink) {
  if (!sink.error_text().empty()) return sink.error_text();
  return FLAC__StreamEncoderStateString[FLAC__stream_encoder_get_state(enc)];
}

}  // namespace

Status encode_flac(const std::string& wav_path, const std::string& flac_path) {
  auto reader = wav::WavReader::open(wav_path);
  if (!reader) return error("wav reader: " + reader.code());
  const wav::WavFormat fmt = (*reader)->format();
  if (!fmt.is_pcm16()) return error("unsupported_wav");

  std::unique_ptr<FLAC__StreamEncoder, EncoderDeleter> enc(FLAC__stream_encoder_new());
  if (!enc) return error("encoder could not be created");
  FLAC__stream_encoder_set_channels(enc.get(), fmt.channels);
  FLAC__stream_encoder_set_bits_per_sample(enc.get(), 16);
  FLAC__stream_encoder_set_sample_rate(enc.get(), fmt.rate);
  FLAC__stream_encoder_set_blocksize(enc.get(), kBlockSize);
  // The declared count covers all channels, the encoder wants it per channel: 96,000 stereo
  // samples give 48,000. It is only an estimate; finishing writes the real total.
  FLAC__stream_encoder_set_total_samples_estimate(enc.get(),
                                                  (*reader)->declared_samples() / fmt.channels);

  // Opened after the WAV checks, so an unreadable or unsupported input does not truncate an
  // existing output.
  int fd = ::open(flac_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return error(std::strerror(errno));
  FlacSink sink(fd);

  // Initialisation already writes the signature and metadata through on_write, so the sink must be
  // ready by now.
  FLAC__StreamEncoderInitStatus init =
      FLAC__stream_encoder_init_stream(enc.get(), on_write, on_seek, on_tell, nullptr, &sink);
  if (init != FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
    // Only this status means that the details are in the encoder's state; the others have their
    // own text.
    if (init == FLAC__STREAM_ENCODER_INIT_STATUS_ENCODER_ERROR) {
      return error(encoder_state_text(enc.get(), sink));
    }
    return error(FLAC__StreamEncoderInitStatusString[init]);
  }

  const size_t channels = fmt.channels;
  // libFLAC takes 32-bit samples, so each block is widened from 16 bits here. For stereo it holds
  // 2 * 4096 = 8192 values.
  std::vector<FLAC__int32> block(channels * kBlockSize);
  // Only whole frames are encoded; a partial one can only be the last.
  for (;;) {
    const int16_t* raw = nullptr;
    size_t frames = 0;
    const wav::ReadStatus st = (*reader)->view_frames(kBlockSize, raw, frames);
    if (st == wav::ReadStatus::error) return error("wav reader: sample read failed");
    if (st == wav::ReadStatus::end) break;
    std::copy(raw, raw + channels * frames, block.begin());
    // The count is per channel, not the number of interleaved values.
    if (!FLAC__stream_encoder_process_interleaved(enc.get(), block.data(),
                                                  static_cast<uint32_t>(frames))) {
      return error(encoder_state_text(enc.get(), sink));
    }
  }
  // Encodes the samples still held back, then seeks back to fill in STREAMINFO, so it must come
  // before the last flush.
  if (!FLAC__stream_encoder_finish(enc.get())) return error(encoder_state_text(enc.get(), sink));
  if (!sink.flush()) return error(sink.error_text());
  return ok_status();
}

}  // namespace vantor::flac
