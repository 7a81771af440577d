/*
 * Encodes a WAV and keeps the FLAC only when it proves a good replacement. The checks go from the
 * encoder's status over the file sizes to the durations, and the first that fails deletes the FLAC
 * and returns the WAV path. The stage does not delete the WAV, so there is always something to
 * fall back on.
 */
#include "postpass/flac_stage.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "flac/flac_duration.hpp"
#include "postpass/durations.hpp"
#include "wav/stage_path.hpp"

namespace vantor::postpass {
namespace {

// -1 when the size cannot be read.
long long file_size(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

}  // namespace

std::string flac_output_path(const std::string& wav_path) {
  return wav::stage_output_path(wav_path, ".flac");
}

std::string utf8_prefix(const std::string& text, size_t max_chars) {
  size_t i = 0, chars = 0;
  while (i < text.size() && chars < max_chars) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte alone gives the length, so the text must be valid UTF-8; min() stops a cut-off
    // last character from running past the end.
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    i = std::min(text.size(), i + len);
    ++chars;
  }
  return text.substr(0, i);
}

std::string run_flac_stage(const std::string& wav_path, PostpassReporter& reporter,
                           const FlacEncoder& encode) {
  const std::string flac_path = flac_output_path(wav_path);
  if (Status s = encode(wav_path, flac_path); !s) {
    ::unlink(flac_path.c_str());
    reporter.line("ERROR flac_failed flac_encode_failed " + utf8_prefix(s.code(), 120));
    return wav_path;
  }
  long long size_wav = file_size(wav_path);
  // An unreadable WAV size becomes 0, which makes the next test reject any FLAC.
  if (size_wav < 0) size_wav = 0;
  const long long size_flac = file_size(flac_path);
  if (size_flac <= 0 || size_flac >= size_wav) {
    ::unlink(flac_path.c_str());
    return wav_path;
  }
  const float dur_wav = wav_duration_secs(wav_path);
  const float dur_flac = flac::flac_duration_secs(flac_path);
  // A WAV duration of 0 means unreadable and skips the check. Otherwise 12.000 s against 11.850 s
  // differs by 0.150 and is rejected.
  if (dur_wav > 0.0f && std::fabs(dur_flac - dur_wav) > 0.1f) {
    ::unlink(flac_path.c_str());
    char buf[96];
    std::snprintf(buf, sizeof buf, "flac_duration_mismatch wav=%.3f flac=%.3f",
                  static_cast<double>(dur_wav), static_cast<double>(dur_flac));
    reporter.line(std::string("ERROR flac_failed ") + buf);
    return wav_path;
  }
  return flac_path;
}

}  // namespace vantor::postpass
