// The two tracks a recording can have and the words that name them in files and lines.
#pragma once

#include <cstdint>
#include <string_view>

namespace vantor::capture {

enum class TrackKind : uint8_t { Mic = 0, System = 1 };

inline std::string_view track_name(TrackKind k) {
  return k == TrackKind::Mic ? "mic" : "system";
}
inline std::string_view temp_extension(TrackKind k) {
  return k == TrackKind::Mic ? "mic.caf" : "sys.caf";
}
inline std::string_view level_word(TrackKind k) {
  return k == TrackKind::Mic ? "LEVEL" : "SYSLEVEL";
}
inline std::string_view capture_thread_name(TrackKind k) {
  return k == TrackKind::Mic ? "capture-mic" : "capture-system";
}

}  // namespace vantor::capture
