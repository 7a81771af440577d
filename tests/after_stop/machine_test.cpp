/*
 * Checks the pure state machine behind the flow: step takes a state, an event and a time and
 * returns the next state, with no clock, thread or app involved. A large table crosses events with
 * all 13 phases, written in a short notation that is turned into an expected state and compared as
 * JSON. Smaller tests cover what the table leaves out: uploads of another family, the stop of a
 * recording and the exact millisecond at which a phase expires. The last test chains events into
 * whole runs from start to hidden.
 */
#include "after_stop/machine.hpp"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace vantor::after_stop;
using P = Phase;

namespace {

// The columns of rows() follow this order, so moving or adding a phase means changing every row
// there.
const P kAll[] = {P::Live,       P::Saving,       P::Waiting,   P::Saved,     P::Failed,
                  P::Background, P::SavedLocal,   P::AskClient, P::Attention, P::ReflectAsk,
                  P::Reflecting, P::ReflectSaved, P::Hidden};

// A state in the given phase with every field set to something recognisable.
State seeded(P p) {
  State s;
  s.phase = p;
  s.family = "recording-1";
  s.since_ms = 1000;
  s.reflect = true;
  s.queued = true;
  // Unlike reflect and queued this starts as false, because the table has to show it being set.
  // For the same reason wait starts as Offline, which replacing it with SignedOut visibly changes.
  s.deleted = false;
  s.wait = WaitReason::Offline;
  s.rev = 9;
  return s;
}

// Expected result of one event in each of the 13 phases, in the order of kAll:
//   "="  same state          "H"  hide (enter Hidden, fields kept)
//   "E<name>" enter a phase  "R<name>" reset into a phase
//   "Q"  only queued cleared "D" only deleted set      "W" only wait replaced
// A "+w" suffix: wait cleared as well; "+q" queued cleared as well.
struct Row {
  std::string event;
  Event e;
  std::vector<std::string> expect;
};

std::vector<Row> rows() {
  auto u = [](UploadOutcome o) { return ev::Upload{"recording-1", o}; };
  // Column 10 is Reflecting, where a cancelled upload only marks the recording as deleted and lets
  // the phase go on, while it hides the flow from the other phases between Live and Hidden. A
  // sign-out in Waiting replaces only the reason, so the phase keeps its start time and its
  // timeout is not extended.
  return {
      {"Begin", ev::Begin{}, std::vector<std::string>(13, "RLive")},
      {"Ended",
       ev::Ended{},
       {"RHidden", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "="}},
      {"Upload saved",
       u(UploadOutcome::Saved),
       {"=", "EReflectAsk+q+w", "EReflectAsk+q+w", "=", "EReflectAsk+q+w", "EReflectAsk+q+w", "=",
        "=", "EReflectAsk+q+w", "Q", "Q", "Q", "="}},
      {"Upload failed",
       u(UploadOutcome::Failed),
       {"=", "EFailed+w", "EFailed+w", "=", "=", "EFailed+w", "=", "=", "EFailed+w", "=", "=", "=",
        "="}},
      {"Upload attention",
       u(UploadOutcome::Attention),
       {"=", "EAttention+w", "EAttention+w", "=", "EAttention+w", "EAttention+w", "=", "=", "=",
        "=", "=", "=", "="}},
      {"Upload cancelled",
       u(UploadOutcome::Cancelled),
       {"=", "H", "H", "H", "H", "H", "H", "H", "H", "H", "D", "H", "="}},
      {"Upload signedOut",
       u(UploadOutcome::SignedOut),
       {"=", "EWaiting+s", "W", "=", "=", "EWaiting+s", "=", "=", "=", "=", "=", "=", "="}},
      {"Upload resumed",
       u(UploadOutcome::Resumed),
       {"=", "=", "ESaving+w", "=", "=", "=", "=", "=", "=", "=", "=", "=", "="}},
      {"Assigned none",
       ev::Assigned{std::nullopt},
       {"=", "=", "=", "=", "=", "=", "ESaving", "ESaving", "=", "=", "=", "=", "="}},
      {"Assigned other", ev::Assigned{"recording-2"}, std::vector<std::string>(13, "=")},
      {"RaiseAsk",
       ev::RaiseAsk{"recording-5"},
       {"=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "RAskClient+f"}},
      {"Dismiss", ev::Dismiss{}, {"=", "=", "H", "H", "H", "H", "H", "H", "H", "H", "=", "H", "="}},
      {"ShortAnswer save",
       ev::ShortAnswer{true},
       {"=", "=", "=", "=", "=", "=", "=", "=", "ESaving+w", "=", "=", "=", "="}},
      {"ShortAnswer no",
       ev::ShortAnswer{false},
       {"=", "=", "=", "=", "=", "=", "=", "=", "H", "=", "=", "=", "="}},
      {"ReflectStart",
       ev::ReflectStart{},
       {"=", "=", "=", "=", "=", "=", "=", "=", "=", "EReflecting", "=", "=", "="}},
      {"ReflectDone ok",
       ev::ReflectDone{true},
       {"=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "EReflectSaved", "=", "="}},
      {"ReflectDone not ok",
       ev::ReflectDone{false},
       {"=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "EReflectAsk", "=", "="}},
  };
}

// A misspelt name in the table fails the test here, and Hidden is returned only so that the run
// can go on.
P phase_named(const std::string& n) {
  for (auto p : kAll)
    if (n == phase_log_name(p)) return p;
  ADD_FAILURE() << "no phase " << n;
  return P::Hidden;
}

// hide and enter are the machine's own functions, so the table checks when they are used and not
// what they do. A reset is built by hand.
State expected(const State& in, const std::string& spec, uint64_t now) {
  if (spec == "=") return in;
  if (spec == "H") return hide(in, now);
  State r = in;
  if (spec == "Q") {
    r.queued = false;
    return r;
  }
  if (spec == "D") {
    r.deleted = true;
    return r;
  }
  if (spec == "W") {
    r.wait = WaitReason::SignedOut;
    return r;
  }
  auto plus = spec.find('+');
  // "EReflectAsk+q+w" splits into the head "EReflectAsk" and the flags "+q+w"; without its first
  // letter the head is the phase name.
  std::string head = spec.substr(0, plus);
  std::string flags = plus == std::string::npos ? "" : spec.substr(plus);
  P p = phase_named(head.substr(1));
  if (head[0] == 'E') {
    r = enter(in, p, now);
  } else {
    // A reset starts from an empty state and carries over only rev, so family, wait and the flags
    // are gone.
    r = State{};
    r.phase = p;
    r.since_ms = now;
    r.rev = in.rev;
  }
  // The flags come after the phase change, or a reset would wipe them: "RAskClient+f" needs its
  // family set on the new state. Two of them stand only here: "+s" sets the wait reason to
  // SignedOut and "+f" the family to recording-5.
  if (flags.find("+q") != std::string::npos) r.queued = false;
  if (flags.find("+w") != std::string::npos) r.wait.reset();
  if (flags.find("+s") != std::string::npos) r.wait = WaitReason::SignedOut;
  if (flags.find("+f") != std::string::npos) r.family = "recording-5";
  return r;
}

std::string describe(const State& s) {
  std::ostringstream o;
  o << to_json(s);
  return o.str();
}

}  // namespace

TEST(AfterStopStep, EveryPhaseAndEvent) {
  for (const auto& row : rows()) {
    // A shorter list would make expect[i] read past its end.
    ASSERT_EQ(row.expect.size(), 13u) << row.event;
    for (size_t i = 0; i < 13; ++i) {
      State in = seeded(kAll[i]);
      State out = step(in, row.e, 5000);
      State want = expected(in, row.expect[i], 5000);
      EXPECT_EQ(describe(out), describe(want)) << row.event << " in " << phase_log_name(kAll[i]);
      // step never counts revisions; the flow numbers the changes it publishes.
      EXPECT_EQ(out.rev, in.rev);
    }
  }
}

TEST(AfterStopStep, UploadWithoutOrWithAnotherFamilyChangesNothing) {
  for (auto p : kAll) {
    State s = seeded(p);
    // The bound covers the outcomes numbered 0 to 6, so an outcome added to the enum needs it
    // raised.
    for (int o = 0; o < 7; ++o) {
      auto outcome = static_cast<UploadOutcome>(o);
      EXPECT_EQ(step(s, ev::Upload{"recording-2", outcome}, 9000), s);
      State nofam = s;
      // A state without a family matches no upload, not even one of the family it had before.
      nofam.family.reset();
      EXPECT_EQ(step(nofam, ev::Upload{"recording-1", outcome}, 9000), nofam);
    }
  }
}

TEST(AfterStopStep, SavedWithoutReflectEntersSaved) {
  // With reflect left true the same upload leads to ReflectAsk, as the table shows.
  State s = seeded(P::Saving);
  s.reflect = false;
  State r = step(s, ev::Upload{"recording-1", UploadOutcome::Saved}, 7000);
  EXPECT_EQ(r.phase, P::Saved);
  EXPECT_EQ(r.since_ms, 7000u);
}

TEST(AfterStopStep, StoppedTable) {
  State live;
  live.phase = P::Live;
  live.rev = 3;
  // The first flag wins over the second: with both set the phase is Saving, not AskClient. With
  // neither it is SavedLocal, and without a family Hidden whatever the flags.
  struct Case {
    ev::Stopped e;
    P phase;
  } cases[] = {
      {{"recording-1", true, true, false}, P::Saving},
      {{"recording-1", false, true, false}, P::AskClient},
      {{"recording-1", false, false, true}, P::SavedLocal},
      {{std::nullopt, true, true, true}, P::Hidden},
  };
  for (const auto& c : cases) {
    State r = step(live, c.e, 42);
    EXPECT_EQ(r.phase, c.phase);
    // Going to Hidden this way keeps neither the family nor reflect from the event.
    EXPECT_EQ(r.family, c.phase == P::Hidden ? std::nullopt : c.e.family);
    EXPECT_EQ(r.reflect, c.phase == P::Hidden ? false : c.e.reflect);
    EXPECT_EQ(r.since_ms, 42u);
    EXPECT_EQ(r.rev, 3u);
  }
  for (auto p : kAll) {
    // Only Live takes a stop; in the other phases a late or repeated one changes nothing.
    if (p == P::Live) continue;
    State s = seeded(p);
    EXPECT_EQ(step(s, ev::Stopped{"recording-9", true, false, false}, 1), s);
  }
}

TEST(AfterStopStep, TickBoundaries) {
  struct Case {
    P phase;
    bool reflect;
    P expired;
  } cases[] = {
      {P::Saving, false, P::Background},    {P::Waiting, false, P::Hidden},
      {P::Waiting, true, P::ReflectAsk},    {P::Saved, false, P::Hidden},
      {P::Failed, false, P::Hidden},        {P::Background, false, P::Hidden},
      {P::Background, true, P::ReflectAsk}, {P::SavedLocal, false, P::Hidden},
      {P::AskClient, false, P::Hidden},     {P::Attention, false, P::Hidden},
      {P::ReflectAsk, false, P::Hidden},    {P::Reflecting, false, P::Hidden},
      {P::ReflectSaved, false, P::Hidden},
  };
  for (const auto& c : cases) {
    State s = seeded(c.phase);
    s.reflect = c.reflect;
    // Cleared so that the check below can tell that expiring into ReflectAsk sets it.
    s.queued = false;
    // Only phases with a timeout may stand in the table, since the optional is dereferenced
    // unchecked.
    uint64_t t = *phase_timeout_ms(c.phase);
    // The phase began at 1000 and expires when its full time has passed, not before. Saving, with
    // 20000 ms, is unchanged at 20999 and becomes Background at 21000.
    EXPECT_EQ(step(s, ev::Tick{}, 1000 + t - 1), s) << phase_log_name(c.phase);
    State r = step(s, ev::Tick{}, 1000 + t);
    EXPECT_EQ(r.phase, c.expired) << phase_log_name(c.phase);
    EXPECT_EQ(r.since_ms, 1000 + t);
    if (c.expired == P::ReflectAsk) {
      EXPECT_TRUE(r.queued);
      EXPECT_FALSE(r.wait.has_value());
    }
    if (c.expired == P::Hidden) {
      EXPECT_EQ(r.wait, s.wait) << "hide keeps the wait reason";
    }
  }
  // A clock that reads before sinceMs counts 0 ms.
  State s = seeded(P::Saved);
  // The phase began at 1000, and 10 - 1000 in unsigned arithmetic would wrap to a huge age and
  // expire it at once.
  EXPECT_EQ(step(s, ev::Tick{}, 10), s);
  // Live and Hidden have no timeout: 2^30 ms, about 12 days, leaves them as they are.
  for (auto p : {P::Live, P::Hidden}) EXPECT_EQ(step(seeded(p), ev::Tick{}, 1u << 30), seeded(p));
}

TEST(AfterStopStep, UsualRoads) {
  // Starts each run from a default State and records the phase after every event. The times are
  // absolute, and a phase counts from its own entry: in the slow upload Background begins at
  // 20000, so the tick at 23000 finds it 3000 ms old.
  auto run = [](std::vector<std::pair<Event, uint64_t>> seq) {
    State s;
    std::vector<std::string> phases;
    for (auto& [e, t] : seq) {
      s = step(s, e, t);
      phases.push_back(phase_log_name(s.phase));
    }
    return phases;
  };
  using V = std::vector<std::string>;
  // With a client and reflection.
  EXPECT_EQ(run({{ev::Begin{}, 0},
                 {ev::Stopped{"recording-1", true, false, true}, 10},
                 {ev::Upload{"recording-1", UploadOutcome::Saved}, 500},
                 {ev::ReflectStart{}, 600},
                 {ev::ReflectDone{true}, 9000},
                 {ev::Tick{}, 11000}}),
            (V{"Live", "Saving", "ReflectAsk", "Reflecting", "ReflectSaved", "Hidden"}));
  // Slow upload.
  EXPECT_EQ(run({{ev::Begin{}, 0},
                 {ev::Stopped{"recording-1", true, false, false}, 0},
                 {ev::Tick{}, 20000},
                 {ev::Tick{}, 23000}}),
            (V{"Live", "Saving", "Background", "Hidden"}));
  // Offline, then back.
  EXPECT_EQ(run({{ev::Begin{}, 0},
                 {ev::Stopped{"recording-1", true, false, false}, 0},
                 {ev::Upload{"recording-1", UploadOutcome::Offline}, 100},
                 {ev::Upload{"recording-1", UploadOutcome::Resumed}, 200},
                 {ev::Upload{"recording-1", UploadOutcome::Saved}, 300},
                 {ev::Tick{}, 2800}}),
            (V{"Live", "Saving", "Waiting", "Saving", "Saved", "Hidden"}));
  // Without a client: asked, assigned.
  EXPECT_EQ(run({{ev::Begin{}, 0},
                 {ev::Stopped{"recording-1", false, true, false}, 0},
                 {ev::Assigned{"recording-1"}, 1000},
                 {ev::Upload{"recording-1", UploadOutcome::Attention}, 2000},
                 {ev::ShortAnswer{false}, 3000},
                 {ev::RaiseAsk{"recording-1"}, 4000}}),
            (V{"Live", "AskClient", "Saving", "Attention", "Hidden", "AskClient"}));
  // Kept locally; cancelled while reflecting.
  EXPECT_EQ(run({{ev::Begin{}, 0},
                 {ev::Stopped{"recording-1", false, false, false}, 0},
                 {ev::Tick{}, 6000}}),
            (V{"Live", "SavedLocal", "Hidden"}));
}
