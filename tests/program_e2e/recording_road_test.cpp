// The whole program on a private display, sound server and cloud: a recording started from the
// widget's page and stopped from its pill ends as a FLAC in the cloud's upload store, and its draft
// is marked uploaded.
#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include "tests/program_e2e/road_fixture.hpp"

namespace vantor {
namespace {
namespace fs = std::filesystem;
using shell::Json;
using namespace std::chrono_literals;
using testing::draft_at;
using testing::last;
using testing::read_drafts;
using testing::read_file;

std::string family_of(const std::string& path) {
  auto name = fs::path(path).stem().string();
  return name.substr(0, name.find('-', std::string("recording-").size()));
}

using RecordingRoad = testing::RoadTest;

TEST_F(RecordingRoad, StartedInTheWidgetStoppedFromItsPillUploadedByTheMainWindow) {
  std::string recording;  // the path start_recording chose
  auto failures = run_program([&](shell::App& program, testing::PageDriver& pages,
                                  const testing::RoadTest::Check& check) {
    shell::App* app = &program;
    auto page_true = [&](const std::string& label, const std::string& body) {
      return testing::RoadTest::page_true(pages, label, body);
    };
    // The main window reads the session from the secure store and opens the therapist's
    // workspace.
    if (!main_window_up(pages, check)) {
      auto shown = pages.eval("main", "return document.body.innerText.slice(0, 400);");
      check(error(shown.ok() ? shown->dump() : shown.code()), "the main window shows");
      return;
    }

    // The client of the coming session, set before the widget reads it; the recording starts
    // from the widget's own start control.
    if (!start_from_widget(program, pages, check,
                           {{"id", "client-1"}, {"label", "Velna (example)"}, {"avatar", ""}}))
      return;

    // The start builds a new widget for the recording; its pill names the client and counts. Twelve
    // seconds of tone keep the recording from counting as one without speech.
    check(pages.wait_until(
              [&]() -> Result<bool> {
                for (const auto& d : read_drafts(paths_))
                  if (d.value("status", "") == "recording") recording = d.value("path", "");
                return !recording.empty();
              },
              60s),
          "recording draft");
    if (recording.empty()) return;
    if (!check(pages.wait_until(
                   page_true("widget", "return " + last("widget-client") +
                                           "?.textContent === 'Velna (example)' && " +
                                           last("widget-time") + "?.textContent >= '00:12';"),
                   60s),
               "widget shows the recording"))
      return;

    // The pointer over the pill: the program's hover loop brings up pause and stop.
    pages.on_main([&] {
      auto w = app->get_window("widget");
      if (!w) return;
      auto p = w->outer_position();
      auto s = w->outer_size();
      if (!p || !s) return;
      GdkDisplay* display = gdk_display_get_default();
      GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
      // The pill: 208 x 56 at 12 pixels from the window's top and right edges.
      gdk_device_warp(pointer, gdk_display_get_default_screen(display),
                      static_cast<int>(p->x + s->width - 12 - 104),
                      static_cast<int>(p->y + 12 + 28));
    });
    if (!check(pages.wait_until(
                   page_true("widget", "return !!" + last("widget-stop-recording") + ";"), 30s),
               "stop control shown on hover")) {
      std::string where;
      pages.on_main([&] {
        auto w = app->get_window("widget");
        auto p = w ? w->outer_position() : Result<shell::Point>(error("no widget"));
        auto c = w ? w->cursor_position() : Result<shell::Point>(error("no widget"));
        if (p && c)
          where = std::to_string(p->x) + "," + std::to_string(p->y) + " cursor " +
                  std::to_string(c->x) + "," + std::to_string(c->y);
      });
      auto html = pages.eval("widget", "return document.body.innerHTML;");
      check(error(where + " " + (html ? html->dump() : html.code())), "the pill and the pointer");
      return;
    }
    auto stop = pages.eval("widget", last("widget-stop-recording") + ".click(); return true;");
    if (!check(stop.ok() ? Status{} : Status(stop.error()), "stop click")) return;

    // Under five minutes: once the post-pass made the FLAC, the main window asks whether to keep
    // it.
    if (!check(pages.wait_until(page_true("main", "return !!" + last("short-recording-save") + ";"),
                                180s),
               "short-recording question"))
      return;
    auto save = pages.eval("main", last("short-recording-save") + ".click(); return true;");
    if (!check(save.ok() ? Status{} : Status(save.error()), "save click")) return;

    // The main window uploads it and marks the draft.
    check(pages.wait_until(
              [&]() -> Result<bool> {
                for (const auto& d : read_drafts(paths_)) {
                  if (family_of(d.value("path", "")) != family_of(recording)) continue;
                  if (d["uploaded_at_ms"].is_number()) {
                    recording = d.value("path", "");
                    return true;
                  }
                }
                return false;
              },
              180s),
          "draft uploaded");
  });
  ASSERT_TRUE(failures.empty()) << testing::joined(failures);

  // The draft: the final FLAC, bound to the cloud's session and marked uploaded.
  auto draft = draft_at(paths_, recording);
  ASSERT_TRUE(draft.has_value());
  EXPECT_EQ(fs::path(recording).extension(), ".flac");
  EXPECT_EQ(draft->value("status", ""), "ready");
  EXPECT_EQ((*draft)["client"].value("id", ""), "client-1");
  ASSERT_TRUE((*draft)["session_id"].is_string());
  std::string session_id = (*draft)["session_id"].get<std::string>();
  EXPECT_EQ((*draft)["session_therapist_id"], Json(user_id_));

  // The cloud: one session for this recording, and the upload store holds the very bytes.
  auto rows =
      cloud_get("/rest/v1/sessions?select=id,client_id,status,idempotency_key&id=eq." + session_id);
  ASSERT_TRUE(rows.ok()) << rows.code();
  auto list = Json::parse(rows->body, nullptr, false);
  ASSERT_TRUE(list.is_array() && list.size() == 1) << rows->body;
  EXPECT_EQ(list[0]["client_id"], Json("client-1"));
  EXPECT_EQ(list[0]["idempotency_key"], Json(family_of(recording)));
  EXPECT_EQ(list[0]["status"], Json("ready_for_transcription"));
  auto audio = cloud_get("/storage/v1/object/audio/" + user_id_ + "/" + session_id + "/audio");
  ASSERT_TRUE(audio.ok()) << audio.code();
  ASSERT_EQ(audio->status, 200) << audio->body;
  std::string flac = read_file(recording);
  ASSERT_GT(flac.size(), 4u);
  EXPECT_EQ(flac.substr(0, 4), "fLaC");
  EXPECT_TRUE(audio->body == flac)
      << "stored " << audio->body.size() << " bytes, the draft's file " << flac.size();
}

}  // namespace
}  // namespace vantor
