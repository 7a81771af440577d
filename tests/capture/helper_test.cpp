/*
 * Tests the parts of the helper that need no audio device: arguments, track names, control words,
 * the watch for a silent microphone and the channel between threads. Control words travel from a
 * file descriptor through read_commands into a channel, whose receiver sees the end once the last
 * sender is gone. MicWatch is handed its times as arguments, so its tests cover many seconds
 * without waiting, while the channel tests use the real clock with short deadlines.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/channel.hpp"
#include "helper/control.hpp"
#include "helper/mic_watch.hpp"
#include "helper/options.hpp"

using namespace vantor::capture;

TEST(Options, ReadsEveryAcceptedArgument) {
  // Both track flags are given on purpose: the later one wins, so SystemOnly is expected.
  auto r = parse_args({"--wav", "--out", "a.wav", "--mic-only", "--system-only", "--keep-temps",
                       "--fused-drift", "--finalize-temps"});
  // Must stop the test here, since std::get on the error alternative would throw.
  ASSERT_TRUE(std::holds_alternative<Options>(r));
  const auto& o = std::get<Options>(r);
  EXPECT_EQ(o.out, "a.wav");
  EXPECT_EQ(o.tracks, TrackSelection::SystemOnly);
  EXPECT_TRUE(o.keep_temps);
  EXPECT_TRUE(o.finalize_temps);

  // --out swallows the flag after it, so the track selection keeps its default, Both.
  auto taken = parse_args({"--out", "--mic-only"});
  ASSERT_TRUE(std::holds_alternative<Options>(taken));
  EXPECT_EQ(std::get<Options>(taken).out, "--mic-only");
  EXPECT_EQ(std::get<Options>(taken).tracks, TrackSelection::Both);

  auto last = parse_args({"--out", "a", "--out", "b"});
  EXPECT_EQ(std::get<Options>(last).out, "b");
}

TEST(Options, TrackOrder) {
  EXPECT_EQ(selected_tracks(TrackSelection::Both),
            (std::vector<TrackKind>{TrackKind::Mic, TrackKind::System}));
  EXPECT_EQ(selected_tracks(TrackSelection::MicOnly), (std::vector<TrackKind>{TrackKind::Mic}));
  EXPECT_EQ(selected_tracks(TrackSelection::SystemOnly),
            (std::vector<TrackKind>{TrackKind::System}));
}

TEST(Options, TempTrackPaths) {
  struct Case {
    const char* out;
    const char* mic;
    const char* sys;
  };
  // Only the last extension of the file name is replaced, so rec.tar.gz keeps .tar. A dot in a
  // directory name or at the start of the file name does not count as an extension, and the bare
  // dot of "a." is dropped.
  const Case cases[] = {
      {"/r/recording-1.wav", "/r/recording-1.mic.caf", "/r/recording-1.sys.caf"},
      {"/r/recording-1", "/r/recording-1.mic.caf", "/r/recording-1.sys.caf"},
      {"rec.tar.gz", "rec.tar.mic.caf", "rec.tar.sys.caf"},
      {"/r.d/rec", "/r.d/rec.mic.caf", "/r.d/rec.sys.caf"},
      {"/r/.hidden", "/r/.hidden.mic.caf", "/r/.hidden.sys.caf"},
      {"a.", "a.mic.caf", "a.sys.caf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(temp_track_path(c.out, TrackKind::Mic), c.mic) << c.out;
    EXPECT_EQ(temp_track_path(c.out, TrackKind::System), c.sys) << c.out;
  }
}

TEST(ControlLine, WordsAfterTrimmingOnly) {
  struct Case {
    std::string line;
    std::optional<Control> want;
  };
  // A hex escape takes in all hex digits that follow it, so a new case whose word starts with a to
  // f right after an escape needs a split literal.
  const Case cases[] = {
      {"stop", Control::Stop},
      {"pause", Control::Pause},
      {"resume", Control::Resume},
      {" pause \r", Control::Pause},
      {"\tresume\v\f", Control::Resume},
      {"\xC2\xA0stop\xE3\x80\x80", Control::Stop},  // no-break and ideographic spaces
      {"\xE2\x80\xA8pause\xC2\x85", Control::Pause},
      {"PAUSE", std::nullopt},
      {"Stop", std::nullopt},
      {"pause now", std::nullopt},
      {"", std::nullopt},
      {"\xFFstop", std::nullopt},  // the bad byte becomes U+FFFD, which is not white space
      {"st\xC3op", std::nullopt},
      {"\xE2\x80stop", std::nullopt},  // truncated sequence
  };
  for (const auto& c : cases) {
    auto got = parse_control_line(c.line);
    EXPECT_EQ(got.has_value(), c.want.has_value()) << c.line;
    if (got && c.want) {
      EXPECT_EQ(*got, *c.want) << c.line;
    }
  }
}

TEST(ControlLine, ReaderSendsWordsThenStopAtEnd) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Short enough to fit in the pipe's buffer, so one thread can write it all before reading. A
  // stop in the middle does not end the reading, "Pause" is ignored for its capital, and the last
  // word counts without a newline. The write end must be closed before read_commands runs, or it
  // would never meet the end.
  const std::string input = "pause\n\xFF\xFE junk\nresume\r\nstop\nPause\npause";
  ASSERT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(fds[1]);
  auto [tx, rx] = make_channel<Control>();
  // Moving the only sender in lets the channel close when the call returns; otherwise the receive
  // loop below would wait forever.
  read_commands(fds[0], std::move(tx));
  ::close(fds[0]);
  std::vector<Control> got;
  Control c;
  while (rx.recv(c)) got.push_back(c);
  EXPECT_EQ(got, (std::vector<Control>{Control::Pause, Control::Resume, Control::Stop,
                                       Control::Pause, Control::Stop}));
}

// The arguments of step are the time in seconds, the paused flag, a count of stream losses and
// reopenings, and a count that grows with signal. The first check is due at 5 s, and a rise from 0
// to 480 ends the silence.
TEST(MicWatch, WarnsOnceThenRecovers) {
  MicWatch w(0);
  EXPECT_EQ(w.step(4.9, false, 0, 0), MicWatch::Event::None);
  EXPECT_EQ(w.step(5.1, false, 0, 0), MicWatch::Event::Silent);
  EXPECT_EQ(w.step(5.5, false, 0, 0), MicWatch::Event::None);
  EXPECT_EQ(w.step(6.2, false, 0, 0), MicWatch::Event::None);  // still silent: no second line
  EXPECT_EQ(w.step(8.0, false, 0, 480), MicWatch::Event::Recovered);
  EXPECT_EQ(w.step(20.0, false, 0, 480), MicWatch::Event::None);  // disarmed
}

TEST(MicWatch, SignalBeforeTheCheckDisarms) {
  // The baseline is 100, so 580 is a rise and switches the check off for good while the stream
  // stays the same.
  MicWatch w(100);
  EXPECT_EQ(w.step(5.0, false, 0, 580), MicWatch::Event::None);
  EXPECT_EQ(w.step(30.0, false, 0, 580), MicWatch::Event::None);
}

TEST(MicWatch, PauseMovesTheCheck) {
  MicWatch w(0);
  // A check that falls due during a pause moves by one second, from 5.0 to 6.0.
  EXPECT_EQ(w.step(5.0, true, 0, 0), MicWatch::Event::None);
  EXPECT_EQ(w.step(5.5, false, 0, 0), MicWatch::Event::None);  // moved to 6.0
  EXPECT_EQ(w.step(6.0, false, 0, 0), MicWatch::Event::Silent);
}

TEST(MicWatch, ReopenRearmsAfterFiveSeconds) {
  MicWatch w(0);
  EXPECT_EQ(w.step(5.0, false, 0, 960), MicWatch::Event::None);   // signal: disarmed
  // A change in the third argument arms the check again, five seconds on; the next change, during
  // the silence, takes 960 as the new baseline without reporting a recovery.
  EXPECT_EQ(w.step(10.0, false, 1, 960), MicWatch::Event::None);  // lost: armed for 15.0
  EXPECT_EQ(w.step(14.9, false, 1, 960), MicWatch::Event::None);
  EXPECT_EQ(w.step(15.0, false, 1, 960), MicWatch::Event::Silent);
  EXPECT_EQ(w.step(15.5, false, 2, 960), MicWatch::Event::None);  // reopened: baseline reset
  EXPECT_EQ(w.step(16.0, false, 2, 1440), MicWatch::Event::Recovered);
}

TEST(Channel, ClosesWhenEverySenderIsGoneAndTimesOut) {
  SystemClock clock;
  auto [tx, rx] = make_channel<int>();
  auto tx2 = tx;
  EXPECT_TRUE(tx.send(1));
  // One of two senders is gone, so the empty channel must time out below rather than report
  // closure.
  tx.reset();
  int v = 0;
  EXPECT_EQ(rx.recv_until(clock, clock.now_ticks() + kTicksPerMs, v), RecvStatus::Value);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(rx.recv_until(clock, clock.now_ticks() + kTicksPerMs, v), RecvStatus::Timeout);
  tx2.reset();
  EXPECT_EQ(rx.recv_until(clock, clock.now_ticks() + kTicksPerSecond, v), RecvStatus::Closed);
}

TEST(Channel, SendAllKeepsOrderAfterSingleSendsAndEmptiesTheBatch) {
  SystemClock clock;
  auto [tx, rx] = make_channel<int>();
  EXPECT_TRUE(tx.send(1));
  std::vector<int> batch = {2, 3, 4};
  EXPECT_TRUE(tx.send_all(batch));
  EXPECT_TRUE(batch.empty());
  EXPECT_TRUE(tx.send(5));
  std::vector<int> got;
  int v = 0;
  // The sender is still alive, so the loop ends by timeout, not by closure.
  while (rx.recv_until(clock, clock.now_ticks() + kTicksPerMs, v) == RecvStatus::Value) {
    got.push_back(v);
  }
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Channel, ValuesSentWithoutAWakeUpAreTakenAtTheNextLook) {
  SystemClock clock;
  auto [tx, rx] = make_channel<int>();
  std::vector<int> batch = {7, 8};
  // false leaves out the wake-up, but the values are queued all the same. A deadline of now still
  // yields them, because a waiting value goes before an expired deadline.
  EXPECT_TRUE(tx.send_all(batch, false));
  int v = 0;
  EXPECT_EQ(rx.recv_until(clock, clock.now_ticks(), v), RecvStatus::Value);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(rx.recv_until(clock, clock.now_ticks(), v), RecvStatus::Value);
  EXPECT_EQ(v, 8);
  EXPECT_EQ(rx.recv_until(clock, clock.now_ticks(), v), RecvStatus::Timeout);
}

TEST(Channel, SendAllToAGoneReceiverFailsAndDropsTheBatch) {
  auto [tx, rx] = make_channel<int>();
  { auto gone = std::move(rx); }
  // The receiver has been destroyed by now. The batch is emptied even though sending fails, so a
  // caller that reuses it does not send old values again.
  std::vector<int> batch = {1, 2};
  EXPECT_FALSE(tx.send_all(batch));
  EXPECT_TRUE(batch.empty());
}
