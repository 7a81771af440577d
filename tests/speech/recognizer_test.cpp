/*
 * Checks the recognizer from model folder to timed text, using generated models whose output
 * follows from the codes put into the audio. The fixture captures the log in memory, loads models
 * and deletes temp copies after the test. Decoding tests pass codes through audio_for_frames to
 * transcribe_samples and compare text, token order or times. Loading tests alter a copied folder
 * and compare the log or the error text, while the malformed models load and fail only at
 * transcription. The last test calls make_segments directly, without a model.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/log.hpp"
#include "model_fixture.hpp"
#include "speech/onnx/parakeet.hpp"

namespace {

using namespace speech_test;
using sayvel::onnx::ParakeetModel;
namespace fs = std::filesystem;

class Recognizer : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new sink for each test, so that records from an earlier test's loading cannot satisfy a
    // search of the log.
    sink_ = std::make_shared<vantor::log::MemorySink>();
    vantor::log::install(sink_);
  }
  void TearDown() override {
    vantor::log::uninstall();
    // Runs even when a test stopped at a failed ASSERT, so the copies do not pile up in the temp
    // folder.
    for (const auto& d : temp_) fs::remove_all(d);
  }

  ParakeetModel load(const fs::path& dir) {
    auto m = sayvel::onnx::load_parakeet_model(dir);
    // ASSERT macros need a function returning void, so this helper records the failure with EXPECT
    // and then throws to end the test before the missing model is moved out.
    EXPECT_TRUE(m.ok()) << (m.ok() ? "" : m.code());
    if (!m.ok()) throw std::runtime_error("model did not load");
    return std::move(*m);
  }
  std::vector<std::string> transcribe_tokens(const std::vector<float>& codes) {
    auto m = load(model_dir("good"));
    auto r = sayvel::onnx::transcribe_samples(m, audio_for_frames(codes));
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.code());
    std::vector<std::string> out;
    // One text per segment keeps the token borders and each token's leading space, which the
    // joined text would hide.
    for (const auto& s : *r->segments) out.push_back(s.text);
    return out;
  }
  fs::path temp_copy(const char* name) {
    temp_.push_back(copy_model(name));
    return temp_.back();
  }

  std::shared_ptr<vantor::log::MemorySink> sink_;
  std::vector<fs::path> temp_;
};

TEST_F(Recognizer, EmptyInputIsSilenceAndGivesNoText) {
  auto m = load(model_dir("good"));
  // No samples is a valid input, not an error: the segments are present but empty, which differs
  // from having no segments at all.
  auto r = sayvel::onnx::transcribe_samples(m, {});
  ASSERT_TRUE(r.ok()) << r.code();
  EXPECT_EQ(r->text, "");
  ASSERT_TRUE(r->segments.has_value());
  EXPECT_TRUE(r->segments->empty());
}

TEST_F(Recognizer, KnownAudioDecodesToKnownText) {
  auto m = load(model_dir("good"));
  // Speech starts at frame 4, the first one the leading silence does not touch. The comma and the
  // "s" carry no space of their own, so they attach to the token before them.
  auto audio = audio_for_frames({0, 0, 0, 0, kHello, 0, kComma, 0, kWorld, 0, kThe, kS, 0});
  auto r = sayvel::onnx::transcribe_samples(m, audio);
  ASSERT_TRUE(r.ok()) << r.code();
  // " hello" "," " world" " the" "s" joined, then the leading blank dropped
  EXPECT_EQ(r->text, "hello, world thes");
}

TEST_F(Recognizer, TokenTimesAreShiftedByTheLeadingSilenceAndClamped) {
  auto m = load(model_dir("good"));
  // Tokens sit at frames 3, 10 and 11. A frame lasts 0.08 s and the leading silence 0.25 s, so
  // frame 10 starts at 0.80 - 0.25 = 0.55 s of the caller's audio.
  auto audio = audio_for_frames({0, 0, 0, kHello, 0, 0, 0, 0, 0, 0, kWorld, kThe, 0});
  auto r = sayvel::onnx::transcribe_samples(m, audio);
  ASSERT_TRUE(r.ok()) << r.code();
  ASSERT_EQ(r->segments->size(), 3u);
  const auto& s = *r->segments;
  EXPECT_EQ(s[0].text, " hello");
  EXPECT_FLOAT_EQ(s[0].start, 0.0f);  // frame 3: 0.24 - 0.25 clamps to 0
  EXPECT_FLOAT_EQ(s[0].end, 10 * 0.08f - 0.25f);
  EXPECT_EQ(s[1].text, " world");
  EXPECT_FLOAT_EQ(s[1].start, 10 * 0.08f - 0.25f);  // 0.55 s
  EXPECT_NEAR(s[1].start, 0.55f, 1e-6);
  EXPECT_FLOAT_EQ(s[1].end, 11 * 0.08f - 0.25f);
  EXPECT_FLOAT_EQ(s[2].start, 11 * 0.08f - 0.25f);
  // The last token has no successor to end it, so it gets a fixed 0.05 s: 0.88 + 0.05 - 0.25 =
  // 0.68 s.
  EXPECT_FLOAT_EQ(s[2].end, 11 * 0.08f + 0.05f - 0.25f);
}

TEST_F(Recognizer, AFrameThatNeverGoesBlankEmitsTenTokensThenMovesOn) {
  // Frame 4 yields ten " ok" and is then left although it never gave a blank; frame 5 adds "
  // hello", which makes 11. Without the limit the decoder would stay on frame 4.
  auto tokens = transcribe_tokens({0, 0, 0, 0, kSticky, kHello, 0});
  ASSERT_EQ(tokens.size(), 11u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(tokens[i], " ok") << i;
  EXPECT_EQ(tokens[10], " hello");
}

TEST_F(Recognizer, TiesGoToTheLaterIndex) {
  // A tie between the blank (last id) and token 0 counts as blank: nothing at all.
  EXPECT_TRUE(transcribe_tokens({0, 0, 0, 0, 0.5f, 0}).empty());
  // A tie between tokens 0 and 1: the later one first; the previous token is suppressed, so the
  // two alternate up to the per-frame limit.
  auto tokens = transcribe_tokens({0, 0, 0, 0, 1.5f, 0});
  // Code 1.5 lies between kHello (token 0) and kWorld (token 1), so " world" wins the first step
  // and " hello" the second, until ten tokens are out.
  ASSERT_EQ(tokens.size(), 10u);
  EXPECT_EQ(tokens[0], " world");
  EXPECT_EQ(tokens[1], " hello");
}

TEST_F(Recognizer, StatesAreKeptOnBlankSteps) {
  // The gated token needs a state that counted exactly the two earlier tokens, not the many
  // blank steps between them.
  auto m = load(model_dir("good"));
  auto r = sayvel::onnx::transcribe_samples(
      m, audio_for_frames({0, 0, 0, 0, kHello, 0, 0, kWorld, 0, 0, 0, kGated, 0}));
  ASSERT_TRUE(r.ok()) << r.code();
  EXPECT_EQ(r->text, "hello world!");
  // Only one token comes before the gate here, so it stays shut and "!" is missing. This shows
  // that the first text depends on the count and not just on the code.
  auto once =
      sayvel::onnx::transcribe_samples(m, audio_for_frames({0, 0, 0, 0, kHello, 0, kGated}));
  ASSERT_TRUE(once.ok()) << once.code();
  EXPECT_EQ(once->text, "hello");
}

TEST_F(Recognizer, TheModelCanBeUsedAgainAfterATranscription) {
  auto m = load(model_dir("good"));
  auto audio = audio_for_frames({0, 0, 0, 0, kA, 0, kWorld});
  auto a = sayvel::onnx::transcribe_samples(m, audio);
  // The same model object runs twice on the same samples; decoder state carried over from the
  // first run could show up as a different second text.
  auto b = sayvel::onnx::transcribe_samples(m, audio);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a->text, "a world");
  EXPECT_EQ(b->text, a->text);
}

TEST_F(Recognizer, LoadsTheFp16FilesFirstAndLogsThem) {
  auto m = load(model_dir("good"));
  // Ids 0 to 7 are the tokens of codes 1 to 8, and the blank takes the last id, 8, so the size
  // counts it too.
  EXPECT_EQ(m.vocab_size, 9u);
  EXPECT_EQ(m.blank_idx, 8);
  EXPECT_EQ(m.vocab[0], " hello");
  const auto msgs = sink_->messages("sayvel::onnx::session");
  const auto enc = (model_dir("good") / "encoder-model.fp16.onnx").string();
  EXPECT_NE(std::find(msgs.begin(), msgs.end(), "Loading fp16 model: " + enc), msgs.end());
  const auto parakeet = sink_->messages("sayvel::onnx::parakeet");
  EXPECT_NE(
      std::find(parakeet.begin(), parakeet.end(), "Loaded vocabulary with 9 tokens, blank_idx=8"),
      parakeet.end());
  bool saw_input = false;
  // Matches only at position 0 and stops before the type, so the test does not depend on how the
  // type is printed.
  for (const auto& s : msgs) saw_input |= s.rfind("Model input: name=waveforms, type=", 0) == 0;
  EXPECT_TRUE(saw_input);
}

TEST_F(Recognizer, FallsBackToThePlainModelWithAWarning) {
  auto dir = temp_copy("good");
  // Only the decoder loses its fp16 name; the encoder keeps its own, so the fallback is decided
  // file by file.
  fs::rename(dir / "decoder_joint-model.fp16.onnx", dir / "decoder_joint-model.onnx");
  auto m = load(dir);
  bool warned = false;
  for (const auto& r : sink_->records()) {
    warned |= r.level == vantor::log::Level::Warn && r.target == "sayvel::onnx::session" &&
              r.message == "fp16 model not found at " +
                               (dir / "decoder_joint-model.fp16.onnx").string() +
                               ", falling back to decoder_joint-model.onnx";
  }
  EXPECT_TRUE(warned);
  // The renamed file has the same content, so the fallback model must still decode as before.
  auto r = sayvel::onnx::transcribe_samples(m, audio_for_frames({0, 0, 0, 0, kHello}));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->text, "hello");
}

struct LoadFailure {
  const char* name;
  std::function<void(const fs::path&)> damage;
  std::string expected;  // "{dir}" stands for the folder
  // Set where the rest of the message is not pinned down; then only the start is compared.
  bool prefix_only = false;
};

std::string fill_dir(std::string s, const fs::path& dir) {
  auto pos = s.find("{dir}");
  // The 5 is the length of "{dir}". Only the first occurrence is replaced, and a text without it
  // comes back unchanged.
  if (pos != std::string::npos) s.replace(pos, 5, dir.string());
  return s;
}

TEST_F(Recognizer, LoadFailuresReportTheirTexts) {
  // With the fp16 encoder gone the loader tries the plain name, so the first error names
  // encoder-model.onnx. The id 1048577 is one above the limit, the smallest that must be refused.
  const std::vector<LoadFailure> cases = {
      {"no encoder", [](const fs::path& d) { fs::remove(d / "encoder-model.fp16.onnx"); },
       "inference error: File at `{dir}/encoder-model.onnx` does not exist"},
      {"no preprocessor", [](const fs::path& d) { fs::remove(d / "nemo128.onnx"); },
       "inference error: File at `{dir}/nemo128.onnx` does not exist"},
      {"no vocabulary", [](const fs::path& d) { fs::remove(d / "vocab.txt"); },
       "No such file or directory (os error 2)"},
      {"no blank", [](const fs::path& d) { std::ofstream(d / "vocab.txt") << "a 0\nb 1\n"; },
       "Missing <blk> token in vocabulary"},
      {"vocabulary not UTF-8",
       [](const fs::path& d) { std::ofstream(d / "vocab.txt") << "a 0\n\xff 1\n<blk> 2\n"; },
       "stream did not contain valid UTF-8"},
      {"huge vocabulary id",
       [](const fs::path& d) { std::ofstream(d / "vocab.txt") << "a 1048577\n<blk> 0\n"; },
       "vocabulary id 1048577 exceeds the limit of 1048576"},
      {"corrupt decoder",
       [](const fs::path& d) { std::ofstream(d / "decoder_joint-model.fp16.onnx") << "garbage"; },
       "inference error: ", true},
      {"encoder weights missing",
       [](const fs::path& d) { fs::remove(d / "encoder-model.fp16.onnx.data"); },
       "inference error: ", true},
  };
  for (const auto& c : cases) {
    // Each case damages a fresh copy, so one case's damage cannot cause the error expected of the
    // next.
    auto dir = temp_copy("good");
    c.damage(dir);
    auto m = sayvel::onnx::load_parakeet_model(dir);
    ASSERT_FALSE(m.ok()) << c.name;
    const auto want = fill_dir(c.expected, dir);
    if (c.prefix_only) {
      EXPECT_EQ(m.code().rfind(want, 0), 0u) << c.name << ": " << m.code();
      // Some detail must follow the prefix; the bare prefix alone would not pass.
      EXPECT_GT(m.code().size(), want.size()) << c.name;
    } else {
      EXPECT_EQ(m.code(), want) << c.name;
    }
  }
}

TEST_F(Recognizer, MalformedModelsGiveInferenceErrors) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"bad-features", "inference error: Missing output: features"},
      {"bad-features-lens", "inference error: Missing output: features_lens"},
      {"bad-encoder-outputs", "inference error: Missing output: outputs"},
      {"bad-state1-missing", "inference error: Missing input: input_states_1"},
      {"bad-state2-out-missing", "inference error: Missing output: output_states_2"},
      {"bad-features-type", "inference error: Output features holds i64 values, expected f32"},
      {"bad-encoded-lengths", "inference error: Missing output: encoded_lengths"},
      {"bad-encoder-rank", "inference error: Encoder outputs have 2 dimensions, expected 3"},
      {"bad-encoded-too-long", "inference error: Encoded length 13 outside 0..6"},
      {"bad-encoded-negative", "inference error: Encoded length -994 outside 0..6"},
      {"bad-no-items", "inference error: No transcription result returned"},
      {"bad-state2-missing", "inference error: Missing input: input_states_2"},
      {"bad-state1-sequence", "inference error: Failed to get tensor shape for input_states_1"},
      {"bad-state1-rank", "inference error: ShapeError/IncompatibleShape: incompatible shapes"},
      {"bad-state-dynamic",
       "inference error: input_states_1 does not declare fixed first and third dimensions"},
      {"bad-outputs-missing", "inference error: Missing output: outputs"},
      {"bad-logits-empty", "inference error: Logits have no entry for the batch item"},
  };
  // Six codes give six frames, the upper bound in the "outside 0..6" texts, so audio of another
  // length would change those messages.
  const auto audio = audio_for_frames({0, 0, 0, 0, kHello, 0});
  for (const auto& [name, text] : cases) {
    auto m = sayvel::onnx::load_parakeet_model(model_dir(name));
    // Loading must succeed here: these faults are reported when the model runs, not when its files
    // are opened.
    ASSERT_TRUE(m.ok()) << name << ": " << m.code();
    auto r = sayvel::onnx::transcribe_samples(*m, audio);
    ASSERT_FALSE(r.ok()) << name;
    EXPECT_EQ(r.code(), text) << name;
  }
}

TEST_F(Recognizer, SegmentsFollowTheTokenStarts) {
  // Two tokens of one frame share a start; the first ends where the second starts.
  auto s = sayvel::onnx::make_segments({0.4f, 0.4f, 0.8f}, {"a", "b", "c"});
  ASSERT_EQ(s.size(), 3u);
  EXPECT_FLOAT_EQ(s[0].start, 0.4f - 0.25f);
  // Both start at 0.40 - 0.25 = 0.15 s, so the first segment has no length but is still kept.
  EXPECT_FLOAT_EQ(s[0].end, s[1].start);
  EXPECT_FLOAT_EQ(s[1].end, 0.8f - 0.25f);
  EXPECT_FLOAT_EQ(s[2].end, 0.8f + 0.05f - 0.25f);
  // Fewer tokens than times: as many segments as tokens; a time before 0.25 s clamps to 0.
  auto t = sayvel::onnx::make_segments({0.16f, 0.24f}, {"x"});
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].start, 0.0f);
  // The end is clamped like the start: 0.24 - 0.25 is below zero, and so is 0.16 + 0.05 - 0.25.
  EXPECT_EQ(t[0].end, 0.0f);
}

}  // namespace
