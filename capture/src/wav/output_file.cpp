/*
 * Appends data to a file through a byte buffer and tracks how many bytes are stored for good.
 * Small writes collect in the buffer until the next one would not fit; large ones go straight to
 * the file after a flush. The descriptor has one owner at a time, and -1 marks an object that has
 * closed it or handed it on.
 */
#include "wav/output_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "wav/header.hpp"

namespace vantor::capture {

IoResult<OutputFile> OutputFile::create_wav(const std::string& path, uint16_t channels) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return io_error(errno);
  OutputFile f(fd);
  // The header is simply the first buffered data, so it takes up room and reaches offset 0 with
  // the first flush.
  auto h = wav_header(channels, 0);
  f.buf_.assign(h.begin(), h.end());
  return f;
}

OutputFile::OutputFile(int fd) : fd_(fd) {
  buf_.reserve(kFileBufferBytes);
}

OutputFile::OutputFile(OutputFile&& o) noexcept
    : fd_(std::exchange(o.fd_, -1)), committed_(o.committed_), buf_(std::move(o.buf_)) {}

OutputFile& OutputFile::operator=(OutputFile&& o) noexcept {
  if (this != &o) {
    close();
    fd_ = std::exchange(o.fd_, -1);
    committed_ = o.committed_;
    buf_ = std::move(o.buf_);
  }
  return *this;
}

OutputFile::~OutputFile() {
  close();
}

IoStatus OutputFile::write_at_end(const uint8_t* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    // The offset is absolute and committed_ moves only after the whole piece, so a retry lands on
    // the same place: with 1000 bytes committed, a piece of 500 that fails after 200 is cut back
    // to 1000.
    ssize_t w = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(committed_ + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      IoError e = w < 0 ? io_error(errno) : io_error_named("WriteZero");
      // Cut what got through of this piece so the file ends on the last whole write.
      if (done > 0) (void)::ftruncate(fd_, static_cast<off_t>(committed_));
      return e;
    }
    done += static_cast<size_t>(w);
  }
  committed_ += n;
  return io_ok();
}

IoStatus OutputFile::flush() {
  if (buf_.empty()) return io_ok();
  auto st = write_at_end(buf_.data(), buf_.size());
  if (st.ok()) buf_.clear();
  return st;
}

IoStatus OutputFile::write(std::span<const uint8_t> data) {
  // Flushing first keeps the order: 60000 buffered bytes plus 10000 new ones exceed 65536, so the
  // old go out and the new are buffered.
  if (buf_.size() + data.size() > kFileBufferBytes) {
    auto st = flush();
    if (!st.ok()) return st;
  }
  if (data.size() >= kFileBufferBytes) return write_at_end(data.data(), data.size());
  buf_.insert(buf_.end(), data.begin(), data.end());
  return io_ok();
}

IoStatus OutputFile::rewrite_header(uint16_t channels, uint64_t data_bytes) {
  // The first header may still be in the buffer; flushed later, it would overwrite the new one at
  // offset 0.
  auto st = flush();
  if (!st.ok()) return st;
  auto h = wav_header(channels, data_bytes);
  size_t done = 0;
  while (done < h.size()) {
    ssize_t w = ::pwrite(fd_, h.data() + done, h.size() - done, static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return io_error(errno);
    if (w == 0) return io_error_named("WriteZero");
    done += static_cast<size_t>(w);
  }
  return io_ok();
}

IoStatus OutputFile::sync() {
  if (::fsync(fd_) != 0) return io_error(errno);
  return io_ok();
}

void OutputFile::close() {
  if (fd_ < 0) return;
  (void)flush();
  ::close(fd_);
  fd_ = -1;
}

}  // namespace vantor::capture
