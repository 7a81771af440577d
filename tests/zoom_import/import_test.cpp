// Audio import through the four commands, on a temp recordings folder with the real drafts store.
#include <gtest/gtest.h>

#include <thread>

#include "drafts/draft_json.hpp"
#include "drafts/drafts_files.hpp"
#include "fixture.hpp"
#include "zoom_import/import_handle.hpp"

using namespace vantor;
using namespace vantor::zoom_import;
using namespace vantor::zoom_import::testing;

namespace {

// The same instant appears as nanoseconds here and as 1767225600000 milliseconds in the draft ids
// and timestamps below, so the three literals (this one, the one in `n_plus`, and `now`) have to
// change together.
const std::string kN = "1767225600000000000";  // the fake clock's nanoseconds

// Handles are expected to count up from the clock value when numbers are taken: `n_plus(0)` equals
// `kN`, and `n_plus(3)` is 1767225600000000003.
std::string n_plus(int k) {
  return std::to_string(1767225600000000000ull + static_cast<uint64_t>(k));
}

// Passing this type rather than `Json` is what makes the body a raw one; the chunk command answers
// `expected_raw_body` to anything else.
shell::Bytes bytes_of(const std::string& s) {
  return shell::Bytes(s.begin(), s.end());
}

// A 16-bit mono PCM WAV of the given length at 16 kHz.
std::string wav_bytes(double seconds) {
  // Each sample takes two bytes, so 1.5 seconds gives 24000 samples and `data` = 48000. The RIFF
  // size field then holds 48036, and the whole string is 48044 bytes with its 44-byte header.
  const uint32_t rate = 16000, data = static_cast<uint32_t>(seconds * rate) * 2;
  std::string h;
  // WAV numbers are little-endian, so the low byte goes out first whatever the byte order of the
  // host.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) h += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    h += static_cast<char>(v & 0xff);
    h += static_cast<char>(v >> 8);
  };
  h += "RIFF";
  u32(36 + data);
  h += "WAVEfmt ";
  // The format block is 16 bytes long: PCM, one channel, the sample rate, bytes per second, bytes
  // per sample frame, and bits per sample. Rate, frame size and bit depth must agree with the
  // computation of `data`, or the duration read back would no longer be `seconds`.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  h += "data";
  u32(data);
  return h + std::string(data, '\0');
}

// Drives one import from start to end. `begin` reserves a number and answers a handle, `chunk`
// appends raw bytes under that handle, and either `finish` turns the result into a draft or
// `abort` drops it. The command wrappers return the text of `outcome`, so tests compare errors and
// answers alike as strings, while the path helpers let them check the disk without asking the
// program.
struct Import : AppFixture {
  std::string begin(const std::string& ext) {
    return outcome("persist_imported_audio_begin", Json{{"ext", ext}});
  }
  // The handle of a new import (begin must succeed).
  std::string handle(const std::string& ext) {
    // The answer is a JSON string, so after cutting the three characters of "ok:" it still has
    // quotes; parsing removes them. The check is an EXPECT because ASSERT macros only work in
    // functions returning void.
    auto out = begin(ext);
    EXPECT_EQ(out.rfind("ok:", 0), 0u) << out;
    return Json::parse(out.substr(3)).get<std::string>();
  }
  std::string chunk(const std::string& handle, const std::string& bytes) {
    return outcome("persist_imported_audio_chunk", bytes_of(bytes), {{"x-handle", handle}});
  }
  std::string finish(const std::string& handle, const std::string& session,
                     const std::string& therapist, Json client = nullptr) {
    Json a{{"handle", handle}, {"sessionId", session}, {"therapistId", therapist}};
    // A null client leaves the key out altogether. The request with an explicit `"client": null`
    // is a different one and is built by hand in `WithoutChunksOrClient`.
    if (!client.is_null()) a["client"] = client;
    return outcome("persist_imported_audio_finish", a);
  }
  std::string abort(const std::string& handle) {
    return outcome("persist_imported_audio_abort", Json{{"handle", handle}});
  }
  // The handle already carries its extension: "5.mp3" names `recording-5.mp3` here and
  // `recording-5.mp3.tmp` in `streaming`. The reserved file stays empty while chunks go to the
  // streaming one.
  fs::path reserved(const std::string& handle) { return rec / ("recording-" + handle); }
  fs::path streaming(const std::string& handle) { return rec / ("recording-" + handle + ".tmp"); }
  std::vector<drafts::Draft> drafts_on_disk() {
    // An unreadable list is recorded as a failure and returned as empty, so a caller should ASSERT
    // the size before indexing.
    auto r = drafts::read_drafts(read_file(rec / "drafts.json"));
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : std::vector<drafts::Draft>{};
  }
  // Fills in the session and therapist, the pair that finish matches on, plus the id and path
  // needed to tell drafts apart. The other fields keep their defaults.
  drafts::Draft bound_draft(const std::string& id, const std::string& name,
                            const std::string& session, const std::string& therapist) {
    drafts::Draft d;
    d.id = id;
    d.path = (rec / name).string();
    d.session_id = session;
    d.session_therapist_id = therapist;
    return d;
  }
  void put_drafts(const std::vector<drafts::Draft>& list) {
    write_file(rec / "drafts.json", drafts::write_drafts(list));
  }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    // Iterating a missing folder would throw, so it counts as having no names.
    if (!fs::exists(rec)) return out;
    for (const auto& e : fs::directory_iterator(rec)) out.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting makes the list comparable with a literal one.
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Extensions are matched exactly: upper case, a trailing space and a leading dot are all refused.
// Every case gets a new program, so a folder left by one could not hide behind another.
TEST(ImportBegin, RefusesOtherExtensionsBeforeTouchingTheDisk) {
  for (const char* ext : {"MP3", "ogg", "", "mp3 ", ".mp3"}) {
    Import f;
    EXPECT_EQ(f.begin(ext), "unsupported_ext") << ext;
    EXPECT_FALSE(fs::exists(f.rec)) << ext;
  }
}

TEST(ImportBegin, CreatesTheFolderAndBothFilesEmpty) {
  Import f;
  EXPECT_EQ(f.begin("m4a"), "ok:\"" + kN + ".m4a\"");
  EXPECT_EQ(f.names(),
            (std::vector<std::string>{"recording-" + kN + ".m4a", "recording-" + kN + ".m4a.tmp"}));
  EXPECT_EQ(fs::file_size(f.reserved(kN + ".m4a")), 0u);
  // Masking with `perms::all` drops the special bits, and what remains must be exactly 0700: the
  // owner has full access, group and others have none.
  EXPECT_EQ(fs::status(f.rec).permissions() & fs::perms::all, fs::perms::owner_all);
}

// A number is taken as soon as one recording uses it, even with an extension other than the
// requested one. With +0 (wav), +1 (m4a) and +2 (mp3) occupied, the first mp3 import gets +3. The
// clock stands still, so the second one begins from the same value and must step past the first
// one's files to +4.
TEST(ImportBegin, SkipsNumbersTakenByAnyExtension) {
  Import f;
  write_file(f.rec / ("recording-" + kN + ".wav"), "raw");
  write_file(f.rec / ("recording-" + n_plus(1) + ".m4a"), "old");
  write_file(f.rec / ("recording-" + n_plus(2) + ".mp3"), "old");
  EXPECT_EQ(f.begin("mp3"), "ok:\"" + n_plus(3) + ".mp3\"");
  // Two begins in a row: different handles, each with its own pair of empty files.
  EXPECT_EQ(f.begin("mp3"), "ok:\"" + n_plus(4) + ".mp3\"");
  for (int k : {3, 4}) {
    EXPECT_EQ(fs::file_size(f.reserved(n_plus(k) + ".mp3")), 0u);
    EXPECT_EQ(fs::file_size(f.streaming(n_plus(k) + ".mp3")), 0u);
  }
  EXPECT_EQ(read_file(f.rec / ("recording-" + kN + ".wav")), "raw");
}

// The empty local data path leaves the program with no place for recordings. The arguments are
// well formed in the first two calls, so the path is what they report; the last call shows that
// the handle's form is checked before the path is looked up.
TEST(ImportBegin, UnknownLocalDataFolder) {
  AppFixture g(AppPaths::at(""));
  EXPECT_EQ(g.outcome("persist_imported_audio_begin", Json{{"ext", "mp3"}}), "unknown path");
  EXPECT_EQ(g.outcome("persist_imported_audio_abort", Json{{"handle", "1.mp3"}}), "unknown path");
  // A bad handle is reported as such even then.
  EXPECT_EQ(g.outcome("persist_imported_audio_abort", Json{{"handle", "1.ogg"}}),
            "bad_import_handle");
}

// The body kind is checked first, then whether the header is usable, then the form of the handle.
// So a JSON body without a header reports the body, and a value with a non-ASCII or control
// character counts as a missing handle, not a bad one. A well-formed handle is digits, a dot and a
// lower-case extension, with nothing before or after.
TEST(ImportChunk, HeaderAndBodyChecksComeInOrder) {
  Import f;
  const std::string h = f.handle("mp3");
  struct Case {
    std::variant<Json, shell::Bytes> body;
    std::map<std::string, std::string> headers;
    std::string want;
  };
  const std::vector<Case> cases = {
      {Json::object(), {}, "expected_raw_body"},
      {Json::object(), {{"x-handle", h}}, "expected_raw_body"},
      {bytes_of("x"), {}, "missing_import_handle"},
      {bytes_of("x"), {{"x-handle", "12\x80.mp3"}}, "missing_import_handle"},
      {bytes_of("x"), {{"x-handle", "12\n.mp3"}}, "missing_import_handle"},
      {bytes_of("x"), {{"x-handle", "12a.mp3"}}, "bad_import_handle"},
      {bytes_of("x"), {{"x-handle", " 12.mp3"}}, "bad_import_handle"},
      {bytes_of("x"), {{"x-handle", "12.MP3"}}, "bad_import_handle"},
      {bytes_of("x"), {{"x-handle", "12.mp3.tmp"}}, "bad_import_handle"},
      {bytes_of("x"), {{"x-handle", "12.mp"}}, "bad_import_handle"},
      {bytes_of("x"), {{"x-handle", ".mp3"}}, "bad_import_handle"},
      {bytes_of("x"), {{"x-handle", "12"}}, "bad_import_handle"},
      {bytes_of("x"), {{"x-handle", "-12.mp3"}}, "bad_import_handle"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(f.outcome("persist_imported_audio_chunk", c.body, c.headers), c.want);
  }
  // The second case paired this live handle with a JSON body; the refusal must come before
  // anything is written.
  EXPECT_EQ(fs::file_size(f.streaming(h)), 0u);
}

TEST(ImportChunk, AppendsInOrderAndAnEmptyChunkSucceeds) {
  Import f;
  const std::string h = f.handle("wav");
  EXPECT_EQ(f.chunk(h, "abc"), "ok:null");
  EXPECT_EQ(f.chunk(h, ""), "ok:null");
  EXPECT_EQ(f.chunk(h, "defgh"), "ok:null");
  EXPECT_EQ(read_file(f.streaming(h)), "abcdefgh");
  EXPECT_EQ(fs::file_size(f.reserved(h)), 0u);
}

TEST(ImportChunk, WithoutAStreamingFileFails) {
  Import f;
  // With the folder in place, the missing streaming file is the only reason left for the write to
  // fail.
  fs::create_directories(f.rec);
  EXPECT_EQ(f.chunk("5.mp3", "abc"), "imported_write_failed");
  EXPECT_FALSE(fs::exists(f.streaming("5.mp3")));  // never created by a chunk
}

// The handle is used as text and not turned into a number and back: "007" keeps its zeros, since
// dropping them would name another file.
TEST(ImportHandle, DigitsStayAsWritten) {
  AppPaths paths = AppPaths::at("/data");
  auto a = resolve_import_handle(paths, "0.mp3");
  ASSERT_TRUE(a.ok());
  EXPECT_EQ(a->reserved, fs::path("/data/recordings/recording-0.mp3"));
  EXPECT_EQ(a->streaming, fs::path("/data/recordings/recording-0.mp3.tmp"));
  auto b = resolve_import_handle(paths, "007.wav");
  ASSERT_TRUE(b.ok());
  EXPECT_EQ(b->reserved, fs::path("/data/recordings/recording-007.wav"));
  // Casting -1 sets all 128 bits, giving 2^128 - 1, the largest value and the longest output at 39
  // digits.
  EXPECT_EQ(decimal_u128(static_cast<unsigned __int128>(-1)),
            "340282366920938463463374607431768211455");
}

// On success the streamed bytes end up under the reserved name, the streaming file is gone, and
// the answer is the final path. The id joins the clock's milliseconds with the number of drafts
// already listed, here 0.
TEST(ImportFinish, RegistersAReadyDraftBoundToTheSession) {
  Import f;
  const std::string h = f.handle("mp3");
  EXPECT_EQ(f.chunk(h, "ID3-bytes"), "ok:null");
  const std::string path = f.reserved(h).string();
  EXPECT_EQ(f.finish(h, "s-1", "t-1", Json{{"id", "c1"}, {"label", ""}, {"avatar", ""}}),
            "ok:" + Json(path).dump());
  EXPECT_FALSE(fs::exists(f.streaming(h)));
  EXPECT_EQ(read_file(path), "ID3-bytes");
  auto list = f.drafts_on_disk();
  ASSERT_EQ(list.size(), 1u);
  drafts::Draft want;
  const uint64_t now = 1767225600000;
  want.id = "draft-" + std::to_string(now) + "-0";
  want.path = path;
  want.created_at_ms = now;
  // "ID3-bytes" is nine characters long.
  want.size_bytes = 9;
  // Empty label and avatar are stored as empty strings; they don't turn the client into an absent
  // one.
  want.client = drafts::RecordingClient{"c1", "", ""};
  want.status = drafts::DraftStatus::Ready;
  want.session_id = "s-1";
  want.session_therapist_id = "t-1";
  want.session_bound_at_ms = now;
  EXPECT_EQ(list[0], want);
}

// An import that received no bytes still becomes a ready draft, with size and duration zero.
TEST(ImportFinish, WithoutChunksOrClient) {
  Import f;
  const std::string h = f.handle("m4a");
  EXPECT_EQ(f.finish(h, "s", "t"), "ok:" + Json(f.reserved(h).string()).dump());
  auto list = f.drafts_on_disk();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].size_bytes, 0u);
  EXPECT_EQ(list[0].duration_s, 0.0f);
  EXPECT_EQ(list[0].client, std::nullopt);
  EXPECT_EQ(list[0].status, drafts::DraftStatus::Ready);
  // An explicit null client is no client as well.
  const std::string h2 = f.handle("m4a");
  EXPECT_EQ(
      f.outcome(
          "persist_imported_audio_finish",
          Json{{"handle", h2}, {"sessionId", "s2"}, {"therapistId", "t"}, {"client", nullptr}}),
      "ok:" + Json(f.reserved(h2).string()).dump());
  EXPECT_EQ(f.drafts_on_disk().at(1).client, std::nullopt);
}

TEST(ImportFinish, DurationOfAWavAndNoneOfAnMp3) {
  Import f;
  const std::string w = f.handle("wav");
  EXPECT_EQ(f.chunk(w, wav_bytes(1.5)), "ok:null");
  ASSERT_EQ(f.finish(w, "s-w", "t").rfind("ok:", 0), 0u);
  const std::string m = f.handle("mp3");
  // The explicit length of 10 keeps the zero bytes of the ID3 header, which the plain constructor
  // would cut at the first one. The duration of an mp3 is expected to stay 0 instead of being
  // estimated.
  EXPECT_EQ(f.chunk(m, std::string("ID3\x04\0\0\0\0\0\0", 10) + std::string(4000, '\xff')),
            "ok:null");
  ASSERT_EQ(f.finish(m, "s-m", "t").rfind("ok:", 0), 0u);
  auto list = f.drafts_on_disk();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FLOAT_EQ(list[0].duration_s, 1.5f);
  EXPECT_FLOAT_EQ(list[0].recorded_duration_s, 1.5f);
  EXPECT_EQ(list[1].duration_s, 0.0f);
  EXPECT_EQ(list[1].recorded_duration_s, 0.0f);
}

TEST(ImportFinish, JoinsTheSessionsExistingDraftAndLeavesDraftsJsonUntouched) {
  Import f;
  fs::create_directories(f.rec);
  // Only d2 and d3 match both session and therapist, and the first match in list order wins, so
  // the answer is d2's path. d1 shows that the session alone is not enough.
  f.put_drafts({f.bound_draft("d1", "recording-1.flac", "s", "other"),
                f.bound_draft("d2", "recording-2.flac", "s", "t"),
                f.bound_draft("d3", "recording-3.flac", "s", "t")});
  const std::string before = read_file(f.rec / "drafts.json");
  struct stat st_before {};
  ::stat((f.rec / "drafts.json").c_str(), &st_before);
  const std::string h = f.handle("mp3");
  EXPECT_EQ(f.chunk(h, "abc"), "ok:null");
  EXPECT_EQ(f.finish(h, "s", "t"), "ok:" + Json((f.rec / "recording-2.flac").string()).dump());
  EXPECT_FALSE(fs::exists(f.reserved(h)));
  EXPECT_FALSE(fs::exists(f.streaming(h)));
  EXPECT_EQ(read_file(f.rec / "drafts.json"), before);
  struct stat st_after {};
  ::stat((f.rec / "drafts.json").c_str(), &st_after);
  // Equal bytes would not reveal a save of identical content. Saving by renaming a new file into
  // place would change the inode, so an equal inode shows that no such save took place.
  EXPECT_EQ(st_after.st_ino, st_before.st_ino);  // not rewritten
}

// Therapists t0 to t4 each have a draft for this session, but t9 has none. The new draft is
// appended, and its id ends in 5 because five were listed before it.
TEST(ImportFinish, TheSameSessionForAnotherTherapistGetsANewDraftNumberedByTheList) {
  Import f;
  fs::create_directories(f.rec);
  std::vector<drafts::Draft> five;
  for (int i = 0; i < 5; ++i)
    five.push_back(f.bound_draft("d" + std::to_string(i),
                                 "recording-" + std::to_string(i) + ".flac", "s",
                                 "t" + std::to_string(i)));
  f.put_drafts(five);
  const std::string h = f.handle("mp3");
  EXPECT_EQ(f.finish(h, "s", "t9"), "ok:" + Json(f.reserved(h).string()).dump());
  auto list = f.drafts_on_disk();
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[5].id, "draft-1767225600000-5");
}

TEST(ImportFinish, TwiceWithOneHandleLeavesTheFirstDraftAlone) {
  Import f;
  const std::string h = f.handle("mp3");
  EXPECT_EQ(f.chunk(h, "abc"), "ok:null");
  ASSERT_EQ(f.finish(h, "s", "t").rfind("ok:", 0), 0u);
  // A matching draft exists by now, yet the answer is the rename error: the streaming file is
  // needed before the session's draft is considered. This failure must leave the reserved file in
  // place, because it now belongs to the first draft.
  EXPECT_EQ(f.finish(h, "s", "t"), "imported_rename_failed");
  EXPECT_EQ(read_file(f.reserved(h)), "abc");
  EXPECT_EQ(f.drafts_on_disk().size(), 1u);
  // Chunks after finish have no streaming file either.
  EXPECT_EQ(f.chunk(h, "more"), "imported_write_failed");
  EXPECT_EQ(read_file(f.reserved(h)), "abc");
}

// Fails every save at the rename, as a full or read-only disk would.
class FailingRename final : public drafts::DraftsFiles {
 public:
  // Only this step is replaced; the rest is inherited, so a save gets as far as putting the new
  // list in place.
  bool rename_over(const fs::path&, const fs::path&) override { return false; }
};

TEST(ImportFinish, AFailedSaveRemovesTheImportedAudio) {
  Import f;
  // The override must be in place before finish saves. The error expected below is the drafts one,
  // so moving the audio itself doesn't go through this class.
  f.app->states().manage(std::make_shared<drafts::DraftsFilesOverride>(
      drafts::DraftsFilesOverride{std::make_shared<FailingRename>()}));
  const std::string h = f.handle("mp3");
  EXPECT_EQ(f.chunk(h, "abc"), "ok:null");
  EXPECT_EQ(f.finish(h, "s", "t"), "drafts_rename_failed");
  EXPECT_FALSE(fs::exists(f.reserved(h)));
  EXPECT_FALSE(fs::exists(f.streaming(h)));
}

// Both imports start with no draft for the session, so looking up and adding must act as one step.
// Otherwise each could find nothing and add its own draft.
TEST(ImportFinish, TwoImportsOfOneSessionFinishingTogetherMakeOneDraft) {
  Import f;
  const std::string a = f.handle("mp3"), b = f.handle("mp3");
  EXPECT_EQ(f.chunk(a, "aaa"), "ok:null");
  EXPECT_EQ(f.chunk(b, "bbb"), "ok:null");
  auto fa = f.app->invoke("main", "persist_imported_audio_finish",
                          Json{{"handle", a}, {"sessionId", "s"}, {"therapistId", "t"}});
  auto fb = f.app->invoke("main", "persist_imported_audio_finish",
                          Json{{"handle", b}, {"sessionId", "s"}, {"therapistId", "t"}});
  // The main thread has to keep pumping until both futures are ready; blocking in `get` straight
  // away would stop the pumping that the commands may wait for.
  while (fa.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready ||
         fb.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
    f.app->pump();
  auto ra = fa.get(), rb = fb.get();
  ASSERT_FALSE(ra.is_error());
  ASSERT_FALSE(rb.is_error());
  EXPECT_EQ(ra.json, rb.json);
  auto list = f.drafts_on_disk();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(Json(list[0].path), ra.json);
  // Only the registered import's audio is left.
  EXPECT_NE(fs::exists(f.reserved(a)), fs::exists(f.reserved(b)));
}

// Abort removes both files of the pair, and the handle is dead afterwards: a later chunk doesn't
// bring the streaming file back.
TEST(ImportAbort, RemovesAnUnfinishedImport) {
  Import f;
  const std::string h = f.handle("wav");
  EXPECT_EQ(f.chunk(h, "abc"), "ok:null");
  EXPECT_EQ(f.abort(h), "ok:null");
  EXPECT_FALSE(fs::exists(f.reserved(h)));
  EXPECT_FALSE(fs::exists(f.streaming(h)));
  EXPECT_EQ(f.chunk(h, "abc"), "imported_write_failed");
  EXPECT_EQ(f.abort("123.mp3"), "ok:null");  // nothing there: no error
}

// In both cases the reserved name holds bytes and has no streaming file beside it. Abort answers
// success but must leave such a file alone, even when the handle is well formed and was not given
// out by begin.
TEST(ImportAbort, NeverRemovesAudio) {
  Import f;
  // A finished import stays with its draft.
  const std::string h = f.handle("mp3");
  EXPECT_EQ(f.chunk(h, "abc"), "ok:null");
  ASSERT_EQ(f.finish(h, "s", "t").rfind("ok:", 0), 0u);
  EXPECT_EQ(f.abort(h), "ok:null");
  EXPECT_EQ(read_file(f.reserved(h)), "abc");
  // A handle made up to name the helper's raw recording does not delete it.
  write_file(f.rec / "recording-1767225000000.wav", "RIFF raw recording");
  EXPECT_EQ(f.abort("1767225000000.wav"), "ok:null");
  EXPECT_EQ(read_file(f.rec / "recording-1767225000000.wav"), "RIFF raw recording");
}

}  // namespace
