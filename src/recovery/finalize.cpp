/*
 * Rebuilds a recording's WAV by running the capture helper on its leftover tracks, then judges the
 * run by exit code, output file and duration. The verdict leads to one of three ends: success
 * advances the draft to ready, an empty recording has its output removed without counting as a
 * failure, and the other outcomes raise the draft's failure count. Only success gives the caller a
 * path.
 */
#include "core/text.hpp"
#include "recovery/finalize.hpp"

#include <fstream>

#include "core/log.hpp"
#include "drafts/operations.hpp"
#include "postpass/durations.hpp"
#include "recording/capture_link.hpp"
#include "recording/family.hpp"

namespace vantor::recovery {
namespace {

// Success and Skip get the empty text; finalize_family returns before it would ask for them.
const char* reason_text(FinalizeOutcome o) {
  switch (o) {
    case FinalizeOutcome::Spawn:
      return "spawn";
    case FinalizeOutcome::ExitCode:
      return "exit_code";
    case FinalizeOutcome::NoOutput:
      return "no_output";
    case FinalizeOutcome::Unplayable:
      return "unplayable_output";
    default:
      return "";
  }
}

uint32_t le32(const unsigned char* b) {
  // Each byte is widened before the shift, so a top byte of 0x80 or more does not land in an int's
  // sign bit. The hex bytes 10 00 00 00 give 16.
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Whether any byte follows the "data" chunk's header, or, in a file that is no RIFF WAV, any
// byte follows a canonical 44-byte header.
bool holds_audio_data(const std::filesystem::path& out) {
  std::ifstream in(out, std::ios::binary);
  if (!in) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(out, ec);
  if (ec) return false;
  unsigned char head[12];
  // A file shorter than 12 bytes fails this read and then the size test too, so it counts as
  // empty.
  if (!in.read(reinterpret_cast<char*>(head), 12) || std::string(head, head + 4) != "RIFF" ||
      std::string(head + 8, head + 12) != "WAVE")
    return size > 44;
  uint64_t at = 12;
  unsigned char chunk[8];
  while (in.read(reinterpret_cast<char*>(chunk), 8)) {
    at += 8;
    // In a plain WAV the format chunk's header ends at 20, its 16 bytes at 36 and the data header
    // at 44, so a 44-byte file holds no audio and a 45-byte one does.
    if (std::string(chunk, chunk + 4) == "data") return size > at;
    // RIFF pads chunks to an even length: a length of 5 moves on by 6.
    const uint64_t len = le32(chunk + 4) + (le32(chunk + 4) & 1u);
    at += len;
    in.seekg(static_cast<std::streamoff>(at));
  }
  return false;
}

FinalizeOutcome run_helper(shell::App& app, const std::string& out_text) {
  const auto& program = app.config().sidecar;
  if (program.empty()) return FinalizeOutcome::Spawn;
  auto spawned =
      recording::capture_link(app).spawner.spawn(program, {"--finalize-temps", "--out", out_text});
  if (!spawned) return FinalizeOutcome::Spawn;
  spawned->child->close_stdin();
  std::string out_lines, err_lines;
  std::optional<int> code;
  // The loop goes on after Terminated until the stream itself ends. Without a Terminated event the
  // code stays empty, which classify_finalize treats as a failed exit.
  while (auto e = spawned->events->next()) {
    switch (e->kind) {
      case platform::ChildEvent::Kind::Stdout:
        out_lines += e->line + "\n";
        break;
      case platform::ChildEvent::Kind::Stderr:
        err_lines += e->line + "\n";
        break;
      case platform::ChildEvent::Kind::Error:
        break;
      case platform::ChildEvent::Kind::Terminated:
        code = e->code;
        break;
    }
  }
  return classify_finalize(code, std::filesystem::path(out_text));
}

}  // namespace

FinalizeOutcome classify_finalize(std::optional<int> exit_code, const std::filesystem::path& out) {
  // Tested before the general check for nonzero codes, so that 3 leads to Skip and not to a
  // counted failure.
  if (exit_code == 3) return FinalizeOutcome::Skip;
  if (exit_code != 0) return FinalizeOutcome::ExitCode;
  std::error_code ec;
  (void)std::filesystem::status(out, ec);
  if (ec || !std::filesystem::exists(out, ec)) return FinalizeOutcome::NoOutput;
  const float d = postpass::wav_duration_secs(out.string());
  if (!(d <= 0.0f)) return FinalizeOutcome::Success;
  return holds_audio_data(out) ? FinalizeOutcome::Unplayable : FinalizeOutcome::Skip;
}

std::optional<std::string> finalize_family(shell::App& app, const std::string& family,
                                           const std::filesystem::path& out) {
  const std::string out_text = text::utf8_lossy(out.native());
  const auto outcome = run_helper(app, out_text);
  auto store = drafts::DraftsStore::for_app(app);

  if (outcome == FinalizeOutcome::Success) {
    drafts::advance_draft(
        store, family, out_text, std::nullopt, drafts::DraftStatus::Ready,
        [](const std::filesystem::path& p) { return postpass::wav_duration_secs(p.string()); });
    return out_text;
  }
  if (outcome == FinalizeOutcome::Skip) {
    std::error_code ec;
    std::filesystem::remove(out_text, ec);
    log::info(log::kCapture,
              "recovery family=" + family + " action=skip reason=zero_duration_after_interleave");
    return std::nullopt;
  }
  const uint32_t attempt = drafts::mark_recovery_failure(store, family, out_text);
  log::error(log::kCapture, "recovery_finalize_failed family=" + family + " attempt=" +
                                std::to_string(attempt) + " reason=" + reason_text(outcome));
  // The first failure is only counted and logged; the event goes out from the second one on.
  if (attempt >= 2) (void)app.emit("vantor-recovery-failed", shell::Json(nullptr));
  return std::nullopt;
}

}  // namespace vantor::recovery
