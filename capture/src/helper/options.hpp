// The helper's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/track.hpp"

namespace vantor::capture {

enum class TrackSelection : uint8_t { Both = 0, MicOnly = 1, SystemOnly = 2 };

struct Options {
  std::string out;
  bool finalize_temps = false;
  bool keep_temps = false;
  TrackSelection tracks = TrackSelection::Both;
};

struct ArgError {
  std::string code;
  std::string message;
};

// Reads the arguments after the program name; the first refused argument wins.
std::variant<Options, ArgError> parse_args(const std::vector<std::string>& args);

std::vector<TrackKind> selected_tracks(TrackSelection s);

// The output path with its last extension replaced by the track's temporary extension.
std::string temp_track_path(const std::string& out, TrackKind kind);

}  // namespace vantor::capture
