/*
 * Checks how prepare_dictation_model fetches, resumes and verifies the model files, with a local
 * RangeServer that serves a temporary folder. SetUp cuts generated contents into numbered parts; a
 * test may then plant finished or partial files, or change what the server answers. Most tests
 * call run_to_end, which starts the preparation and waits until the shared state is Ready or
 * Failed. They then compare the bytes on disk, the progress events, the logged warning and the
 * server's request list, where an entry is a part name followed by its range, or by "-" when none
 * was sent.
 */
#include <gtest/gtest.h>

#include "core/clock.hpp"
#include "core/log.hpp"
#include "dictation/model_files.hpp"
#include "support.hpp"

namespace {

using namespace dictation_test;
using namespace vantor::dictation;
namespace fs = std::filesystem;

// Small enough that the test files cover one part (300, 500 and 800 bytes), two parts (1500) and
// three parts (2500).
constexpr uint64_t kPart = 1000;

// Gives the same bytes for the same name within a run, so a test can rebuild the expected content
// instead of storing it. A shorter size yields a prefix of a longer one.
std::string content(const std::string& name, size_t size) {
  std::string s(size, '\0');
  uint32_t x = static_cast<uint32_t>(std::hash<std::string>{}(name));
  for (auto& c : s) {
    x = x * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after very few steps.
    c = static_cast<char>(x >> 24);
  }
  return s;
}

class Download : public ::testing::Test {
 protected:
  void SetUp() override {
    sink_ = std::make_shared<vantor::log::MemorySink>();
    vantor::log::install(sink_);
    models_.part_size = kPart;
    models_.files = {{"vocab.txt", 300},
                     {"nemo128.onnx", 500},
                     {"decoder_joint-model.fp16.onnx", 1500},
                     {"encoder-model.fp16.onnx", 800},
                     {"encoder-model.fp16.onnx.data", 2500}};
    // The parts are written before the server starts, and the address can be filled in only once
    // it runs.
    for (const auto& f : models_.files) serve(f.name, content(f.name, f.size));
    server_ = std::make_unique<RangeServer>(remote_.path());
    models_.base_url = server_->base_url();
  }
  void TearDown() override { vantor::log::uninstall(); }

  // Cuts a file into the server's numbered parts.
  void serve(const std::string& name, const std::string& data) {
    // A file of 1500 bytes gives .000 with 1000 bytes and .001 with 500; one of exactly 1000 gives
    // .000 alone. The k == 0 case still writes an empty first part for empty data. Parts are
    // overwritten, but leftover higher ones are not removed.
    for (uint64_t k = 0; k * kPart < data.size() || k == 0; ++k) {
      char suffix[8];
      std::snprintf(suffix, sizeof suffix, ".%03llu", static_cast<unsigned long long>(k));
      write_file(remote_.path() / (name + suffix), data.substr(k * kPart, kPart));
    }
  }

  // Leaves the microphone and the idle sleep unset, since no test here captures audio. The clock
  // is the real one.
  DictationContext context() {
    DictationContext ctx;
    ctx.state = state_;
    ctx.clock = vantor::real_clock();
    ctx.emit = events_->emitter();
    const fs::path local = local_.path();
    ctx.local_data = [local]() -> vantor::Result<fs::path> { return local; };
    ctx.models = models_;
    // A loaded model is not this test's business.
    ctx.load_recognizer = [](const fs::path&) -> vantor::Result<std::unique_ptr<Recognizer>> {
      return vantor::error("not loaded in this test");
    };
    return ctx;
  }
  fs::path dir() const { return local_.path() / "models" / "parakeet-tdt-0.6b-v3-fp16"; }

  // The preparation returns while the download is still running, hence the wait. In a second run
  // the state begins as Failed, so this relies on the call having left that state before it
  // returns. EXPECT is used because ASSERT cannot leave a function that returns a value.
  ModelFileState run_to_end() {
    auto st = prepare_dictation_model(context());
    EXPECT_TRUE(st.ok()) << (st.ok() ? "" : st.code());
    EXPECT_TRUE(wait_state(*state_, [](DictationState& s) {
      return s.file_state == ModelFileState::Ready || s.file_state == ModelFileState::Failed;
    }));
    std::lock_guard lock(state_->mu);
    return state_->file_state;
  }
  // Checks contents as well as names, and that no .part file remains beside a finished one.
  void expect_all_files() {
    for (const auto& f : models_.files) {
      EXPECT_EQ(read_file(dir() / f.name), content(f.name, f.size)) << f.name;
      EXPECT_FALSE(fs::exists(dir() / (f.name + ".part"))) << f.name;
    }
  }
  // Returns the first warning under the target, or an empty string if there is none, so later
  // warnings do not hide the download's own.
  std::string download_warning() const {
    for (const auto& r : sink_->records()) {
      if (r.target == "vantor::capture::dictation" && r.level == vantor::log::Level::Warn) {
        return r.message;
      }
    }
    return "";
  }

  std::shared_ptr<vantor::log::MemorySink> sink_;
  // Declared before server_, so the server is destroyed before the folder it serves.
  TempDir local_, remote_;
  ModelSource models_;
  std::unique_ptr<RangeServer> server_;
  std::shared_ptr<Events> events_ = std::make_shared<Events>();
  std::shared_ptr<DictationState> state_ =
      std::make_shared<DictationState>(vantor::real_clock()->now());
};

TEST_F(Download, CompleteFilesAreReadyWithoutARequest) {
  fs::create_directories(dir());
  for (const auto& f : models_.files) write_file(dir() / f.name, content(f.name, f.size));
  // No wait is needed: with all files in place the call itself sets Ready.
  ASSERT_TRUE(prepare_dictation_model(context()).ok());
  std::lock_guard lock(state_->mu);
  EXPECT_EQ(state_->file_state, ModelFileState::Ready);
  EXPECT_EQ(state_->pct, 100);
  EXPECT_TRUE(server_->requests().empty());
  const std::vector<nlohmann::ordered_json> want = {{{"pct", 100}, {"ready", true}, {"failed", false}}};
  EXPECT_EQ(events_->payloads(kProgressEvent), want);
}

TEST_F(Download, EmptyFolderDownloadsEveryPartInOrder) {
  EXPECT_EQ(run_to_end(), ModelFileState::Ready);
  expect_all_files();
  const std::vector<std::string> want = {"vocab.txt.000 -",
                                         "nemo128.onnx.000 -",
                                         "decoder_joint-model.fp16.onnx.000 -",
                                         "decoder_joint-model.fp16.onnx.001 -",
                                         "encoder-model.fp16.onnx.000 -",
                                         "encoder-model.fp16.onnx.data.000 -",
                                         "encoder-model.fp16.onnx.data.001 -",
                                         "encoder-model.fp16.onnx.data.002 -"};
  EXPECT_EQ(server_->requests(), want);
  auto progress = events_->payloads(kProgressEvent);
  // The number of steps in between is not fixed; only the first and last events and the rules
  // checked in the loop are.
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(progress.front(), (nlohmann::ordered_json{{"pct", 0}, {"ready", false}, {"failed", false}}));
  EXPECT_EQ(progress.back(), (nlohmann::ordered_json{{"pct", 100}, {"ready", true}, {"failed", false}}));
  // No percentage is negative, so the first event always counts as a change.
  int last = -1;
  for (size_t i = 0; i + 1 < progress.size(); ++i) {
    EXPECT_LE(progress[i]["pct"].get<int>(), 99);  // 100 only with Ready
    EXPECT_FALSE(progress[i]["ready"].get<bool>());
    EXPECT_NE(progress[i]["pct"].get<int>(), last);  // only changes are sent
    last = progress[i]["pct"].get<int>();
  }
}

TEST_F(Download, ResumesAPartialFileWithARangeOffAPartBoundary) {
  fs::create_directories(dir());
  for (const auto& f : models_.files) {
    if (f.name != "encoder-model.fp16.onnx.data")
      write_file(dir() / f.name, content(f.name, f.size));
  }
  const auto data = content("encoder-model.fp16.onnx.data", 2500);
  // 1700 bytes are all of part 000 and 700 bytes of part 001. The download therefore asks for part
  // 001 from byte 700 and then for the whole of part 002.
  write_file(dir() / "encoder-model.fp16.onnx.data.part", data.substr(0, 1700));
  EXPECT_EQ(run_to_end(), ModelFileState::Ready);
  expect_all_files();
  EXPECT_EQ(server_->requests(),
            (std::vector<std::string>{"encoder-model.fp16.onnx.data.001 bytes=700-",
                                      "encoder-model.fp16.onnx.data.002 -"}));
}

// The server sends all of part 001 although only its end was asked for. Appending that to the 1700
// bytes would misplace it, so the file has to go back to byte 1000 first.
TEST_F(Download, AWholePartInsteadOfARangeStartsThePartOver) {
  server_->behave({{"ignore_range", true}});
  fs::create_directories(dir());
  for (const auto& f : models_.files) {
    if (f.name != "encoder-model.fp16.onnx.data")
      write_file(dir() / f.name, content(f.name, f.size));
  }
  const auto data = content("encoder-model.fp16.onnx.data", 2500);
  // Wrong bytes after the boundary must be cut away, not kept.
  write_file(dir() / "encoder-model.fp16.onnx.data.part",
             data.substr(0, 1000) + std::string(700, 'x'));
  EXPECT_EQ(run_to_end(), ModelFileState::Ready);
  expect_all_files();
}

TEST_F(Download, APartialFileOnABoundaryAsksForTheNextPartWithoutRange) {
  fs::create_directories(dir());
  const auto dec = content("decoder_joint-model.fp16.onnx", 1500);
  // 1000 bytes end exactly where part 001 begins, so there is no offset inside the part to ask
  // for.
  write_file(dir() / "decoder_joint-model.fp16.onnx.part", dec.substr(0, 1000));
  EXPECT_EQ(run_to_end(), ModelFileState::Ready);
  expect_all_files();
  auto reqs = server_->requests();
  ASSERT_GE(reqs.size(), 3u);
  // Index 2, because vocab.txt and nemo128.onnx come first in the list and take one request each.
  EXPECT_EQ(reqs[2], "decoder_joint-model.fp16.onnx.001 -");
}

TEST_F(Download, OversizedAndExactPartialFilesNeedNoRequest) {
  fs::create_directories(dir());
  // 308 bytes where 300 are expected: the surplus has to be cut off. The other partial file
  // already has its full 500 bytes and only needs its final name.
  write_file(dir() / "vocab.txt.part", content("vocab.txt", 300) + "trailing");
  write_file(dir() / "nemo128.onnx.part", content("nemo128.onnx", 500));
  EXPECT_EQ(run_to_end(), ModelFileState::Ready);
  expect_all_files();
  for (const auto& r : server_->requests()) {
    // rfind with position 0 gives 0 only when the text starts with the name, so this rejects
    // requests for any part of the file.
    EXPECT_NE(r.rfind("vocab.txt", 0), 0u) << r;
    EXPECT_NE(r.rfind("nemo128.onnx", 0), 0u) << r;
  }
}

TEST_F(Download, AFinalFileOfAnotherSizeIsReplaced) {
  fs::create_directories(dir());
  // Three bytes instead of 300, so the file does not count as complete although its name is right.
  write_file(dir() / "vocab.txt", "old");
  EXPECT_EQ(run_to_end(), ModelFileState::Ready);
  expect_all_files();
}

TEST_F(Download, MoreBytesThanTheFileHoldsDeletesThePartFile) {
  // The single part now holds 511 bytes for a file of 500.
  serve("nemo128.onnx", content("nemo128.onnx", 500) + "extra bytes");
  EXPECT_EQ(run_to_end(), ModelFileState::Failed);
  EXPECT_FALSE(fs::exists(dir() / "nemo128.onnx.part"));
  // Files finished before the failure stay, as vocab.txt comes earlier in the list.
  EXPECT_TRUE(fs::exists(dir() / "vocab.txt"));
  EXPECT_EQ(download_warning(),
            "dictation model download failed: model download: nemo128.onnx has the wrong size");
  auto last = events_->payloads(kProgressEvent).back();
  EXPECT_TRUE(last["failed"].get<bool>());
  EXPECT_FALSE(last["ready"].get<bool>());
}

TEST_F(Download, MoreBytesThanAPartHoldsIsTheWrongSize) {
  // Part 000 of the decoder answers 1001 bytes: they would spill into part 001's place.
  const auto dec = content("decoder_joint-model.fp16.onnx", 1500);
  // 1001 bytes are still fewer than the file's 1500, so a check of the total size alone would not
  // notice the surplus.
  write_file(remote_.path() / "decoder_joint-model.fp16.onnx.000", dec.substr(0, 1001));
  EXPECT_EQ(run_to_end(), ModelFileState::Failed);
  EXPECT_FALSE(fs::exists(dir() / "decoder_joint-model.fp16.onnx.part"));
  EXPECT_EQ(download_warning(),
            "dictation model download failed: model download: "
            "decoder_joint-model.fp16.onnx has the wrong size");
}

TEST_F(Download, ARangeFromTheWrongByteIsRefused) {
  server_->behave({{"range_shift", 5}});
  fs::create_directories(dir());
  // With 100 bytes on disk the download asks for the range from byte 100, and the server's answer
  // starts at a different one.
  write_file(dir() / "vocab.txt.part", content("vocab.txt", 300).substr(0, 100));
  EXPECT_EQ(run_to_end(), ModelFileState::Failed);
  EXPECT_EQ(download_warning(),
            "dictation model download failed: model download: vocab.txt "
            "answered a range that does not start at byte 100");
  // Nothing from the refused answer was written, so the first 100 bytes can still be resumed from.
  EXPECT_EQ(read_file(dir() / "vocab.txt.part"), content("vocab.txt", 300).substr(0, 100));
}

TEST_F(Download, EmptyAnswersOnABoundaryAreRetriedABoundedNumberOfTimes) {
  server_->behave({{"empty", {"nemo128.onnx.000"}}});
  EXPECT_EQ(run_to_end(), ModelFileState::Failed);
  EXPECT_EQ(download_warning(),
            "dictation model download failed: model download: nemo128.onnx stopped short");
  size_t asked = 0;
  for (const auto& r : server_->requests()) asked += r == "nemo128.onnx.000 -";
  // The first request plus kMaxEmptyAnswers repeats. The comparison above adds 1 for each matching
  // entry and 0 for the others.
  EXPECT_EQ(asked, 1u + kMaxEmptyAnswers);
}

TEST_F(Download, AShortPartKeepsThePartialFile) {
  write_file(remote_.path() / "vocab.txt.000", content("vocab.txt", 300).substr(0, 120));
  EXPECT_EQ(run_to_end(), ModelFileState::Failed);
  EXPECT_EQ(download_warning(),
            "dictation model download failed: model download: vocab.txt stopped short");
  // Unlike a file that grew too long, a short one is kept, with the 120 bytes that did arrive.
  EXPECT_EQ(fs::file_size(dir() / "vocab.txt.part"), 120u);
}

TEST_F(Download, HttpErrorsCarryTheStatusAndAFailedRunResumesLater) {
  // The three files before this one total 2300 of 5600 bytes, so the run fails with some progress
  // already made.
  fs::remove(remote_.path() / "encoder-model.fp16.onnx.000");
  EXPECT_EQ(run_to_end(), ModelFileState::Failed);
  EXPECT_EQ(download_warning(),
            "dictation model download failed: model download: HTTP 404 Not Found");
  uint8_t pct_failed;
  {
    // Copied in a block of its own, so that the mutex is free again when the second run starts.
    std::lock_guard lock(state_->mu);
    pct_failed = state_->pct;
  }
  EXPECT_GT(pct_failed, 0);
  serve("encoder-model.fp16.onnx", content("encoder-model.fp16.onnx", 800));
  // The number of events so far is also the index of the first event that the second run sends.
  const size_t before = events_->count(kProgressEvent);
  EXPECT_EQ(run_to_end(), ModelFileState::Ready);
  expect_all_files();
  // The new run announces itself with the last percentage, not failed any more.
  EXPECT_EQ(events_->payloads(kProgressEvent)[before],
            (nlohmann::ordered_json{{"pct", pct_failed}, {"ready", false}, {"failed", false}}));
}

TEST_F(Download, StatusTexts) {
  EXPECT_EQ(status_text(404), "404 Not Found");
  EXPECT_EQ(status_text(503), "503 Service Unavailable");
  // A code without a known text keeps its number and gets a placeholder.
  EXPECT_EQ(status_text(599), "599 <unknown status code>");
}

TEST_F(Download, PrepareDuringADownloadStartsNothing) {
  {
    std::lock_guard lock(state_->mu);
    // The state is set by hand and no download is running, so any request or change of percentage
    // would come from the call under test.
    state_->file_state = ModelFileState::Downloading;
    state_->pct = 42;
    state_->load_failed = true;
  }
  ASSERT_TRUE(prepare_dictation_model(context()).ok());
  std::lock_guard lock(state_->mu);
  // An earlier load failure is forgotten even though the download is left alone.
  EXPECT_FALSE(state_->load_failed);
  const std::vector<nlohmann::ordered_json> want = {{{"pct", 42}, {"ready", false}, {"failed", false}}};
  EXPECT_EQ(events_->payloads(kProgressEvent), want);
  EXPECT_TRUE(server_->requests().empty());
}

TEST_F(Download, AnUnknownDataFolderIsReturnedAndChangesNothing) {
  auto ctx = context();
  ctx.local_data = []() -> vantor::Result<fs::path> { return vantor::error("unknown path"); };
  auto st = prepare_dictation_model(ctx);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.code(), "unknown path");
  std::lock_guard lock(state_->mu);
  // The folder is looked up before anything else is touched, so neither the state nor the event
  // list shows the attempt.
  EXPECT_EQ(state_->file_state, ModelFileState::Idle);
  EXPECT_EQ(events_->count(kProgressEvent), 0u);
}

}  // namespace
