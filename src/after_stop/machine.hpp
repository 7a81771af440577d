// The after-stop flow's model: phases, events, and the pure step from one state to the next.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vantor::after_stop {

enum class Phase : uint8_t {
  Live = 0,
  Saving = 1,
  Waiting = 2,
  Saved = 3,
  Failed = 4,
  Background = 5,
  SavedLocal = 6,
  AskClient = 7,
  Attention = 8,
  ReflectAsk = 9,
  Reflecting = 10,
  ReflectSaved = 11,
  Hidden = 12,
};

const char* phase_log_name(Phase p);   // "AskClient"
const char* phase_json_name(Phase p);  // "askClient"
// The time a phase lasts without another event; none for Live and Hidden.
std::optional<uint64_t> phase_timeout_ms(Phase p);
bool is_timed(Phase p);

enum class WaitReason : uint8_t { Offline, SignedOut };
enum class UploadOutcome : uint8_t {
  Saved,
  Failed,
  Attention,
  Cancelled,
  Offline,
  SignedOut,
  Resumed
};

std::optional<UploadOutcome> parse_outcome(const std::string& s);

struct State {
  Phase phase = Phase::Hidden;
  std::optional<std::string> family;
  uint64_t since_ms = 0;
  bool reflect = false;
  bool queued = false;
  bool deleted = false;
  std::optional<WaitReason> wait;
  uint64_t rev = 0;
  bool operator==(const State&) const = default;
};

// The compact JSON form with its keys in order.
std::string to_json(const State& s);

namespace ev {
struct Begin {};
struct Stopped {
  std::optional<std::string> family;
  bool upload = false;
  bool ask_client = false;
  bool reflect = false;
};
struct Ended {};
struct Upload {
  std::string family;
  UploadOutcome outcome;
};
struct Assigned {
  std::optional<std::string> family;
};
struct RaiseAsk {
  std::string family;
};
struct Dismiss {};
struct ShortAnswer {
  bool save = false;
};
struct ReflectStart {};
struct ReflectDone {
  bool ok = false;
};
struct Tick {};
}  // namespace ev

using Event =
    std::variant<ev::Begin, ev::Stopped, ev::Ended, ev::Upload, ev::Assigned, ev::RaiseAsk,
                 ev::Dismiss, ev::ShortAnswer, ev::ReflectStart, ev::ReflectDone, ev::Tick>;

State enter(const State& s, Phase p, uint64_t now);
State hide(const State& s, uint64_t now);
State step(const State& s, const Event& e, uint64_t now);

}  // namespace vantor::after_stop
