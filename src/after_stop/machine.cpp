/*
 * Computes the next after-stop state from the current one, an event and a time given by the
 * caller, with no lock, clock or I/O of its own. step dispatches on the event's type; upload
 * results and ticks have their own helpers. An event that does not fit the current phase returns
 * the state unchanged, so late or repeated events have no effect. Transitions go through reset,
 * which forgets the previous family and flags, or enter, which keeps them. rev is carried along
 * and not raised here.
 */
#include "after_stop/machine.hpp"

#include <initializer_list>

#include "shell/types.hpp"

namespace vantor::after_stop {
namespace {

struct PhaseInfo {
  const char* log;
  const char* json;
  uint64_t timeout;  // 0: none
};

// Indexed by the numeric value of Phase, so the rows must keep the enum's order, and a new phase
// needs its row at the same position. Timeouts are in milliseconds.
constexpr PhaseInfo kPhases[] = {
    {"Live", "live", 0},
    {"Saving", "saving", 20000},
    {"Waiting", "waiting", 6000},
    {"Saved", "saved", 2500},
    {"Failed", "failed", 6000},
    {"Background", "background", 3000},
    {"SavedLocal", "savedLocal", 6000},
    {"AskClient", "askClient", 300000},
    {"Attention", "attention", 12000},
    {"ReflectAsk", "reflectAsk", 15000},
    {"Reflecting", "reflecting", 150000},
    {"ReflectSaved", "reflectSaved", 2000},
    {"Hidden", "hidden", 0},
};

bool in(Phase p, std::initializer_list<Phase> set) {
  for (auto q : set)
    if (p == q) return true;
  return false;
}

// Starts from a default State, so family, reflect, queued, deleted and wait are cleared and only
// rev carries over.
State reset(const State& s, Phase p, uint64_t now) {
  State r;
  r.phase = p;
  r.since_ms = now;
  r.rev = s.rev;
  return r;
}

State on_upload(const State& s, const ev::Upload& u, uint64_t now) {
  using P = Phase;
  // A result for another family, or one that arrives when the state has none, must not move the
  // current flow.
  if (!s.family || *s.family != u.family) return s;
  switch (u.outcome) {
    case UploadOutcome::Saved:
      // Failed is in this set, so a success that follows a reported failure still counts.
      if (in(s.phase, {P::Saving, P::Waiting, P::Failed, P::Background, P::Attention})) {
        State r = enter(s, s.reflect ? P::ReflectAsk : P::Saved, now);
        r.queued = false;
        r.wait.reset();
        return r;
      }
      // on_tick can reach the reflect phases before the upload is done, with queued set. The late
      // result then clears queued but leaves the phase and its timer alone.
      if (in(s.phase, {P::ReflectAsk, P::Reflecting, P::ReflectSaved})) {
        State r = s;
        r.queued = false;
        return r;
      }
      return s;
    case UploadOutcome::Failed:
      if (in(s.phase, {P::Saving, P::Waiting, P::Background, P::Attention})) {
        State r = enter(s, P::Failed, now);
        r.wait.reset();
        return r;
      }
      return s;
    case UploadOutcome::Attention:
      if (in(s.phase, {P::Saving, P::Waiting, P::Failed, P::Background})) {
        State r = enter(s, P::Attention, now);
        r.wait.reset();
        return r;
      }
      return s;
    case UploadOutcome::Cancelled:
      // A running reflection is not interrupted. The cancellation is only noted here, and
      // ReflectDone hides the flow when it sees deleted.
      if (s.phase == P::Reflecting) {
        State r = s;
        r.deleted = true;
        return r;
      }
      if (in(s.phase, {P::Saving, P::Waiting, P::Saved, P::Failed, P::Background, P::SavedLocal,
                       P::AskClient, P::Attention, P::ReflectAsk, P::ReflectSaved}))
        return hide(s, now);
      return s;
    case UploadOutcome::Offline:
    case UploadOutcome::SignedOut: {
      auto reason =
          u.outcome == UploadOutcome::Offline ? WaitReason::Offline : WaitReason::SignedOut;
      if (in(s.phase, {P::Saving, P::Background})) {
        State r = enter(s, P::Waiting, now);
        r.wait = reason;
        return r;
      }
      // Already waiting: only the reason changes and since_ms stays, so repeated reports do not
      // prolong the wait. Waiting since 1000 with a new report at 5000 still expires at 7000.
      if (s.phase == P::Waiting) {
        State r = s;
        r.wait = reason;
        return r;
      }
      return s;
    }
    case UploadOutcome::Resumed:
      if (s.phase == P::Waiting) {
        State r = enter(s, P::Saving, now);
        r.wait.reset();
        return r;
      }
      return s;
  }
  return s;
}

State on_tick(const State& s, uint64_t now) {
  auto timeout = phase_timeout_ms(s.phase);
  if (!timeout) return s;
  // A now earlier than since_ms counts as no time passed; the unsigned subtraction would otherwise
  // wrap to a huge value and expire the phase at once.
  uint64_t elapsed = now >= s.since_ms ? now - s.since_ms : 0;
  if (elapsed < *timeout) return s;
  if (s.phase == Phase::Saving) return enter(s, Phase::Background, now);
  // With reflect requested, the question is asked although no success has been reported; queued
  // records that. From Saving this takes 20000 ms, then 3000 ms in Background.
  if (in(s.phase, {Phase::Waiting, Phase::Background}) && s.reflect) {
    State r = enter(s, Phase::ReflectAsk, now);
    r.queued = true;
    r.wait.reset();
    return r;
  }
  return hide(s, now);
}

}  // namespace

const char* phase_log_name(Phase p) {
  return kPhases[static_cast<int>(p)].log;
}
const char* phase_json_name(Phase p) {
  return kPhases[static_cast<int>(p)].json;
}

std::optional<uint64_t> phase_timeout_ms(Phase p) {
  uint64_t t = kPhases[static_cast<int>(p)].timeout;
  if (t == 0) return std::nullopt;
  return t;
}

// Lists by hand the phases whose timeout in kPhases is 0, so the two must be changed together.
bool is_timed(Phase p) {
  return p != Phase::Live && p != Phase::Hidden;
}

std::optional<UploadOutcome> parse_outcome(const std::string& s) {
  if (s == "saved") return UploadOutcome::Saved;
  if (s == "failed") return UploadOutcome::Failed;
  if (s == "attention") return UploadOutcome::Attention;
  if (s == "cancelled") return UploadOutcome::Cancelled;
  if (s == "offline") return UploadOutcome::Offline;
  if (s == "signedOut") return UploadOutcome::SignedOut;
  if (s == "resumed") return UploadOutcome::Resumed;
  return std::nullopt;
}

std::string to_json(const State& s) {
  shell::Json j = shell::Json::object();
  j["phase"] = phase_json_name(s.phase);
  j["family"] = s.family ? shell::Json(*s.family) : shell::Json(nullptr);
  j["sinceMs"] = s.since_ms;
  j["reflect"] = s.reflect;
  j["queued"] = s.queued;
  j["deleted"] = s.deleted;
  j["wait"] = !s.wait ? shell::Json(nullptr)
                      : shell::Json(*s.wait == WaitReason::Offline ? "offline" : "signedOut");
  j["rev"] = s.rev;
  return j.dump();
}

// Restarts the phase timer, even when p is the current phase, and copies everything else. Callers
// clear what no longer applies, such as wait.
State enter(const State& s, Phase p, uint64_t now) {
  State r = s;
  r.phase = p;
  r.since_ms = now;
  return r;
}

// Unlike a reset to Hidden, this keeps the family and flags in the hidden state.
State hide(const State& s, uint64_t now) {
  return enter(s, Phase::Hidden, now);
}

State step(const State& s, const Event& e, uint64_t now) {
  using P = Phase;
  return std::visit(
      [&](const auto& event) -> State {
        using E = std::decay_t<decltype(event)>;
        if constexpr (std::is_same_v<E, ev::Begin>) {
          return reset(s, P::Live, now);
        } else if constexpr (std::is_same_v<E, ev::Stopped>) {
          if (s.phase != P::Live) return s;
          if (!event.family) return reset(s, P::Hidden, now);
          // upload takes precedence over ask_client; with neither set the phase is SavedLocal.
          State r = reset(s,
                          event.upload       ? P::Saving
                          : event.ask_client ? P::AskClient
                                             : P::SavedLocal,
                          now);
          r.family = event.family;
          r.reflect = event.reflect;
          return r;
        } else if constexpr (std::is_same_v<E, ev::Ended>) {
          return s.phase == P::Live ? reset(s, P::Hidden, now) : s;
        } else if constexpr (std::is_same_v<E, ev::Upload>) {
          return on_upload(s, event, now);
        } else if constexpr (std::is_same_v<E, ev::Assigned>) {
          // An event without a family applies to whichever family is current; one with a family
          // must match it.
          if (event.family && (!s.family || *s.family != *event.family)) return s;
          if (in(s.phase, {P::SavedLocal, P::AskClient})) return enter(s, P::Saving, now);
          return s;
        } else if constexpr (std::is_same_v<E, ev::RaiseAsk>) {
          // Accepted only while hidden, so a question cannot replace a flow in progress.
          if (s.phase != P::Hidden) return s;
          State r = reset(s, P::AskClient, now);
          r.family = event.family;
          return r;
        } else if constexpr (std::is_same_v<E, ev::Dismiss>) {
          // Live, Saving and Reflecting are left out: they cannot be dismissed.
          if (in(s.phase, {P::Waiting, P::Saved, P::Failed, P::Background, P::SavedLocal,
                           P::AskClient, P::Attention, P::ReflectAsk, P::ReflectSaved}))
            return hide(s, now);
          return s;
        } else if constexpr (std::is_same_v<E, ev::ShortAnswer>) {
          if (s.phase != P::Attention) return s;
          if (!event.save) return hide(s, now);
          State r = enter(s, P::Saving, now);
          r.wait.reset();
          return r;
        } else if constexpr (std::is_same_v<E, ev::ReflectStart>) {
          return s.phase == P::ReflectAsk ? enter(s, P::Reflecting, now) : s;
        } else if constexpr (std::is_same_v<E, ev::ReflectDone>) {
          if (s.phase != P::Reflecting) return s;
          // Checked before ok, so a cancelled family ends hidden whatever the reflection's result.
          if (s.deleted) return hide(s, now);
          // A failed reflection returns to the question with a fresh timeout, so ReflectStart can
          // be sent again.
          return enter(s, event.ok ? P::ReflectSaved : P::ReflectAsk, now);
        } else {
          // Tick is the one alternative left. A new event type without its own branch would also
          // land here.
          return on_tick(s, now);
        }
      },
      e);
}

}  // namespace vantor::after_stop
