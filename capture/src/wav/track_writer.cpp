/*
 * Runs the loop that takes captured blocks from a channel and writes them as 16-bit mono samples.
 * The placement state decides for each block how much silence goes before it and how many of its
 * first samples are skipped. After each block the loop publishes the buffer's room, lowers the
 * pending count and returns the sample buffer, and between blocks it renews the header when that
 * is due. Closing the channel ends the loop with a last header, a sync and the summary.
 */
#include "wav/track_writer.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "dsp/placement.hpp"
#include "dsp/samples.hpp"

namespace vantor::capture {
namespace {

constexpr size_t kZeroPieceSamples = 8192;

class TrackWriter {
 public:
  TrackWriter(OutputFile file, SharedState& shared, TrackKind kind)
      : file_(std::move(file)), shared_(shared), kind_(kind), zeros_(kZeroPieceSamples * 2, 0) {}

  void place(const CapturedBlock& b) {
    Placement p = place_block(state_, b.timestamp, b.samples.size(), b.epoch, b.discontinuity);
    int64_t zeros = p.zeros;
    while (zeros > 0) {
      // Silence goes out in pieces of the prepared zero buffer: 20000 zeros become 8192, 8192 and
      // 3616 samples. frames_ grows with each piece, so it stays right if a later one fails.
      const size_t piece = static_cast<size_t>(std::min<int64_t>(zeros, kZeroPieceSamples));
      auto st = file_.write(std::span<const uint8_t>(zeros_.data(), piece * 2));
      if (!st.ok()) {
        on_write_error(st.error());
        return;  // the rest of this block is dropped
      }
      frames_ += piece;
      zeros -= static_cast<int64_t>(piece);
    }
    const size_t count = b.samples.size() - p.skip;
    if (converted_.size() < count) converted_.resize(count);
    to_i16_block(std::span<const float>(b.samples).subspan(p.skip), converted_.data());
    auto st = file_.write(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(converted_.data()), count * 2));
    if (!st.ok()) {
      on_write_error(st.error());
      return;
    }
    frames_ += count;
    shared_.audio_written.store(true);
    consecutive_errors_ = 0;
  }

  void maybe_rewrite_header() {
    const int64_t now = shared_.clock.now_ticks();
    if (now - last_rewrite_ < kHeaderRewriteTicks) return;
    // Set before the attempt, so a failing disk is tried again only after the full interval and
    // not on each pass of the loop.
    last_rewrite_ = now;
    if (file_.rewrite_header(1, frames_ * 2).ok()) (void)file_.sync();
  }

  WriterSummary finish() {
    auto st = file_.rewrite_header(1, frames_ * 2);
    if (st.ok()) (void)file_.sync();
    file_.close();
    if (!st.ok()) {
      shared_.console.log_diag(std::string(track_name(kind_)) + " temp finish failed (" +
                               std::string(st.error().kind) + ")");
    }
    return WriterSummary{state_.has_position, state_.expected, frames_};
  }

  // Starts the interval at the present time; from the initial 0, the first rewrite would depend on
  // the clock's absolute value.
  int64_t started_at() { return last_rewrite_ = shared_.clock.now_ticks(); }

  int64_t room_samples() const { return static_cast<int64_t>(file_.room() / 2); }

 private:
  void on_write_error(const IoError& e) {
    ++consecutive_errors_;
    shared_.console.log_diag(std::string(track_name(kind_)) + " write error (" +
                             std::string(e.kind) + ")");
    // The count restarts after a block is written whole. The exchange comes last, so the shared
    // flag is set only once the limit is reached, and whichever writer sets it first prints the
    // line.
    if (consecutive_errors_ >= kDiskErrorLimit && !shared_.disk_error_reported.exchange(true)) {
      shared_.console.emit_line("ERROR disk_write_failed");
    }
  }

  OutputFile file_;
  SharedState& shared_;
  TrackKind kind_;
  PlacementState state_;
  uint64_t frames_ = 0;
  uint32_t consecutive_errors_ = 0;
  int64_t last_rewrite_ = 0;
  std::vector<uint8_t> zeros_;
  std::vector<int16_t> converted_;
};

}  // namespace

WriterSummary run_track_writer(Receiver<CapturedBlock> blocks, OutputFile file, SharedState& shared,
                               TrackKind kind, WriterPace& pace) {
  TrackWriter w(std::move(file), shared, kind);
  w.started_at();
  pace.room.store(w.room_samples());
  CapturedBlock block;
  for (;;) {
    // The one-second limit lets the header be renewed even while no blocks arrive.
    auto got = blocks.recv_until(shared.clock, shared.clock.now_ticks() + kTicksPerSecond, block);
    if (got == RecvStatus::Closed) return w.finish();
    if (got == RecvStatus::Value) {
      w.place(block);
      // Room first: a sender that sees the pending samples drop also sees the room they left.
      pace.room.store(w.room_samples());
      // The size must be read before the next line moves the samples away. Failed blocks are
      // counted off and handed back as well.
      pace.pending.fetch_sub(static_cast<int64_t>(block.samples.size()));
      pace.give_back(std::move(block.samples));
    }
    w.maybe_rewrite_header();
  }
}

}  // namespace vantor::capture
