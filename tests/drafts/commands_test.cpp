/*
 * Runs the draft commands by name through an assembled headless program and checks both the answer
 * and what is left on disk. A typical test seeds drafts.json with put(), calls a command through
 * outcome(), then parses the file again with on_disk() and looks at the save counter, the trash
 * folder or the log. The fixture hands the program a TestFiles and a RecordingTrash and keeps a
 * pointer to both, so a test can switch faults on between commands and count saves afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>

#include "recording/trash.hpp"
#include "shell/headless/headless_app.hpp"
#include "support.hpp"
#include "tests/support/program.hpp"

using namespace vantor;
using namespace vantor::drafts;
using namespace vantor::drafts::testing;
using shell::Json;

namespace {

// Moves trashed files into a folder of its own, or refuses the names it is told to.
class RecordingTrash final : public recording::Trash {
 public:
  // The folder is made up front because fs::rename does not create missing parents. The body uses
  // bin_, as the parameter has already been moved from.
  explicit RecordingTrash(fs::path bin) : bin_(std::move(bin)) { fs::create_directories(bin_); }
  Status trash(const fs::path& p) override {
    // The lock covers the lookup, the move and the push as one step. Tests touch refuse and
    // trashed without it, between commands.
    std::lock_guard lock(mu_);
    // The refusal comes before the move, so a refused file stays in place and the command has to
    // deal with it in another way.
    if (refuse.count(p.filename().string())) return error("refused");
    fs::rename(p, bin_ / p.filename());
    // Recorded after the rename, which throws on failure, so the list names just the files that
    // really moved.
    trashed.push_back(p.filename().string());
    return {};
  }
  std::mutex mu_;
  std::vector<std::string> trashed;
  std::set<std::string> refuse;

 private:
  fs::path bin_;
};

// Members are initialised in the order they stand here, after the base class: rec needs app, file
// needs rec, and trash needs dir. Keep that order when adding fields.
struct Commands : vantor::testing::HeadlessProgram {
  fs::path rec = app->paths().recordings_dir();
  fs::path file = rec / "drafts.json";
  std::shared_ptr<TestFiles> files = std::make_shared<TestFiles>();
  std::shared_ptr<RecordingTrash> trash = std::make_shared<RecordingTrash>(dir.path / "bin");

  Commands() : HeadlessProgram({.wiring = vantor::testing::Wiring::Assembled, .memory_log = true}) {
    // The overrides share ownership with the fixture, so a fault flag set later by a test reaches
    // the object the commands use.
    app->states().manage(std::make_shared<DraftsFilesOverride>(DraftsFilesOverride{files}));
    app->states().manage(
        std::make_shared<recording::TrashOverride>(recording::TrashOverride{trash}));
    // put() writes straight into this folder, and the path checks answer recordings_dir_missing
    // without it.
    fs::create_directories(rec);
  }

  // The error code, or "ok:" plus the JSON answer.
  std::string outcome(const std::string& name, Json args = Json::object()) {
    // An error comes back as its bare code. The "ok:" prefix keeps answers apart from codes: a
    // JSON string cbt gives ok:"cbt", an empty list gives ok:[].
    auto a = call(name, std::move(args));
    if (a.is_error()) return a.error;
    return "ok:" + a.json.dump();
  }
  // Writes past the TestFiles object, so seeding does not raise its save counter and a test can
  // expect 0 after it.
  void put(const std::vector<Draft>& drafts) { write_text(file, write_drafts(drafts)); }
  // Parses the file itself and not the store's view of it, so it shows what was really saved. A
  // parse error fails the test but still returns an empty list, because EXPECT does not stop the
  // function.
  std::vector<Draft> on_disk() {
    auto r = read_drafts(read_text(file));
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value() : std::vector<Draft>{};
  }
  std::string path(const std::string& name) { return (rec / name).string(); }
  std::string touch(const std::string& name) {
    write_text(rec / name, "audio");
    return path(name);
  }
  // The whole message has to match, so the counts inside a log line are checked as well.
  bool logged(const std::string& m) {
    for (const auto& x : logs->messages())
      if (x == m) return true;
    return false;
  }
};

// What outcome() gives for a JSON null: a setter that succeeded, or a getter with nothing to
// answer.
const char* kNull = "ok:null";

}  // namespace

// The list is answered as raw bytes and not as JSON, which allows a byte for byte comparison with
// the file. With no file yet the answer is still an empty array.
TEST(ListDrafts, AnswersTheStoredBytes) {
  Commands c;
  auto empty = c.call("list_drafts");
  ASSERT_EQ(empty.kind, shell::InvokeAnswer::Kind::Raw);
  EXPECT_EQ(std::string(empty.raw.begin(), empty.raw.end()), "[]");

  std::vector<Draft> all;
  for (auto s : {DraftStatus::Ready, DraftStatus::Recording, DraftStatus::RecoveryFailed,
                 DraftStatus::Processing}) {
    // The id comes from the size before the push, so the drafts are d0 to d3, one for each status
    // in the loop.
    Draft d = draft("d" + std::to_string(all.size()), c.path("recording-1.wav"));
    d.status = s;
    // 0.1f has no exact binary form, so printing it through another float type would change the
    // bytes.
    d.duration_s = 0.1f;
    all.push_back(d);
  }
  c.put(all);
  auto a = c.call("list_drafts");
  EXPECT_EQ(std::string(a.raw.begin(), a.raw.end()), read_text(c.file));
  EXPECT_EQ(c.files->saves, 0);
}

TEST(DraftNotes, GetAndSet) {
  Commands c;
  // For an unknown id the getter answers an empty list while the setter reports an error, and
  // neither creates the file.
  EXPECT_EQ(c.outcome("get_draft_notes", {{"id", "none"}}), "ok:[]");
  EXPECT_EQ(c.outcome("set_draft_notes", {{"id", "none"}, {"notes", Json::array()}}),
            "draft_not_found");
  EXPECT_FALSE(fs::exists(c.file));

  Draft first = draft("d", c.path("recording-1.wav"));
  first.notes = {"old"};
  // Both drafts have the id "d". The setter must change the first in file order and leave this one
  // alone.
  Draft second = draft("d", c.path("recording-2.wav"));
  c.put({first, second});
  // Notes are stored as given: the empty string stays and the repeated "b" is not merged.
  EXPECT_EQ(c.outcome("set_draft_notes", {{"id", "d"}, {"notes", {"b", "", "b"}}}), kNull);
  EXPECT_EQ(c.outcome("get_draft_notes", {{"id", "d"}}), R"(ok:["b","","b"])");
  EXPECT_TRUE(c.on_disk()[1].notes.empty());
  // Writing equal notes again is still a save, which makes the count 2. Clearing them with an
  // empty array makes it 3.
  EXPECT_EQ(c.outcome("set_draft_notes", {{"id", "d"}, {"notes", {"b", "", "b"}}}), kNull);
  EXPECT_EQ(c.files->saves, 2);
  EXPECT_EQ(c.outcome("set_draft_notes", {{"id", "d"}, {"notes", Json::array()}}), kNull);
  EXPECT_TRUE(c.on_disk()[0].notes.empty());
  EXPECT_EQ(c.files->saves, 3);
}

TEST(DraftNotes, ArgumentErrorsSaveNothing) {
  Commands c;
  c.put({draft("d", c.path("recording-1.wav"))});
  // The four ways to get the argument wrong: key missing, null, not an array, and an array with
  // one element that is not a string.
  const Json bad[] = {Json{{"id", "d"}}, Json{{"id", "d"}, {"notes", nullptr}},
                      Json{{"id", "d"}, {"notes", "x"}}, Json{{"id", "d"}, {"notes", {"a", 1}}}};
  for (const auto& args : bad) {
    auto out = c.outcome("set_draft_notes", args);
    // rfind with position 0 tests for a prefix. The rest of the message differs from case to case,
    // so it goes to the failure output only.
    EXPECT_EQ(out.rfind("invalid args `notes` for command `set_draft_notes`", 0), 0u) << out;
  }
  EXPECT_EQ(c.files->saves, 0);
}

TEST(DraftAnnotations, TitleAndMethodologyAreTrimmed) {
  Commands c;
  // As with notes, the setter needs an existing draft, while the getter answers null for an
  // unknown id.
  EXPECT_EQ(c.outcome("set_draft_title", {{"id", "d"}, {"title", "x"}}), "draft_not_found");
  EXPECT_EQ(c.outcome("get_draft_title", {{"id", "d"}}), kNull);
  EXPECT_FALSE(fs::exists(c.file));

  c.put({draft("d", c.path("recording-1.wav")), draft("d", c.path("recording-2.wav"))});
  // Trimming works on the ends alone: the outer spaces and the newline go, the double space inside
  // stays.
  EXPECT_EQ(c.outcome("set_draft_title", {{"id", "d"}, {"title", "  Intake  session\n"}}), kNull);
  EXPECT_EQ(c.outcome("get_draft_title", {{"id", "d"}}), R"(ok:"Intake  session")");
  EXPECT_EQ(c.outcome("set_draft_title", {{"id", "d"}, {"title", "Intake  session"}}), kNull);
  EXPECT_EQ(c.files->saves, 2);
  // The no-break space and the ideographic space count as blank too. Nothing is left after
  // trimming, so the title is cleared and not stored as an empty string.
  EXPECT_EQ(c.outcome("set_draft_title", {{"id", "d"}, {"title", " \t\u00a0\u3000\n"}}), kNull);
  EXPECT_EQ(c.outcome("get_draft_title", {{"id", "d"}}), kNull);
  // A cleared title is written as an explicit null; the key stays in the file.
  EXPECT_NE(read_text(c.file).find("\"title\":null"), std::string::npos);
  EXPECT_FALSE(c.on_disk()[1].title.has_value());

  EXPECT_EQ(c.outcome("set_draft_methodology", {{"id", "d"}, {"methodologyId", " cbt "}}), kNull);
  EXPECT_EQ(c.outcome("get_draft_methodology", {{"id", "d"}}), R"(ok:"cbt")");
  EXPECT_EQ(c.outcome("set_draft_methodology", {{"id", "d"}, {"methodologyId", ""}}), kNull);
  EXPECT_EQ(c.outcome("get_draft_methodology", {{"id", "d"}}), kNull);
  // Ids are compared with their case, so "D" does not find draft "d".
  EXPECT_EQ(c.outcome("get_draft_methodology", {{"id", "D"}}), kNull);
  const int saves = c.files->saves;
  // Null is a wrong type here and not a way to clear the title; clearing takes a blank string.
  for (const Json& v : {Json(nullptr), Json(5)}) {
    auto out = c.outcome("set_draft_title", {{"id", "d"}, {"title", v}});
    EXPECT_EQ(out.rfind("invalid args `title`", 0), 0u) << out;
  }
  EXPECT_EQ(c.outcome("set_draft_title", {{"id", "d"}}),
            "invalid args `title` for command `set_draft_title`: command set_draft_title "
            "missing required key title");
  EXPECT_EQ(c.files->saves, saves);
}

TEST(DraftAnnotations, FailedSaveKeepsTheOldValue) {
  Commands c;
  Draft d = draft("d", c.path("recording-1.wav"));
  d.title = "Old";
  c.put({d});
  // A folder with something in it stands at the temporary file's path, so the file cannot be
  // created there, nor the folder taken away by a plain remove.
  fs::create_directories(c.rec / "drafts.json.tmp" / "x");
  EXPECT_EQ(c.outcome("set_draft_title", {{"id", "d"}, {"title", "New"}}),
            "drafts_tmp_create_failed");
  // The getter must not show "New": a title that failed to save may not live on in memory.
  EXPECT_EQ(c.outcome("get_draft_title", {{"id", "d"}}), R"(ok:"Old")");
}

// A setter rewrites the whole file, so two that loaded the same list would undo each other's
// change. The 24 calls go to 24 different drafts, and a lost one shows up as a missing title or
// note.
TEST(DraftAnnotations, ConcurrentCallsLoseNoChange) {
  Commands c;
  constexpr int kCalls = 24;
  std::vector<Draft> drafts;
  for (int i = 0; i < kCalls; ++i)
    drafts.push_back(
        draft("d" + std::to_string(i), c.path("recording-" + std::to_string(i) + ".wav")));
  c.put(drafts);
  // The calls are started before the first one is waited for, so that they can overlap.
  std::vector<std::future<shell::InvokeAnswer>> calls;
  for (int i = 0; i < kCalls; ++i) {
    const auto id = "d" + std::to_string(i);
    // Odd numbers set notes and even ones set the title, which mixes two different commands over
    // the same file.
    if (i % 2)
      calls.push_back(c.app->invoke("main", "set_draft_notes", Json{{"id", id}, {"notes", {id}}}));
    else
      calls.push_back(c.app->invoke("main", "set_draft_title", Json{{"id", id}, {"title", id}}));
  }
  // Waiting in short steps leaves this thread free to pump the app between them, which a blocking
  // get() would not do.
  for (auto& f : calls) {
    while (f.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) c.app->pump();
    EXPECT_FALSE(f.get().is_error());
  }
  auto disk = c.on_disk();
  ASSERT_EQ(disk.size(), static_cast<size_t>(kCalls));
  for (int i = 0; i < kCalls; ++i) {
    const auto id = "d" + std::to_string(i);
    if (i % 2)
      EXPECT_EQ(disk[static_cast<size_t>(i)].notes, std::vector<std::string>{id});
    else
      EXPECT_EQ(disk[static_cast<size_t>(i)].title, id);
  }
}

TEST(DraftAnnotations, ClientObjectOrArray) {
  Commands c;
  c.put({draft("d", c.path("recording-1.wav"))});
  // The object form ignores the unknown key "x" and does not write it back; the check on the file
  // text shows three keys.
  EXPECT_EQ(c.outcome("set_draft_client",
                      {{"id", "d"},
                       {"client", {{"id", "c1"}, {"label", "Ann"}, {"avatar", ""}, {"x", 1}}}}),
            kNull);
  EXPECT_EQ(c.on_disk()[0].client, (RecordingClient{"c1", "Ann", ""}));
  EXPECT_NE(read_text(c.file).find(R"("client":{"id":"c1","label":"Ann","avatar":""})"),
            std::string::npos);
  // The array form is read by position: id, label, avatar.
  EXPECT_EQ(c.outcome("set_draft_client", {{"id", "d"}, {"client", {"c2", "Bob", "b.png"}}}),
            kNull);
  EXPECT_EQ(c.on_disk()[0].client, (RecordingClient{"c2", "Bob", "b.png"}));

  const int saves = c.files->saves;
  // Braces turn into an array or an object by their shape: {"a", "b"} is an array of two strings,
  // while a list of pairs that start with a string is an object. Too few and too many array
  // elements have different messages.
  struct Bad {
    Json client;
    const char* reason;
  } bad[] = {
      {nullptr, "invalid type: null, expected struct RecordingClient"},
      {"c", "invalid type: string \"c\", expected struct RecordingClient"},
      {{"a", "b"}, "invalid length 2, expected struct RecordingClient with 3 elements"},
      {{"a", "b", "c", "d"}, "invalid length 4, expected fewer elements in array"},
      {{{"id", "a"}, {"label", "b"}}, "missing field `avatar`"},
      {{{"id", "a"}, {"label", 5}, {"avatar", ""}}, "invalid type: integer `5`, expected a string"},
      {Json::object(), "missing field `id`"},
  };
  for (const auto& b : bad)
    EXPECT_EQ(c.outcome("set_draft_client", {{"id", "d"}, {"client", b.client}}),
              std::string("invalid args `client` for command `set_draft_client`: ") + b.reason);
  EXPECT_EQ(c.files->saves, saves);
  // The arguments are well formed here, so the answer is about the unknown draft.
  EXPECT_EQ(c.outcome("set_draft_client", {{"id", "x"}, {"client", {"a", "b", "c"}}}),
            "draft_not_found");
}

TEST(DraftServerStatus, SavesOnlyChanges) {
  Commands c;
  // The status may be left out: the answer complains about the draft and not about a missing key.
  EXPECT_EQ(c.outcome("set_draft_server_status", {{"id", "d"}}), "draft_not_found");
  Draft d = draft("d", c.path("recording-1.wav"));
  c.put({d, draft("d", c.path("recording-2.wav"))});
  // The draft has no status yet, so null changes nothing and nothing is saved.
  EXPECT_EQ(c.outcome("set_draft_server_status", {{"id", "d"}, {"status", nullptr}}), kNull);
  EXPECT_EQ(c.files->saves, 0);
  EXPECT_EQ(c.outcome("set_draft_server_status",
                      {{"id", "d"}, {"status", "failed"}, {"failureCode", "no_audio"}}),
            kNull);
  // The same status and code a second time leave the save count at 1.
  EXPECT_EQ(c.outcome("set_draft_server_status",
                      {{"id", "d"}, {"status", "failed"}, {"failureCode", "no_audio"}}),
            kNull);
  EXPECT_EQ(c.files->saves, 1);
  // A status sent without a failure code also clears the code stored before.
  EXPECT_EQ(c.outcome("set_draft_server_status", {{"id", "d"}, {"status", "done"}}), kNull);
  auto disk = c.on_disk();
  EXPECT_EQ(disk[0].server_status, "done");
  EXPECT_FALSE(disk[0].server_failure_code.has_value());
  EXPECT_FALSE(disk[1].server_status.has_value());
  // Unlike a title, an empty status is kept as an empty string and does not become null.
  EXPECT_EQ(c.outcome("set_draft_server_status", {{"id", "d"}, {"status", ""}}), kNull);
  EXPECT_EQ(c.on_disk()[0].server_status, "");
  EXPECT_EQ(c.outcome("set_draft_server_status", {{"id", "d"}, {"status", 3}}),
            "invalid args `status` for command `set_draft_server_status`: invalid type: "
            "integer `3`, expected a string");
  // Three calls changed something: "failed", "done" and the empty string.
  EXPECT_EQ(c.files->saves, 3);
}

TEST(DraftUploaded, MarksOnceThroughTheGuard) {
  Commands c;
  auto wav = c.touch("recording-1.wav");
  auto flac = c.touch("recording-1.flac");
  // The first draft's name has no recording number and must be skipped. The call names the flac
  // while the draft holds the wav, so they meet through the shared family recording-1.
  c.put({draft("n", "/x/plain.wav"), draft("d", wav)});
  EXPECT_EQ(c.outcome("mark_draft_uploaded", {{"path", flac}}), kNull);
  const auto first = c.on_disk()[1].uploaded_at_ms;
  EXPECT_EQ(first, static_cast<uint64_t>(c.clock->unix_ms()));
  // The clock is moved so that a second stamp would differ from the first and be noticed.
  c.clock->advance(std::chrono::seconds(5));
  EXPECT_EQ(c.outcome("mark_draft_uploaded", {{"path", wav}}), kNull);
  EXPECT_EQ(c.on_disk()[1].uploaded_at_ms, first);
  EXPECT_EQ(c.files->saves, 1);

  // A recording without a draft is a success that saves nothing, whereas a name without a number
  // has no family and is an error.
  EXPECT_EQ(c.outcome("mark_draft_uploaded", {{"path", c.touch("recording-2.wav")}}), kNull);
  EXPECT_EQ(c.outcome("mark_draft_uploaded", {{"path", c.touch("recording-.wav")}}),
            "draft_family_missing");
  EXPECT_EQ(c.files->saves, 1);
}

TEST(DraftUploaded, GuardErrorsNeverTakeTheLock) {
  Commands c;
  TempDir outside;
  write_text(outside.path / "recording-1.wav", "x");
  // This is the lock object the commands themselves use, taken from the program's states.
  auto& lock = c.app->states().get<DraftsLock>();
  std::unique_lock held(lock.mu);  // a command that tried to lock would hang here
  struct Case {
    const char* cmd;
    Json args;
    const char* code;
  } cases[] = {
      {"mark_draft_uploaded", {{"path", c.path("recording-9.wav")}}, "recording_not_found"},
      {"mark_draft_uploaded",
       {{"path", (outside.path / "recording-1.wav").string()}},
       "path_outside_recordings"},
      {"set_draft_session",
       {{"path", c.path("recording-9.wav")}, {"sessionId", "s"}, {"therapistId", "t"}},
       "recording_not_found"},
      {"set_draft_session",
       {{"path", c.path("../recordings/../../x")}, {"sessionId", "s"}, {"therapistId", "t"}},
       "recording_not_found"},
  };
  for (const auto& k : cases) {
    auto fut = c.app->invoke("main", k.cmd, k.args);
    // Waits at most about 10 seconds (1000 times 10 ms), so a command stuck on the lock fails the
    // assertion below instead of hanging the run.
    for (int i = 0;
         i < 1000 && fut.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready; ++i)
      c.app->pump();
    ASSERT_EQ(fut.wait_for(std::chrono::seconds(0)), std::future_status::ready) << k.cmd;
    EXPECT_EQ(fut.get().error, k.code) << k.cmd;
  }
  held.unlock();
  // With the whole folder gone the answer names the folder and not the file.
  fs::remove_all(c.rec);
  EXPECT_EQ(c.outcome("mark_draft_uploaded", {{"path", c.path("recording-1.wav")}}),
            "recordings_dir_missing");
}

TEST(DraftSession, BindConflictAndClock) {
  Commands c;
  auto wav = c.touch("recording-1.wav");
  // The -aec3 file belongs to the family of recording-1.wav, so binding through it reaches the
  // draft that holds the wav.
  auto aec = c.touch("recording-1-aec3.wav");
  auto other = c.touch("recording-2.wav");
  Draft d = draft("d", wav);
  d.client = RecordingClient{"c", "C", ""};
  // A therapist left over without a session id does not count as a binding and is overwritten by
  // the first bind.
  d.session_therapist_id = "old";
  c.put({d});
  auto bind = [&](const std::string& p, const char* s, const char* t) {
    return c.outcome("set_draft_session", {{"path", p}, {"sessionId", s}, {"therapistId", t}});
  };
  // Unlike mark_draft_uploaded, binding an existing file that has no draft is an error.
  EXPECT_EQ(bind(other, "s", "t"), "draft_not_found");
  EXPECT_EQ(bind(aec, "s1", "t1"), kNull);
  auto bound = c.on_disk()[0];
  EXPECT_EQ(bound.session_id, "s1");
  EXPECT_EQ(bound.session_therapist_id, "t1");
  EXPECT_EQ(bound.session_bound_at_ms, static_cast<uint64_t>(c.clock->unix_ms()));
  EXPECT_EQ(bound.client, d.client);
  c.clock->advance(std::chrono::seconds(1));
  // Repeating the same pair succeeds without a save and keeps the first time stamp, although the
  // clock has moved. A change in either id is a conflict.
  EXPECT_EQ(bind(wav, "s1", "t1"), kNull);
  EXPECT_EQ(bind(wav, "s2", "t1"), "draft_session_conflict");
  EXPECT_EQ(bind(wav, "s1", "t2"), "draft_session_conflict");
  EXPECT_EQ(c.files->saves, 1);
  EXPECT_EQ(c.on_disk()[0].session_bound_at_ms, bound.session_bound_at_ms);

  // The session id matches but no therapist is stored, and that is a conflict too.
  Draft no_therapist = draft("e", other);
  no_therapist.session_id = "s3";
  c.put({no_therapist});
  EXPECT_EQ(bind(other, "s3", "t"), "draft_session_conflict");

  c.put({draft("f", other)});
  // A time before 1970 is stored as 0. The field is unsigned, so a plain cast of -5000 would give
  // a huge number.
  c.clock->set_unix_ms(-5000);
  EXPECT_EQ(bind(other, "s", "t"), kNull);
  EXPECT_EQ(c.on_disk()[0].session_bound_at_ms, 0u);
}

TEST(DraftSession, UnbindClearsTheEightFields) {
  Commands c;
  // The path does not have to exist: only the family in its file name is used, so unbinding works
  // after the audio is gone.
  EXPECT_EQ(c.outcome("unbind_draft_session", {{"path", "/gone/recording-4.wav"}}),
            "draft_not_found");
  EXPECT_EQ(c.outcome("unbind_draft_session", {{"path", "/gone/take.wav"}}),
            "draft_family_missing");
  // Without a session id there is nothing to unbind, so even the leftover therapist and times stay
  // and no save happens.
  Draft only = draft("a", "/r/recording-4.wav");
  only.session_therapist_id = "t";
  only.session_bound_at_ms = 1;
  only.tus_created_at_ms = 2;
  c.put({draft("z", "/r/nofamily.wav"), only});
  EXPECT_EQ(c.outcome("unbind_draft_session", {{"path", "/gone/recording-4.flac"}}), kNull);
  EXPECT_EQ(c.files->saves, 0);
  EXPECT_EQ(c.on_disk()[1], only);

  Draft full = only;
  full.session_id = "s";
  full.client = RecordingClient{"c", "C", ""};
  full.tus_upload_url = "u";
  full.server_status = "x";
  full.server_failure_code = "y";
  full.uploaded_at_ms = 9;
  full.quality_flags = std::vector<std::string>{"no_speech"};
  full.quality_reported = true;
  full.title = "t";
  full.notes = {"n"};
  full.methodology_id = "m";
  full.status = DraftStatus::Processing;
  c.put({full});
  EXPECT_EQ(c.outcome("unbind_draft_session", {{"path", "/elsewhere/recording-4.wav"}}), kNull);
  // The expected draft is a copy with eight fields reset. Comparing whole drafts also proves that
  // title, notes, methodology, upload time, quality fields and status survive.
  Draft expect = full;
  expect.session_id.reset();
  expect.session_therapist_id.reset();
  expect.session_bound_at_ms.reset();
  expect.client.reset();
  expect.tus_upload_url.reset();
  expect.tus_created_at_ms.reset();
  expect.server_status.reset();
  expect.server_failure_code.reset();
  EXPECT_EQ(c.on_disk()[0], expect);
}

TEST(DraftQualityReported, AlwaysSavesWhenFound) {
  Commands c;
  EXPECT_EQ(c.outcome("mark_draft_quality_reported", {{"id", "d"}}), "draft_not_found");
  c.put({draft("d", "/r/recording-1.wav"), draft("d", "/r/recording-2.wav")});
  EXPECT_EQ(c.outcome("mark_draft_quality_reported", {{"id", "d"}}), kNull);
  // The flag is already set, yet this call saves again, which makes 2.
  EXPECT_EQ(c.outcome("mark_draft_quality_reported", {{"id", "d"}}), kNull);
  EXPECT_EQ(c.files->saves, 2);
  EXPECT_TRUE(c.on_disk()[0].quality_reported);
  EXPECT_FALSE(c.on_disk()[1].quality_reported);
}

TEST(DeleteDraft, SessionBindingAndForce) {
  Commands c;
  auto wav = c.touch("recording-12.wav");
  Draft d = draft("d", wav);
  // An empty session id still counts as bound; what matters is that the field is present.
  d.session_id = "";
  c.put({d});
  EXPECT_EQ(c.outcome("delete_draft", {{"id", "x"}}), "draft_not_found");
  // No key, null and false all mean the same: do not force.
  for (int form = 0; form < 3; ++form) {
    Json args{{"id", "d"}};
    if (form == 1) args["force"] = nullptr;
    if (form == 2) args["force"] = false;
    EXPECT_EQ(c.outcome("delete_draft", args), "draft_session_bound") << form;
  }
  EXPECT_EQ(c.outcome("delete_draft", {{"id", "d"}, {"force", "yes"}}),
            "invalid args `force` for command `delete_draft`: invalid type: string \"yes\", "
            "expected a boolean");
  EXPECT_EQ(c.files->saves, 0);
  EXPECT_TRUE(fs::exists(wav));
  EXPECT_EQ(c.outcome("delete_draft", {{"id", "d"}, {"force", true}}), kNull);
  EXPECT_TRUE(c.on_disk().empty());
  EXPECT_FALSE(fs::exists(wav));
  EXPECT_TRUE(
      c.logged("recording_delete deleted family=recording-12 reason=user method=trash trashed=1 "
               "unlinked=0"));
}

TEST(DeleteDraft, RemovesTheWholeFamilyAndNothingElse) {
  Commands c;
  // Family recording-12 has four files on disk and two drafts. Naming draft "d" alone removes all
  // of them.
  auto wav = c.touch("recording-12.wav");
  c.touch("recording-12.mic.caf");
  c.touch("recording-12-aec3.wav");
  auto flac = c.touch("recording-12.flac");
  // Shares the text "recording-12" but has another number, so a plain prefix match would wrongly
  // take it.
  auto neighbour = c.touch("recording-123.wav");
  c.touch("recording-12x.wav");
  c.put({draft("d", wav), draft("n", neighbour), draft("f", flac),
         draft("x", c.path("recording-12x.wav"))});
  // The refused file must still go, by unlinking. That gives trashed=3, unlinked=1 and the method
  // "mixed" in the log.
  c.trash->refuse = {"recording-12.mic.caf"};
  EXPECT_EQ(c.outcome("delete_draft", {{"id", "d"}}), kNull);
  auto disk = c.on_disk();
  ASSERT_EQ(disk.size(), 2u);
  EXPECT_EQ(disk[0].id, "n");
  EXPECT_EQ(disk[1].id, "x");
  EXPECT_TRUE(fs::exists(neighbour));
  EXPECT_TRUE(fs::exists(c.rec / "recording-12x.wav"));
  EXPECT_FALSE(fs::exists(c.rec / "recording-12.mic.caf"));
  EXPECT_FALSE(fs::exists(flac));
  EXPECT_TRUE(
      c.logged("recording_delete deleted family=recording-12 reason=user method=mixed trashed=3 "
               "unlinked=1"));
}

TEST(DeleteDraft, UnguardedPathsLoseOnlyTheirDrafts) {
  Commands c;
  TempDir outside;
  auto out_file = outside.path / "recording-5.wav";
  write_text(out_file, "x");
  auto flac = c.touch("recording-6.flac");
  // One draft points outside the recordings folder, the other at a missing file. Both drafts go,
  // but no file is touched, not even the flac of the second one's family.
  c.put({draft("out", out_file.string()), draft("gone", c.path("recording-6.wav"))});
  EXPECT_EQ(c.outcome("delete_draft", {{"id", "out"}}), kNull);
  EXPECT_EQ(c.outcome("delete_draft", {{"id", "gone"}}), kNull);
  EXPECT_TRUE(c.on_disk().empty());
  EXPECT_TRUE(fs::exists(out_file));
  EXPECT_TRUE(fs::exists(flac));
  EXPECT_TRUE(c.trash->trashed.empty());

  // This file exists inside the folder but its name has no family, so the command refuses and the
  // draft stays.
  auto odd = c.touch("notes.wav");
  c.put({draft("odd", odd)});
  EXPECT_EQ(c.outcome("delete_draft", {{"id", "odd"}}), "recording_not_found");
  EXPECT_EQ(c.on_disk().size(), 1u);
  EXPECT_TRUE(fs::exists(odd));
}

TEST(CleanupRecording, ReasonsAndFiles) {
  Commands c;
  auto wav = c.touch("recording-7.wav");
  auto flac = c.touch("recording-7.flac");
  c.put({draft("d", wav)});
  // A null reason is logged as "cleanup"; the wav goes along with the flac that was named.
  EXPECT_EQ(c.outcome("cleanup_recording", {{"path", flac}, {"reason", nullptr}}), kNull);
  EXPECT_TRUE(c.on_disk().empty());
  EXPECT_FALSE(fs::exists(wav));
  EXPECT_TRUE(
      c.logged("recording_delete deleted family=recording-7 reason=cleanup method=trash trashed=2 "
               "unlinked=0"));

  // No draft belongs to this file: it is trashed all the same, without a save. An empty reason is
  // logged as it came.
  auto lone = c.touch("recording-8.wav");
  const int saves = c.files->saves;
  EXPECT_EQ(c.outcome("cleanup_recording", {{"path", lone}, {"reason", ""}}), kNull);
  EXPECT_EQ(c.files->saves, saves);
  EXPECT_FALSE(fs::exists(lone));
  EXPECT_TRUE(c.logged(
      "recording_delete deleted family=recording-8 reason= method=trash trashed=1 unlinked=0"));

  // A path that is no recording is answered with success and nothing is done.
  EXPECT_EQ(c.outcome("cleanup_recording", {{"path", "/elsewhere/notes.txt"}, {"reason", "ready"}}),
            kNull);
  EXPECT_EQ(c.files->saves, saves);
}

TEST(CleanupRecording, FailedSaveKeepsDraftsAndFiles) {
  Commands c;
  auto wav = c.touch("recording-9.wav");
  c.put({draft("d", wav)});
  // Files may go only after the list without their draft is saved. When that save fails, both
  // draft and audio must still be there.
  c.files->fail_rename_over = true;
  EXPECT_EQ(c.outcome("cleanup_recording", {{"path", wav}}), "drafts_rename_failed");
  EXPECT_EQ(c.on_disk().size(), 1u);
  EXPECT_TRUE(fs::exists(wav));
  EXPECT_TRUE(c.logged("draft_save_failed op=remove_family code=drafts_rename_failed"));
}

TEST(CleanupRecording, UnreadableStoreKeepsFiles) {
  Commands c;
  auto wav = c.touch("recording-9.wav");
  c.put({draft("d", wav)});
  // If the list cannot be read the command stops before the files, while the plain readers below
  // answer as if the list were empty.
  c.files->fail_read = true;
  EXPECT_EQ(c.outcome("cleanup_recording", {{"path", wav}}), "drafts_read_failed");
  EXPECT_TRUE(fs::exists(wav));
  auto a = c.call("list_drafts");
  EXPECT_EQ(std::string(a.raw.begin(), a.raw.end()), "[]");
  EXPECT_EQ(c.outcome("get_draft_notes", {{"id", "d"}}), "ok:[]");
}
