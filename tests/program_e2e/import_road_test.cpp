// The whole program on a private display and cloud: a file brought in through the history import
// dialog of the main window becomes a draft, is uploaded, and the cloud holds the draft's bytes; a
// Zoom-like folder under the therapist's Documents shows its clients in the dialog's second step.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/program_e2e/road_fixture.hpp"

namespace vantor {
namespace {
namespace fs = std::filesystem;
using shell::Json;
using namespace std::chrono_literals;
using testing::read_drafts;
using testing::read_file;

// The dialog and its buttons by their text, for the scripts below.
const std::string kDialog = R"(
  const dialog = () => [...document.querySelectorAll('[data-testid="import-history-dialog"]')].at(-1);
  const button = (text) => dialog() && [...dialog().querySelectorAll('button')].find((b) => b.innerText.replace(/\s+/g, ' ').trim() === text);
)";

void write_bytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

using ImportRoad = testing::RoadTest;

TEST_F(ImportRoad, AFileBecomesAnUploadedDraftAndAZoomFolderShowsItsClients) {
  // Two meetings as the Zoom app leaves them, each with one other participant.
  const fs::path documents = scratch_.parent_path() / "Documents";
  const fs::path zoom = documents / "Zoom";
  write_bytes(zoom / "2026-11-02 10.00.00 Weekly" / "audio1100000001.m4a", "mixed audio 1");
  write_bytes(
      zoom / "2026-11-02 10.00.00 Weekly" / "Audio Record" / "audioAnnaKowalski11100000001.m4a",
      "anna");
  write_bytes(zoom / "2026-11-05 16.30.00" / "audio1100000002.m4a", "mixed audio 2");
  write_bytes(zoom / "2026-11-05 16.30.00" / "Audio Record" / "audioBorisLem21100000002.m4a",
              "boris");
  paths_ = AppPaths::at(paths_.local_data(), documents);

  auto failures = run_program([&](shell::App&, testing::PageDriver& pages,
                                  const testing::RoadTest::Check& check) {
    auto page_true = [&](const std::string& body) {
      return testing::RoadTest::page_true(pages, "main", kDialog + body);
    };
    // On a failed step the dialog's text goes with the report.
    auto shown = [&](const std::string& step) {
      auto text = pages.eval("main", kDialog + "return dialog()?.innerText ?? 'no dialog';");
      check(error(text.ok() ? text->dump() : text.code()), "the dialog after " + step);
    };
    auto click = [&](const std::string& text) {
      if (check(pages.wait_until(page_true("const b = button('" + text +
                                           "'); if (!b || b.disabled) return false; "
                                           "b.click(); return true;"),
                                 60s),
                "press " + text))
        return true;
      shown("press " + text);
      return false;
    };
    auto open_dialog = [&] {
      if (!check(pages.wait_until(page_true("return !!" + testing::last("workspace") + ";"), 120s),
                 "main window signed in"))
        return false;
      // The dialog's host comes with the main window's own chunk: ask until it answers.
      return check(pages.wait_until(
                       page_true("window.dispatchEvent(new Event('vantor:open-history-import'));"
                                 "return !!dialog();"),
                       60s),
                   "import dialog opens");
    };

    // Step 2 after a scan of the Zoom folder: one card per participant.
    if (!open_dialog() || !click("Find")) return;
    if (!check(pages.wait_until(
                   page_true("return dialog().textContent.includes('Found 2 recordings');"), 60s),
               "the Zoom folder's recordings found"))
      return;
    if (!click("Next")) return;
    check(
        pages.wait_until(
            page_true("const names = [...dialog().querySelectorAll('[data-testid=\"import-group\"] "
                      "input')].map((i) => i.value).sort();"
                      "return JSON.stringify(names) === '[\"Anna Kowalski\",\"Boris Lem\"]';"),
            30s),
        "step 2 names the two clients");
    auto reload = pages.eval("main", "setTimeout(() => location.reload(), 0); return true;");
    if (!check(reload.ok() ? Status{} : Status(reload.error()), "reload")) return;
    if (!check(pages.wait_until(page_true("return !dialog();"), 60s), "the page reloaded")) return;

    // A loose file: three seconds of a tone, made in the page as the file input takes it.
    if (!open_dialog()) return;
    auto chosen = pages.eval("main", kDialog + R"(
      const rate = 16000, n = 3 * rate, out = new DataView(new ArrayBuffer(44 + n * 2));
      const text = (at, s) => [...s].forEach((c, i) => out.setUint8(at + i, c.charCodeAt(0)));
      text(0, 'RIFF'); out.setUint32(4, 36 + n * 2, true); text(8, 'WAVEfmt ');
      out.setUint32(16, 16, true); out.setUint16(20, 1, true); out.setUint16(22, 1, true);
      out.setUint32(24, rate, true); out.setUint32(28, rate * 2, true); out.setUint16(32, 2, true);
      out.setUint16(34, 16, true); text(36, 'data'); out.setUint32(40, n * 2, true);
      for (let i = 0; i < n; i += 1) out.setInt16(44 + i * 2, Math.round(3000 * Math.sin(2 * Math.PI * 440 * i / rate)), true);
      const files = new DataTransfer();
      files.items.add(new File([out.buffer], 'tone.wav', { type: 'audio/wav', lastModified: Date.UTC(2026, 10, 20) }));
      const input = dialog().querySelector('[data-testid="import-files-input"]');
      input.files = files.files;
      input.dispatchEvent(new Event('change', { bubbles: true }));
      return true;)");
    if (!check(chosen.ok() ? Status{} : Status(chosen.error()), "choose the file")) return;
    if (!check(pages.wait_until(
                   page_true("return dialog().textContent.includes('Found 1 recording');"), 60s),
               "the file counted"))
      return;
    if (!click("Next") || !click("Bring in 1 session")) return;
    check(pages.wait_until(page_true("return ['note', 'done'].includes(" +
                                     testing::last("import-transfer-row") + "?.dataset.state);"),
                           240s),
          "the session uploaded");
    check(pages.wait_until(
              [&]() -> Result<bool> {
                for (const auto& d : read_drafts(paths_))
                  if (d["uploaded_at_ms"].is_number()) return true;
                return false;
              },
              120s),
          "the draft marked uploaded");
  });
  ASSERT_TRUE(failures.empty()) << testing::joined(failures);

  // The draft: bound to a session of this therapist, its file in the cloud byte for byte.
  auto drafts = read_drafts(paths_);
  ASSERT_EQ(drafts.size(), 1u) << drafts.dump();
  const Json& draft = drafts[0];
  ASSERT_TRUE(draft["session_id"].is_string()) << draft.dump();
  const std::string session_id = draft["session_id"].get<std::string>();
  auto rows = cloud_get("/rest/v1/sessions?select=id,status,capture_source&id=eq." + session_id);
  ASSERT_TRUE(rows.ok()) << rows.code();
  auto list = Json::parse(rows->body, nullptr, false);
  ASSERT_TRUE(list.is_array() && list.size() == 1) << rows->body;
  EXPECT_EQ(list[0]["capture_source"], Json("import"));
  EXPECT_EQ(list[0]["status"], Json("ready_for_transcription"));
  auto audio = cloud_get("/storage/v1/object/audio/" + user_id_ + "/" + session_id + "/audio");
  ASSERT_TRUE(audio.ok()) << audio.code();
  ASSERT_EQ(audio->status, 200) << audio->body;
  const std::string file = read_file(draft.value("path", ""));
  ASSERT_GT(file.size(), 44u);
  EXPECT_TRUE(audio->body == file)
      << "stored " << audio->body.size() << " bytes, the draft's file " << file.size();
}

}  // namespace
}  // namespace vantor
