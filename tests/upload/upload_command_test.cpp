// The upload command against a scripted server: resume decisions, creation, chunks, retries, the
// call wait, cancellation and every error code.
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "fixture.hpp"
#include "upload/tus_protocol.hpp"

using namespace vantor;
using namespace vantor::upload;
using namespace vantor::upload::testing;

namespace {

// Typed uint64_t to match the offsets that acked() takes. The tests use 13 * kMiB as a file that
// needs three chunks: 6, 6 and 1 MiB.
constexpr uint64_t kMiB = 1024 * 1024;
// The age at which a kept upload URL counts as expired: the table below resumes at one minute less
// and restarts at exactly this value.
constexpr int64_t kDayMs = 86'400'000;
// Where created() places an upload unless told otherwise. Tests compare the draft with this and
// with kUploadUrl to tell a new upload from a resumed one.
const char* kNewUrl = "http://127.0.0.1:9/storage/v1/upload/resumable/new";

// A successful creation. An empty location still sends the header, which is a different case from
// reply(201) with no header at all.
Step created(std::string location = kNewUrl) {
  return reply(201, {{"location", location}});
}
// Serves as the answer to a PATCH and to a HEAD, since both report the server's position in
// upload-offset. The offset is the total the server holds, not the size of the last chunk.
Step acked(uint64_t offset) {
  return reply(204, {{"upload-offset", std::to_string(offset)}});
}

// ---- resume decision ----

struct ResumeCase {
  // Also becomes the gtest case name, so it may hold only letters, digits and underscores and must
  // be unique in the table.
  std::string name;
  // Whether the draft starts with kUploadUrl stored. When false the upload has nothing to ask
  // about and goes straight to a POST.
  bool kept = true;
  std::optional<int64_t> age_ms;  // none: no time stored
  // Left empty where no HEAD may be sent, that is with no URL or an expired one.
  std::optional<Step> head;       // the answer to the resume HEAD
  std::string first_log;
  std::string methods;
  // The number after "ok:" is the bytes this call moved, not the file size: resuming at 400 of
  // 1000 gives ok:600.
  std::string answer;
  std::optional<std::string> url_after;  // the draft's URL afterwards
};

class ResumeDecision : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(ResumeDecision, Table) {
  const ResumeCase& c = GetParam();
  UploadFixture f;
  const std::string bytes = pattern_bytes(1000);
  std::optional<uint64_t> created_at;
  // A negative age puts the stored time in the future: -3'600'000 means created one hour from now.
  if (c.age_ms) created_at = f.now_ms() - *c.age_ms;
  f.recording(bytes, c.kept ? std::optional<std::string>(kUploadUrl) : std::nullopt, created_at);
  // Steps are answered in the order they were added, so the HEAD answer has to go in before the
  // creation.
  if (c.head) f.script->add(*c.head);
  // Whatever follows: a creation and the rest of the file.
  f.script->add(created());
  // The expected body is cut at the offset the request itself names, so header and bytes must
  // agree. After a creation that offset is 0 and the body is all 1000 bytes.
  f.script->add([&](const Seen& s) -> Result<HttpResponse> {
    uint64_t from = std::stoull(s.header("upload-offset"));
    EXPECT_EQ(s.body, bytes.substr(from));
    return acked(1000)(s);
  });

  EXPECT_EQ(f.upload(), c.answer);
  EXPECT_EQ(f.script->methods(), c.methods);
  auto logs = f.upload_logs();
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.front(), c.first_log);
  auto d = f.draft();
  ASSERT_TRUE(d);
  EXPECT_EQ(d->tus_upload_url, c.url_after);
  // A new URL needs a new time beside it. If the old time stayed, the next call would judge the
  // fresh upload by the age of the one it replaced.
  if (c.url_after == std::optional<std::string>(kNewUrl)) {
    EXPECT_EQ(d->tus_created_at_ms, f.now_ms());
  }
}

// A std::string, so that the table can join it to string literals with +.
const std::string kFam = UploadFixture::kFamily;

// The age limit is exclusive: 86'340'000 ms resumes, 86'400'000 ms restarts without a HEAD, and a
// missing time counts as expired. A time in the future still resumes. After a HEAD, an offset that
// is missing, not a number or past the end (1001 of 1000) is handled like a 404, and a 410 is
// logged with reason=404 too. "+400" is read as 400, but a lone "+" is no number.
INSTANTIATE_TEST_SUITE_P(
    Upload, ResumeDecision,
    ::testing::Values(ResumeCase{"no_url", false, std::nullopt, std::nullopt,
                                 "tus_restart reason=no_url", "POST PATCH", "ok:1000", kNewUrl},
                      ResumeCase{"fresh_23h59m", true, kDayMs - 60'000, acked(400),
                                 "tus_resume family=" + kFam + " offset=400/1000", "HEAD PATCH",
                                 "ok:600", kUploadUrl},
                      ResumeCase{"plus_sign", true, 1000, reply(200, {{"upload-offset", "+400"}}),
                                 "tus_resume family=" + kFam + " offset=400/1000", "HEAD PATCH",
                                 "ok:600", kUploadUrl},
                      ResumeCase{"stored_in_future", true, -3'600'000, acked(0),
                                 "tus_resume family=" + kFam + " offset=0/1000", "HEAD PATCH",
                                 "ok:1000", kUploadUrl},
                      ResumeCase{"expired_24h", true, kDayMs, std::nullopt,
                                 "tus_restart reason=expired", "POST PATCH", "ok:1000", kNewUrl},
                      ResumeCase{"no_time_stored", true, std::nullopt, std::nullopt,
                                 "tus_restart reason=expired", "POST PATCH", "ok:1000", kNewUrl},
                      ResumeCase{"offset_missing", true, 1000, reply(200), "tus_restart reason=404",
                                 "HEAD POST PATCH", "ok:1000", kNewUrl},
                      ResumeCase{"lone_plus", true, 1000, reply(200, {{"upload-offset", "+"}}),
                                 "tus_restart reason=404", "HEAD POST PATCH", "ok:1000", kNewUrl},
                      ResumeCase{"letters", true, 1000, reply(200, {{"upload-offset", "12a"}}),
                                 "tus_restart reason=404", "HEAD POST PATCH", "ok:1000", kNewUrl},
                      ResumeCase{"beyond_file", true, 1000, reply(200, {{"upload-offset", "1001"}}),
                                 "tus_restart reason=404", "HEAD POST PATCH", "ok:1000", kNewUrl},
                      ResumeCase{"gone_404", true, 1000, reply(404), "tus_restart reason=404",
                                 "HEAD POST PATCH", "ok:1000", kNewUrl},
                      ResumeCase{"gone_410", true, 1000, reply(410), "tus_restart reason=404",
                                 "HEAD POST PATCH", "ok:1000", kNewUrl}),
    [](const auto& info) { return info.param.name; });

// The server already holds 1000 of 1000 bytes, so there is no PATCH and the answer counts zero
// bytes moved. Progress still has to reach 100, or a listener would wait for an end that has
// already come.
TEST(UploadResume, AlreadyCompleteEmitsOneHundredOnceAndMovesNothing) {
  UploadFixture f;
  f.recording(pattern_bytes(1000), kUploadUrl, f.now_ms() - 1000);
  f.script->add(acked(1000));
  EXPECT_EQ(f.upload(), "ok:0");
  EXPECT_EQ(f.script->methods(), "HEAD");
  EXPECT_EQ(f.percents(), std::vector<int>{100});
}

// A 500, silence or a redirect does not prove that the upload is gone. The call therefore ends
// without a POST and leaves URL and time untouched, so that a later call can still resume. The
// redirect is not followed either: one HEAD is all that is sent.
TEST(UploadResume, HeadFailureEndsTheUploadAndKeepsTheUrl) {
  for (Step head : {reply(500), no_answer(), reply(301, {{"location", "http://x/"}})}) {
    UploadFixture f;
    // This local hides the created() helper for the rest of the loop body.
    const uint64_t created = f.now_ms() - 1000;
    f.recording(pattern_bytes(1000), kUploadUrl, created);
    f.script->add(head);
    EXPECT_EQ(f.upload(), "upload_head_failed");
    EXPECT_EQ(f.script->methods(), "HEAD");
    EXPECT_EQ(f.draft()->tus_upload_url, kUploadUrl);
    EXPECT_EQ(f.draft()->tus_created_at_ms, created);
  }
}

// The 404 drops the old URL and the 503 then fails the creation. That both fields are empty
// afterwards shows the clearing does not depend on a successful POST; otherwise the next call
// would ask about the dead URL again.
TEST(UploadResume, ARestartClearsTheKeptUrlBeforeCreating) {
  UploadFixture f;
  f.recording(pattern_bytes(1000), kUploadUrl, f.now_ms() - 1000);
  f.script->add({reply(404), reply(503)});
  EXPECT_EQ(f.upload(), "upload_create_status_503");
  EXPECT_EQ(f.draft()->tus_upload_url, std::nullopt);
  EXPECT_EQ(f.draft()->tus_created_at_ms, std::nullopt);
}

// ---- creation ----

TEST(UploadCreate, SendsTheExactHeadersAndMetadata) {
  UploadFixture f;
  const std::string bytes = pattern_bytes(1000);
  f.recording(bytes);
  f.script->add({created(), acked(1000)});
  auto a = f.args();
  // An empty value keeps its key and the space after it, hence "bucketName ," in the expected
  // metadata.
  a["bucket"] = "";
  // Each é takes two bytes in UTF-8, so the base64 covers 15 bytes and comes out as 20 characters
  // without padding.
  a["object"] = "séance é.flac";
  EXPECT_EQ(f.upload(a), "ok:1000");
  auto seen = f.script->seen();
  ASSERT_EQ(seen.size(), 2u);
  const Seen& post = seen[0];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.url, kEndpoint);
  // Comparing the whole map also fails on an extra header, which single lookups would let through.
  EXPECT_EQ(post.headers, (std::map<std::string, std::string>{
                              {"authorization", "Bearer tok-1"},
                              {"tus-resumable", "1.0.0"},
                              {"upload-length", "1000"},
                              {"upload-metadata",
                               "bucketName ,objectName c8OpYW5jZSDDqS5mbGFj,contentType "
                               "YXVkaW8vZmxhYw=="}}));
  EXPECT_TRUE(post.body.empty());
  const Seen& patch = seen[1];
  EXPECT_EQ(patch.url, kNewUrl);
  // The PATCH carries neither upload-length nor upload-metadata; those belong to the creation
  // only.
  EXPECT_EQ(patch.headers, (std::map<std::string, std::string>{
                               {"authorization", "Bearer tok-1"},
                               {"tus-resumable", "1.0.0"},
                               {"upload-offset", "0"},
                               {"content-type", "application/offset+octet-stream"}}));
  EXPECT_EQ(patch.body, bytes);
  // The token never reaches the log.
  for (const auto& line : f.upload_logs()) EXPECT_EQ(line.find("tok-1"), std::string::npos);
}

TEST(UploadCreate, LocationForms) {
  // Relative forms resolve against the endpoint as in any URL reference: a leading slash replaces
  // the whole path, "u/9" replaces only the last segment, and an empty location is the endpoint
  // itself.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://files.example/u/9", "https://files.example/u/9"},
      {"http://127.0.0.1:5/u/9", "http://127.0.0.1:5/u/9"},
      {"/other/u/9", "http://127.0.0.1:9/other/u/9"},
      {"u/9", "http://127.0.0.1:9/storage/v1/upload/u/9"},
      {"", kEndpoint},
  };
  // The resolved URL must be both the one used for the PATCH and the one stored, because a later
  // call resumes from the draft and no longer has the location header.
  for (const auto& [location, want] : cases) {
    UploadFixture f;
    f.recording(pattern_bytes(10));
    f.script->add({created(location), acked(10)});
    EXPECT_EQ(f.upload(), "ok:10") << location;
    auto seen = f.script->seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].url, want) << location;
    EXPECT_EQ(f.draft()->tus_upload_url, want) << location;
  }
}

// The endpoint is parsed only when a relative location needs a base. The bad_endpoint case below
// is the counterpart: same endpoint, but location "u/9", and the upload fails.
TEST(UploadCreate, AbsoluteLocationNeedsNoParsableEndpoint) {
  UploadFixture f;
  f.recording(pattern_bytes(10));
  f.script->add({created("http://127.0.0.1:9/u/1"), acked(10)});
  auto a = f.args();
  a["endpoint"] = "not a url";
  EXPECT_EQ(f.upload(a), "ok:10");
}

// ---- every error code, by a named case ----

struct ErrorCase {
  std::string name;
  // Runs after the recording and the default arguments exist, so a case changes only what it
  // needs: files, arguments, transport or script.
  std::function<void(UploadFixture&, Json&)> arrange;
  std::string code;
  // Empty when the upload must fail before it sends anything.
  std::string methods;
};

class UploadErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(UploadErrors, Table) {
  const ErrorCase& c = GetParam();
  UploadFixture f;
  f.recording(pattern_bytes(1000));
  Json a = f.args();
  c.arrange(f, a);
  EXPECT_EQ(f.upload(a), c.code);
  EXPECT_EQ(f.script->methods(), c.methods);
  EXPECT_FALSE(f.script->unexpected());
}

// The cases without methods fail on the path, the file or the transport before any request. The
// rest fail on the creation answer, so one POST has gone out by then. A location with a control
// byte or a non-ASCII byte is treated like a missing one, while "//[zz]/x" passes that check and
// fails later, when it is resolved as a URL with a bad host.
INSTANTIATE_TEST_SUITE_P(
    Upload, UploadErrors,
    ::testing::Values(
        ErrorCase{
            "recording_not_found",
            [](UploadFixture& f, Json& a) { a["path"] = (f.rec / "recording-5.flac").string(); },
            "recording_not_found", ""},
        ErrorCase{"path_outside_recordings",
                  [](UploadFixture& f, Json& a) {
                    // The file must really exist here, so that the refusal is about where it lies
                    // and not about its absence.
                    write_file(f.dir.path / "recording-5.flac", "x");
                    a["path"] = (f.dir.path / "recording-5.flac").string();
                  },
                  "path_outside_recordings", ""},
        ErrorCase{"recordings_dir_missing", [](UploadFixture& f, Json&) { fs::remove_all(f.rec); },
                  "recordings_dir_missing", ""},
        ErrorCase{"folder_is_no_file",
                  [](UploadFixture& f, Json& a) { a["path"] = f.rec.string(); },
                  "upload_open_failed", ""},
        ErrorCase{"empty_file", [](UploadFixture& f, Json&) { write_file(f.audio(), ""); },
                  "upload_empty_file", ""},
        ErrorCase{"client_failed",
                  [](UploadFixture& f, Json&) {
                    // Replaces the factory itself, so the upload gets an error in place of a
                    // transport and the script is not reached.
                    f.make_transport = [] {
                      return Result<std::unique_ptr<HttpTransport>>(error("no_handle"));
                    };
                  },
                  "upload_client_failed", ""},
        ErrorCase{"create_no_answer", [](UploadFixture& f, Json&) { f.script->add(no_answer()); },
                  "upload_create_failed", "POST"},
        ErrorCase{"create_status_403", [](UploadFixture& f, Json&) { f.script->add(reply(403)); },
                  "upload_create_status_403", "POST"},
        ErrorCase{"create_status_302",
                  [](UploadFixture& f, Json&) {
                    // The redirect has a usable location, yet only a POST is seen: the status
                    // becomes the error code instead of being followed.
                    f.script->add(reply(302, {{"location", "http://127.0.0.1:9/elsewhere"}}));
                  },
                  "upload_create_status_302", "POST"},
        ErrorCase{"no_location", [](UploadFixture& f, Json&) { f.script->add(reply(201)); },
                  "upload_no_location", "POST"},
        ErrorCase{"location_control_byte",
                  [](UploadFixture& f, Json&) { f.script->add(created("/u/\x01")); },
                  "upload_no_location", "POST"},
        ErrorCase{"location_non_ascii",
                  [](UploadFixture& f, Json&) { f.script->add(created("/u/\xc3\xa9")); },
                  "upload_no_location", "POST"},
        ErrorCase{"bad_endpoint",
                  [](UploadFixture& f, Json& a) {
                    // A relative location is needed to bring out this error, since an absolute one
                    // works with the same endpoint.
                    a["endpoint"] = "not a url";
                    f.script->add(created("u/9"));
                  },
                  "upload_bad_endpoint", "POST"},
        ErrorCase{"bad_location",
                  [](UploadFixture& f, Json&) { f.script->add(created("//[zz]/x")); },
                  "upload_bad_location", "POST"}),
    [](const auto& info) { return info.param.name; });

// The second upload is the real check. If the exception left the path marked as in use, it would
// be answered upload_in_flight. It starts with a POST again because the first one failed before
// any URL was stored.
TEST(UploadErrors, ATaskThatEndsAbnormallyAnswersTaskFailedAndFreesThePath) {
  UploadFixture f;
  f.recording(pattern_bytes(1000));
  f.script->add([](const Seen&) -> Result<HttpResponse> { throw std::runtime_error("boom"); });
  EXPECT_EQ(f.upload(), "upload_task_failed");
  f.script->add({created(), acked(1000)});
  EXPECT_EQ(f.upload(), "ok:1000");
}

TEST(UploadErrors, AFileThatShrinksIsTruncated) {
  UploadFixture f;
  const std::string bytes = pattern_bytes(13 * kMiB);
  f.recording(bytes);
  f.script->add(created());
  f.script->add([&](const Seen& s) -> Result<HttpResponse> {
    // The cut happens while the first chunk, bytes 0 to 6 MiB, is being sent. The second chunk
    // needs 6 to 12 MiB but only 1 MiB of it is left, so the upload ends before another PATCH.
    fs::resize_file(f.audio(), 7 * kMiB);
    return acked(6 * kMiB)(s);
  });
  EXPECT_EQ(f.upload(), "upload_file_truncated");
  EXPECT_EQ(f.script->methods(), "POST PATCH");
}

// ---- chunks and retries ----

TEST(UploadChunks, FourFailedPatchesPauseOneAndAHalfThreeAndFourAndAHalfSeconds) {
  UploadFixture f;
  f.recording(pattern_bytes(1000));
  // In order: the POST, then PATCH 500, HEAD without offset, PATCH unanswered, HEAD unanswered,
  // PATCH 409, HEAD with a bad offset, PATCH 500. No HEAD yields a usable offset, so each retry
  // sends from 0 again.
  f.script->add({created(), reply(500), reply(200), no_answer(), no_answer(), reply(409),
                 reply(200, {{"upload-offset", "junk"}}), reply(500)});
  EXPECT_EQ(f.upload(), "upload_chunk_failed");
  EXPECT_EQ(f.script->methods(), "POST PATCH HEAD PATCH HEAD PATCH HEAD PATCH");
  // The pause grows by 1500 ms with each failure. The fourth failure ends the upload at once, with
  // no pause or HEAD after it.
  EXPECT_EQ(f.clock->sleeps(), (std::vector<int64_t>{1500, 3000, 4500}));
  for (const auto& s : f.script->seen()) {
    if (s.method == "PATCH") {
      EXPECT_EQ(s.header("upload-offset"), "0");
    }
    if (s.method == "HEAD") {
      EXPECT_EQ(s.url, kNewUrl);
      EXPECT_EQ(s.header("authorization"), "Bearer tok-1");
      EXPECT_EQ(s.header("tus-resumable"), "1.0.0");
    }
  }
  EXPECT_EQ(f.percents(), std::vector<int>{0});
  EXPECT_EQ(f.draft()->tus_upload_url, kNewUrl);  // kept for the next call
}

TEST(UploadChunks, AResyncAtTheChunkEndCountsTheChunkAsSent) {
  UploadFixture f;
  const std::string bytes = pattern_bytes(13 * kMiB);
  f.recording(bytes);
  // The first PATCH gets no answer, but the HEAD shows that all 6 MiB arrived. Sending them again
  // would be wasted, so the next PATCH is the second chunk.
  f.script->add({created(), no_answer(), reply(204, {{"upload-offset", std::to_string(6 * kMiB)}}),
                 acked(12 * kMiB), acked(13 * kMiB)});
  EXPECT_EQ(f.upload(), "ok:" + std::to_string(13 * kMiB));
  auto seen = f.script->seen();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[3].header("upload-offset"), std::to_string(6 * kMiB));
  EXPECT_EQ(seen[3].body, bytes.substr(6 * kMiB, 6 * kMiB));
  EXPECT_EQ(seen[4].body, bytes.substr(12 * kMiB));
  // Percentages are rounded down: 6 of 13 MiB is 46.15 and 12 of 13 is 92.3. The chunk confirmed
  // by the HEAD reports its 46 like an acknowledged one.
  EXPECT_EQ(f.percents(), (std::vector<int>{0, 46, 92, 100}));
  EXPECT_EQ(f.clock->sleeps(), std::vector<int64_t>{1500});
}

TEST(UploadChunks, AResyncInsideTheChunkSendsOnlyTheRest) {
  UploadFixture f;
  const std::string bytes = pattern_bytes(1000);
  f.recording(bytes);
  // The failed PATCH still left 300 bytes on the server, so the retry sends the other 700. The
  // answer is ok:1000 all the same, as it counts from where this call began.
  f.script->add({created(), reply(500), acked(300), acked(1000)});
  EXPECT_EQ(f.upload(), "ok:1000");
  auto seen = f.script->seen();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[3].header("upload-offset"), "300");
  EXPECT_EQ(seen[3].body, bytes.substr(300));
  // The offset learned from the HEAD gives no event of its own; there is no 30 between 0 and 100.
  EXPECT_EQ(f.percents(), (std::vector<int>{0, 100}));
}

// The second chunk starts at 6 MiB and the server then claims to hold only 100 bytes. The chunk in
// memory cannot supply what lies before its start, so the upload fails after this one HEAD instead
// of using up its retries.
TEST(UploadChunks, AResyncBelowTheChunkInMemoryEndsTheUpload) {
  UploadFixture f;
  f.recording(pattern_bytes(13 * kMiB));
  f.script->add({created(), acked(6 * kMiB), reply(500), acked(100)});
  EXPECT_EQ(f.upload(), "upload_chunk_failed");
  EXPECT_EQ(f.script->methods(), "POST PATCH PATCH HEAD");
}

TEST(UploadChunks, TheServerOffsetDecidesWhereTheNextChunkStarts) {
  UploadFixture f;
  const std::string bytes = pattern_bytes(1000);
  f.recording(bytes);
  // Acknowledged less than was sent: the rest is read again from the file. Then no offset at
  // all: the chunk's end.
  f.script->add({created(), acked(200), reply(204)});
  EXPECT_EQ(f.upload(), "ok:1000");
  auto seen = f.script->seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[2].header("upload-offset"), "200");
  EXPECT_EQ(seen[2].body, bytes.substr(200));
  // Progress follows the acknowledged offset, not the bytes sent: 200 of 1000 gives 20 although
  // the PATCH carried the whole file.
  EXPECT_EQ(f.percents(), (std::vector<int>{0, 20, 100}));
}

// A server that acknowledges every PATCH without moving its offset: three such chunks in a row
// end the upload instead of sending the same bytes forever.
TEST(UploadChunks, AServerThatNeverMovesItsOffsetStallsTheUpload) {
  UploadFixture f;
  f.recording(pattern_bytes(1000));
  f.script->add(created());
  // Far more answers than needed, so that an upload without a limit would show up as extra PATCHes
  // in the list below.
  for (int i = 0; i < 50; ++i) f.script->add(acked(0));
  EXPECT_EQ(f.upload(), "upload_stalled");
  EXPECT_EQ(f.script->methods(), "POST PATCH PATCH PATCH");
  EXPECT_EQ(f.draft()->tus_upload_url, kNewUrl);  // the next call resumes from the server's word
}

// Going back and forth between two offsets is no progress either; moving on resets the count.
TEST(UploadChunks, OffsetsThatOnlyGoBackAndForthStallTheUpload) {
  UploadFixture f;
  f.recording(pattern_bytes(1000));
  // Progress means passing the highest offset so far. 200 does, 100 and 200 do not (two in a row),
  // 300 does and resets the count, then 100, 300 and 200 do not, and the third of these ends the
  // upload after seven PATCHes.
  f.script->add({created(), acked(200), acked(100), acked(200), acked(300), acked(100), acked(300),
                 acked(200)});
  for (int i = 0; i < 50; ++i) f.script->add(acked(300));
  EXPECT_EQ(f.upload(), "upload_stalled");
  EXPECT_EQ(f.script->methods(), "POST PATCH PATCH PATCH PATCH PATCH PATCH PATCH");
  // Progress may go down, because each event reports the offset just acknowledged.
  EXPECT_EQ(f.percents(), (std::vector<int>{0, 20, 10, 20, 30, 10, 30, 20}));
}

TEST(UploadChunks, ProgressNamesThePathAsPassed) {
  UploadFixture f;
  f.recording(pattern_bytes(1000));
  f.script->add({created(), acked(1000)});
  // Same file as f.audio(), spelled with an extra "." so that a normalised path would differ from
  // the one passed in.
  const std::string spelled =
      (f.rec / "." / (std::string(UploadFixture::kFamily) + ".flac")).string();
  EXPECT_EQ(f.upload(f.args(spelled)), "ok:1000");
  auto events = f.app.delivered("main");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].event, "vantor-upload-progress");
  EXPECT_EQ(events[1].payload.dump(), Json({{"path", spelled}, {"percent", 100}}).dump());
}

// ---- the call wait ----

TEST(UploadCallWait, WaitsInFiveSecondStepsWhileACallLasts) {
  UploadFixture f;
  f.recording(pattern_bytes(1000));
  f.wait_flag = true;
  std::atomic<int> n{0};
  // True for the first three questions and false for the fourth, which gives three pauses and four
  // checks.
  f.call_active = [&] { return ++n <= 3; };
  f.script->add({created(), acked(1000)});
  EXPECT_EQ(f.upload(), "ok:1000");
  EXPECT_EQ(f.clock->sleeps(), (std::vector<int64_t>{5000, 5000, 5000}));
  EXPECT_EQ(f.call_checks, 4);
}

TEST(UploadCallWait, WithoutThePerfFlagCallsAreNotAsked) {
  UploadFixture f;
  f.recording(pattern_bytes(1000));
  // Would hold the upload back if it were asked; wait_flag is left unset.
  f.call_active = [] { return true; };
  f.script->add({created(), acked(1000)});
  EXPECT_EQ(f.upload(), "ok:1000");
  EXPECT_TRUE(f.clock->sleeps().empty());
  EXPECT_EQ(f.call_checks, 0);
}

// 360 pauses of 5 s are 1800 s. The allowance is shared by the whole upload: once the first chunk
// has used it up, later chunks ask once and go on even though the call still lasts.
TEST(UploadCallWait, ALongCallHoldsTheUploadBackThirtyMinutesInAll) {
  UploadFixture f;
  f.recording(pattern_bytes(13 * kMiB));
  f.wait_flag = true;
  f.call_active = [] { return true; };
  f.script->add({created(), acked(6 * kMiB), acked(12 * kMiB), acked(13 * kMiB)});
  EXPECT_EQ(f.upload(), "ok:" + std::to_string(13 * kMiB));
  auto sleeps = f.clock->sleeps();
  EXPECT_EQ(sleeps.size(), 360u);
  EXPECT_TRUE(std::all_of(sleeps.begin(), sleeps.end(), [](int64_t s) { return s == 5000; }));
  EXPECT_EQ(f.call_checks, 363);  // 361 for the first chunk, one for each later chunk
}

TEST(UploadCallWait, ACancelDuringTheWaitEndsItAtTheNextStep) {
  UploadFixture f;
  f.recording(pattern_bytes(1000));
  f.wait_flag = true;
  f.call_active = [] { return true; };
  f.script->add(created());
  std::string cancel_answer;
  // Cancels from within the third pause. The wait notices it before a fourth one begins, and since
  // only the POST has been sent, the wait lies between creation and first chunk.
  f.clock->on_sleep([&](size_t n) {
    if (n == 3) cancel_answer = f.cancel(f.audio().string());
  });
  EXPECT_EQ(f.upload(), "upload_cancelled");
  EXPECT_EQ(cancel_answer, "ok:true");
  EXPECT_EQ(f.clock->sleeps().size(), 3u);
  EXPECT_EQ(f.script->methods(), "POST");
}

// ---- cancellation and the one-upload-per-file rule ----

TEST(UploadCancel, WithoutARunningUploadAnswersFalseAndLeavesNoMark) {
  UploadFixture f;
  f.recording(pattern_bytes(1000));
  EXPECT_EQ(f.cancel(f.audio().string()), "ok:false");
  // If the refused cancel had left a mark, this upload would end as upload_cancelled.
  f.script->add({created(), acked(1000)});
  EXPECT_EQ(f.upload(), "ok:1000");
  // This file lies outside the recordings folder and does not exist either; the missing file
  // decides the answer.
  EXPECT_EQ(f.cancel((f.dir.path / "x.flac").string()), "recording_not_found");
}

TEST(UploadCancel, TakesEffectBeforeTheNextChunkAndDoesNotOutliveTheUpload) {
  UploadFixture f;
  f.recording(pattern_bytes(13 * kMiB));
  f.script->add(created());
  std::string cancel_answer;
  // The cancel arrives while a PATCH is under way. That PATCH is still completed, and the upload
  // stops before the second chunk.
  f.script->add([&](const Seen& s) -> Result<HttpResponse> {
    cancel_answer = f.cancel(f.audio().string());
    return acked(6 * kMiB)(s);
  });
  EXPECT_EQ(f.upload(), "upload_cancelled");
  EXPECT_EQ(cancel_answer, "ok:true");
  EXPECT_EQ(f.script->methods(), "POST PATCH");
  // The next upload resumes through the kept URL and is not cancelled.
  f.script->add({acked(6 * kMiB), acked(12 * kMiB), acked(13 * kMiB)});
  EXPECT_EQ(f.upload(), "ok:" + std::to_string(7 * kMiB));
}

TEST(UploadInFlight, ASecondUploadOfTheSameFileUnderAnotherSpellingIsRefused) {
  UploadFixture f;
  const std::string bytes = pattern_bytes(1000);
  f.recording(bytes);
  // entered tells the test that the first upload is inside its POST; release keeps it there until
  // the second upload has been answered.
  std::promise<void> entered, release;
  auto released = release.get_future().share();
  f.script->add([&](const Seen& s) -> Result<HttpResponse> {
    entered.set_value();
    released.wait();
    return created()(s);
  });
  f.script->add(acked(1000));
  // invoke() hands back a future instead of the finished answer, so the test has to pump the app
  // itself while it waits.
  auto first = f.app.invoke("main", "upload_recording", f.args());
  auto inside = entered.get_future();
  while (inside.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) f.app.pump();
  // Goes up and back into the same folder, so the strings differ while the file is the same. The
  // in-use check must therefore work on the resolved path.
  const std::string other =
      (f.rec / ".." / "recordings" / (std::string(UploadFixture::kFamily) + ".flac")).string();
  EXPECT_EQ(f.upload(f.args(other)), "upload_in_flight");
  // Until this is set the first upload stays blocked in its POST and the loop below could not end.
  release.set_value();
  while (first.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) f.app.pump();
  auto answer = first.get();
  ASSERT_FALSE(answer.is_error()) << answer.error;
  EXPECT_EQ(answer.json, 1000);
  // Both requests belong to the first upload; the refused one sent nothing.
  EXPECT_EQ(f.script->methods(), "POST PATCH");
}

}  // namespace
