// Uploads through libcurl to a real tus server on loopback, with faults injected by a proxy.
#include <gtest/gtest.h>

#include "fixture.hpp"
#include "tus_server.hpp"
#include "upload/curl_transport.hpp"

using namespace vantor;
using namespace vantor::upload;
using namespace vantor::upload::testing;

namespace {

constexpr uint64_t kMiB = 1024 * 1024;

// Swaps the scripted transport for libcurl but keeps the recording clock, so retry pauses can be
// compared exactly. The base is built first, which gives the server a directory for its store, and
// the server stops before that directory is removed.
struct RealServer : UploadFixture {
  TusServer server;
  std::string bytes;

  explicit RealServer(const std::string& mode = "relative", size_t size = 20 * kMiB)
      : server(dir.path / "tus-store", mode) {
    make_transport = [] { return make_curl_transport(); };
    bytes = pattern_bytes(size, 11);
    recording(bytes);
  }
  Json args_for_server(std::string token = "test-token") {
    Json a = args();
    a["endpoint"] = server.endpoint();
    a["token"] = token;
    a["object"] = "séance é.flac";
    return a;
  }
  std::string upload_to_server() { return upload(args_for_server()); }
  // The one upload the server holds whose offset reached its size.
  Json complete_upload() {
    // Stays null when no upload is complete, which stored_identical() turns into a plain false.
    Json found;
    for (const auto& u : server.uploads())
      if (u["offset"] == u["size"]) found = u;
    return found;
  }
  bool stored_identical(const Json& upload) {
    return upload.is_object() && read_file(upload["file"].get<std::string>()) == bytes;
  }
  std::vector<std::string> methods_seen() {
    std::vector<std::string> out;
    for (const auto& e : server.log()) out.push_back(e["method"].get<std::string>());
    return out;
  }
  // First call: the first chunk lands, the second fails four times.
  void leave_a_partial_upload() {
    // The skip lets the first PATCH through, so 6 MiB are stored. The next four get a 500, which
    // uses up the attempts for the second chunk and ends the call with the URL still in the draft.
    server.faults(Json::array(
        {{{"method", "PATCH"}, {"action", "status"}, {"status", 500}, {"times", 4}, {"skip", 1}}}));
    // An ASSERT returns from this helper alone; the calling test goes on after a failure here.
    ASSERT_EQ(upload_to_server(), "upload_chunk_failed");
    auto ups = server.uploads();
    ASSERT_EQ(ups.size(), 1u);
    ASSERT_EQ(ups[0]["offset"], 6 * kMiB);
    // Cleared so that the percentages and log lines checked later belong to the second call.
    app.clear_delivered();
    logs->clear();
  }
};

// A macro and not a method, because ASSERT_TRUE must return from the test body itself to stop the
// test.
#define REQUIRE_SERVER(f) ASSERT_TRUE((f).server.running()) << (f).server.error()

TEST(TusServerUpload, TwentyMiBArriveIdenticalWithProgressInThirties) {
  RealServer f;
  REQUIRE_SERVER(f);
  EXPECT_EQ(f.upload_to_server(), "ok:" + std::to_string(20 * kMiB));
  // Chunks of 6, 6, 6 and 2 MiB: 6 of 20 is 30 percent, then 60, 90 and 100, after a 0 at the
  // start. The same split explains the four PATCH requests below.
  EXPECT_EQ(f.percents(), (std::vector<int>{0, 30, 60, 90, 100}));
  auto ups = f.server.uploads();
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_TRUE(f.stored_identical(ups[0]));
  EXPECT_EQ(ups[0]["metadata"].dump(), Json({{"bucketName", "audio"},
                                             {"objectName", "séance é.flac"},
                                             {"contentType", "audio/flac"}})
                                           .dump());
  // The kept URL: the relative location resolved against the endpoint.
  EXPECT_EQ(f.draft()->tus_upload_url, f.server.endpoint() + "/" + ups[0]["id"].get<std::string>());
  for (const auto& e : f.server.log()) EXPECT_EQ(e["authorization"], "Bearer test-token");
  EXPECT_EQ(f.methods_seen(),
            (std::vector<std::string>{"POST", "PATCH", "PATCH", "PATCH", "PATCH"}));
}

TEST(TusServerUpload, AnAbsoluteLocationIsUsedAsItStands) {
  // The size is no multiple of the chunk: one full 6 MiB chunk and a rest of 1 MiB + 3 bytes.
  RealServer f("absolute", 7 * kMiB + 3);
  REQUIRE_SERVER(f);
  EXPECT_EQ(f.upload_to_server(), "ok:" + std::to_string(7 * kMiB + 3));
  auto ups = f.server.uploads();
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_TRUE(f.stored_identical(ups[0]));
  EXPECT_EQ(f.draft()->tus_upload_url, f.server.endpoint() + "/" + ups[0]["id"].get<std::string>());
}

TEST(TusServerUpload, AWrongTokenIsRefusedAtCreation) {
  RealServer f("relative", 1000);
  REQUIRE_SERVER(f);
  // The server answered, so the code carries its status; the next test gets no answer and a code
  // without one.
  EXPECT_EQ(f.upload(f.args_for_server("other-token")), "upload_create_status_401");
  EXPECT_TRUE(f.server.uploads().empty());
}

TEST(TusServerUpload, NothingListeningFailsTheCreation) {
  RealServer f("relative", 1000);
  REQUIRE_SERVER(f);
  Json a = f.args_for_server();
  // The fixture's server keeps running; the call is just pointed at another loopback port.
  a["endpoint"] = "http://127.0.0.1:1/storage/v1/upload/resumable";
  EXPECT_EQ(f.upload(a), "upload_create_failed");
}

TEST(TusServerUpload, APatchCutMidwayResumesFromTheServersOffset) {
  RealServer f;
  REQUIRE_SERVER(f);
  // The first chunk passes and the second is cut after 1 MiB, so the server can hold between 6 and
  // 7 MiB when it is asked.
  f.server.faults(
      Json::array({{{"method", "PATCH"}, {"action", "cut"}, {"after", 1 * kMiB}, {"skip", 1}}}));
  EXPECT_EQ(f.upload_to_server(), "ok:" + std::to_string(20 * kMiB));
  EXPECT_TRUE(f.stored_identical(f.complete_upload()));
  EXPECT_EQ(f.clock->sleeps(), std::vector<int64_t>{1500});
  // After the cut (and whatever the connection layer retried on its own) one HEAD asks where the
  // server stands, and the PATCH after it sends only the rest of the chunk.
  auto log = f.server.log();
  // The least is POST, PATCH, the cut PATCH, HEAD and three more PATCHes, to 12, 18 and 20 MiB.
  // Retries by the connection layer can add entries, hence no exact count.
  ASSERT_GE(log.size(), 7u) << log.dump();
  EXPECT_EQ(log[2]["fault"], "cut");
  // Ends at the last HEAD. Entry 0 is the POST, so a 0 left here means that no HEAD was sent, and
  // the assertion below catches it.
  size_t head = 0;
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i]["method"] == "HEAD") head = i;
  ASSERT_GT(head, 2u);
  ASSERT_LT(head + 1, log.size());
  const uint64_t resent_from = std::stoull(log[head + 1]["uploadOffset"].get<std::string>());
  EXPECT_GT(resent_from, 6 * kMiB);
  EXPECT_LE(resent_from, 7 * kMiB);
  // The resent body ends at the old chunk boundary: from an offset of 7 MiB it would be 5 MiB
  // long.
  EXPECT_EQ(log[head + 1]["bodyBytes"], 12 * kMiB - resent_from);
}

TEST(TusServerUpload, ServerErrorsAreRetriedWithPauses) {
  RealServer f("relative", 7 * kMiB);
  REQUIRE_SERVER(f);
  // The rules are used up in order: 500 twice, then 409 once. Each failure makes the pause 1500 ms
  // longer, and the fourth attempt gets through, the last one before the call would give up.
  f.server.faults(
      Json::array({{{"method", "PATCH"}, {"action", "status"}, {"status", 500}, {"times", 2}},
                   {{"method", "PATCH"}, {"action", "status"}, {"status", 409}}}));
  EXPECT_EQ(f.upload_to_server(), "ok:" + std::to_string(7 * kMiB));
  EXPECT_EQ(f.clock->sleeps(), (std::vector<int64_t>{1500, 3000, 4500}));
  EXPECT_TRUE(f.stored_identical(f.complete_upload()));
}

TEST(TusServerUpload, ALaterCallResumesThroughTheKeptUrl) {
  RealServer f;
  REQUIRE_SERVER(f);
  f.leave_a_partial_upload();
  // The answer counts the bytes sent by this call, 20 - 6 = 14 MiB, and not the size of the file.
  EXPECT_EQ(f.upload_to_server(), "ok:" + std::to_string(14 * kMiB));
  EXPECT_EQ(f.upload_logs().front(), "tus_resume family=" + std::string(UploadFixture::kFamily) +
                                         " offset=6291456/20971520");
  // Progress starts at the resumed offset, 30 percent, and not at 0.
  EXPECT_EQ(f.percents(), (std::vector<int>{30, 60, 90, 100}));
  ASSERT_EQ(f.server.uploads().size(), 1u);
  EXPECT_TRUE(f.stored_identical(f.complete_upload()));
}

TEST(TusServerUpload, AnExpiredUploadRestarts) {
  RealServer f;
  REQUIRE_SERVER(f);
  f.leave_a_partial_upload();
  const std::string old_url = *f.draft()->tus_upload_url;
  // Moves the clock to the age at which a kept URL stops being fresh, without recording a sleep.
  f.clock->fake().advance(std::chrono::hours(24));
  EXPECT_EQ(f.upload_to_server(), "ok:" + std::to_string(20 * kMiB));
  EXPECT_EQ(f.upload_logs().front(), "tus_restart reason=expired");
  // The restart creates a second upload and the partial one stays on the server, which is why
  // complete_upload() picks by offset.
  EXPECT_EQ(f.server.uploads().size(), 2u);
  EXPECT_TRUE(f.stored_identical(f.complete_upload()));
  EXPECT_NE(*f.draft()->tus_upload_url, old_url);
}

TEST(TusServerUpload, AnUploadTheServerNoLongerKnowsRestarts) {
  RealServer f;
  REQUIRE_SERVER(f);
  f.leave_a_partial_upload();
  // The "{}" has no content to convey; a non-empty body is what makes control() send a POST.
  f.server.control("/forget/" + f.server.uploads()[0]["id"].get<std::string>(), "{}");
  EXPECT_EQ(f.upload_to_server(), "ok:" + std::to_string(20 * kMiB));
  EXPECT_EQ(f.upload_logs().front(), "tus_restart reason=404");
  EXPECT_TRUE(f.stored_identical(f.complete_upload()));
}

TEST(TusServerUpload, UnusableResumeAnswersRestart) {
  // The status 410, two offsets that do not parse, one beyond the 20971520 bytes of the file and a
  // null one all lead to the same restart, logged with reason 404. Each case gets its own server,
  // so the count of two uploads holds for every round.
  for (Json fault : {Json{{"method", "HEAD"}, {"action", "status"}, {"status", 410}},
                     Json{{"method", "HEAD"}, {"action", "offset"}, {"value", "12a"}},
                     Json{{"method", "HEAD"}, {"action", "offset"}, {"value", "+"}},
                     Json{{"method", "HEAD"}, {"action", "offset"}, {"value", "99999999999"}},
                     Json{{"method", "HEAD"}, {"action", "offset"}, {"value", nullptr}}}) {
    RealServer f;
    REQUIRE_SERVER(f);
    f.leave_a_partial_upload();
    f.server.faults(Json::array({fault}));
    EXPECT_EQ(f.upload_to_server(), "ok:" + std::to_string(20 * kMiB)) << fault.dump();
    EXPECT_EQ(f.upload_logs().front(), "tus_restart reason=404") << fault.dump();
    EXPECT_EQ(f.server.uploads().size(), 2u);
    EXPECT_TRUE(f.stored_identical(f.complete_upload())) << fault.dump();
  }
}

// A 500 does not say that the upload is gone, so the call fails without a restart and leaves the
// URL in the draft, where a later call can still resume the 6 MiB already stored.
TEST(TusServerUpload, AFailingResumeHeadKeepsTheUrl) {
  RealServer f;
  REQUIRE_SERVER(f);
  f.leave_a_partial_upload();
  const auto kept = f.draft()->tus_upload_url;
  f.server.faults(Json::array({{{"method", "HEAD"}, {"action", "status"}, {"status", 500}}}));
  EXPECT_EQ(f.upload_to_server(), "upload_head_failed");
  EXPECT_EQ(f.draft()->tus_upload_url, kept);
}

}  // namespace
