// The exact byte form of drafts: compact JSON, keys in field order, shortest float text. The
// reader is strict about what it accepts, since a refused record sets the whole file aside.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"
#include "drafts/draft.hpp"

namespace vantor::drafts {

inline constexpr size_t kMaxNesting = 128;

void write_json_string(std::string& out, std::string_view s);
// Shortest text that reads back as the same float; whole numbers keep ".0".
void write_f32(std::string& out, float v);
void write_recording_client(std::string& out, const std::optional<RecordingClient>& c);
void write_draft(std::string& out, const Draft& d);
// `size_hint`: the expected length, such as that of the file it replaces.
std::string write_drafts(const std::vector<Draft>& drafts, size_t size_hint = 128);

// The whole file: one array of drafts, nothing else but whitespace. Errors are never shown.
Result<std::vector<Draft>> read_drafts(std::string_view bytes);

Result<DraftStatus> read_draft_status(std::string_view name);

}  // namespace vantor::drafts
