// A recording from start to its final file: the real helper on its scripted audio system, the
// program's own wiring, drafts and post-pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio_fixtures.hpp"
#include "drafts/store.hpp"
#include "postpass_job/job.hpp"
#include "shell/headless/headless_app.hpp"
#include "tests/support/program.hpp"
#include "widget/generation.hpp"

namespace {

namespace fs = std::filesystem;
using namespace vantor;

// The helper runs live on its scripted audio system, so the program keeps real time.
struct Program : vantor::testing::HeadlessProgram {
  Program()
      : HeadlessProgram({.clock = std::make_shared<RealClock>(),
                         .build = vantor::testing::with_sidecar(VANTOR_CAPTURE_SCRIPTED_BINARY)}) {
    std::ofstream(dir.path / "script.txt")
        << "mic format=f32 channels=2 rate=48000 source=sine:440:0.5\n"
           "system format=s16 channels=2 rate=44100 source=sine:1000:0.25\n";
    setenv("VANTOR_CAPTURE_SCRIPT", (dir.path / "script.txt").c_str(), 1);
  }
  ~Program() { settle(); }

  // Waits for the background work; the widget's hover loop lives as long as its generation, so
  // a new generation ends it first.
  void settle() {
    app->states().get<widget::WidgetGeneration>().current.fetch_add(1);
    app->pool().wait_idle();
  }

  // Pumps the main queue until a capture line starts with the prefix; the line, or "".
  std::string wait_line(const std::string& prefix) {
    for (int i = 0; i < 3000; ++i) {
      app->pump();
      for (const auto& l : capture_lines())
        if (l.rfind(prefix, 0) == 0) return l;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }
  std::vector<drafts::Draft> drafts() { return drafts::DraftsStore::for_app(*app).snapshot(); }
};

TEST(RecordingFlow, AWavRecordingEndsAsAStereoWavWithItsReadyDraft) {
  Program p;
  auto r = p.app->invoke_wait("main", "start_recording", shell::Json{{"mode", "wav"}});
  ASSERT_EQ(r.kind, shell::InvokeAnswer::Kind::Json) << r.error;
  const std::string path = r.json.get<std::string>();
  ASSERT_NE(p.wait_line("STATUS recording"), "");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  (void)p.app->invoke_wait("main", "stop_recording", shell::Json::object());
  EXPECT_EQ(p.wait_line("STATUS stopped "), "STATUS stopped " + path);
  ASSERT_NE(p.wait_line("TERMINATED"), "");
  p.settle();

  auto wav = fixtures::read_pcm16(path);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_GT(wav.frames(), 4800u);
  auto list = p.drafts();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].path, path);
  EXPECT_EQ(list[0].status, drafts::DraftStatus::Ready);
  EXPECT_GT(list[0].duration_s, 0.1f);
}

TEST(RecordingFlow, AnEchoCancelledRecordingEndsAsItsFlac) {
  Program p;
  auto r = p.app->invoke_wait("main", "start_recording", shell::Json{{"mode", "aec3"}});
  ASSERT_EQ(r.kind, shell::InvokeAnswer::Kind::Json) << r.error;
  const std::string raw = r.json.get<std::string>();
  ASSERT_NE(p.wait_line("STATUS recording"), "");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  (void)p.app->invoke_wait("main", "stop_recording", shell::Json::object());
  const std::string done = p.wait_line("STATUS stopped " + raw.substr(0, raw.size() - 4) + "-");
  ASSERT_NE(done, "");
  p.settle();

  const std::string flac = done.substr(15);
  EXPECT_EQ(fs::path(flac).extension(), ".flac");
  EXPECT_TRUE(fs::exists(flac));
  EXPECT_EQ(fixtures::read_pcm16(raw).channels, 2);
  auto list = p.drafts();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].path, flac);
  EXPECT_EQ(list[0].status, drafts::DraftStatus::Ready);
  EXPECT_TRUE(list[0].quality_flags.has_value());
  EXPECT_EQ(postpass_job::postpass_in_flight(), 0u);
}

}  // namespace
