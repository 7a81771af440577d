// The whole program on a private display with a window manager, a private sound server and the fake
// cloud, the assistant in the widget and dictation switched on: in the main window's dock Space
// held while the microphone hears speech dictates through the program's on-device recognizer (the
// generated model of the dictation tests) into the dock's input; then during a recording a click on
// the widget's face opens the chat window, a transparent window of its own over the widget.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <fstream>

#include "../speech/model_fixture.hpp"
#include "desktop/command_bindings.hpp"
#include "recording/capture_link.hpp"
#include "tests/program_e2e/road_fixture.hpp"
#include "vaxo_chat/chat_window.hpp"

namespace vantor {
namespace {
namespace fs = std::filesystem;
using shell::Json;
using namespace std::chrono_literals;
using testing::last;

Status run(const std::string& cmd) {
  return std::system(cmd.c_str()) == 0 ? Status{} : Status(error("failed: " + cmd));
}

std::string output_of(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// The display's key repeat off (XAutoRepeatOff through libX11).
constexpr const char* kAutoRepeatOff = R"(python3 -c "
import ctypes
x = ctypes.CDLL('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
assert d
x.XAutoRepeatOff(d)
x.XCloseDisplay(d)
")";

// What the display holds of the chat window: its visual, its size and the clear colour behind its
// page. Main thread. (Its pixels are not read back: the web view draws through compositing of its
// own, and the X window keeps only the view's first paint.)
struct ChatSurface {
  bool rgba_visual = false;
  int width = 0, height = 0;
  double view_alpha = -1;  // of the web view's background colour
};

WebKitWebView* web_view_in(GtkWidget* w) {
  if (WEBKIT_IS_WEB_VIEW(w)) return WEBKIT_WEB_VIEW(w);
  if (!GTK_IS_CONTAINER(w)) return nullptr;
  GList* kids = gtk_container_get_children(GTK_CONTAINER(w));
  WebKitWebView* found = nullptr;
  for (GList* l = kids; l && !found; l = l->next) found = web_view_in(GTK_WIDGET(l->data));
  g_list_free(kids);
  return found;
}

std::optional<ChatSurface> chat_surface(const char* title) {
  GList* all = gtk_window_list_toplevels();
  GtkWidget* chat = nullptr;
  for (GList* l = all; l; l = l->next) {
    auto* w = GTK_WINDOW(l->data);
    const char* t = gtk_window_get_title(w);
    if (t && std::string(t) == title && gtk_widget_get_mapped(GTK_WIDGET(w))) chat = GTK_WIDGET(w);
  }
  g_list_free(all);
  if (!chat) return std::nullopt;
  ChatSurface out;
  GdkVisual* visual = gtk_widget_get_visual(chat);
  out.rgba_visual = visual && visual == gdk_screen_get_rgba_visual(gtk_widget_get_screen(chat)) &&
                    gdk_visual_get_depth(visual) == 32;
  GdkWindow* win = gtk_widget_get_window(chat);
  out.width = gdk_window_get_width(win);
  out.height = gdk_window_get_height(win);
  if (WebKitWebView* view = web_view_in(chat)) {
    GdkRGBA c{};
    webkit_web_view_get_background_color(view, &c);
    out.view_alpha = c.alpha;
  }
  return out;
}

// Raw 48 kHz mono float samples that the generated model hears as "hello world": each 16 kHz sample
// three times (the program averages them back), then half a second of silence.
fs::path write_speech(const fs::path& dir) {
  const std::vector<float> codes = {0, 0, 0, 0, speech_test::kHello, 0, speech_test::kWorld, 0,
                                    0, 0, 0, 0};
  std::vector<float> out;
  for (float x : speech_test::audio_for_frames(codes)) out.insert(out.end(), 3, x);
  out.insert(out.end(), 24'000, 0.0f);
  fs::create_directories(dir);
  const auto file = dir / "hello-world.f32";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()),
             std::streamsize(out.size() * sizeof(float)));
  return file;
}

// The program's dictation with the generated model in its models folder; the test keeps its state.
class ChatRoad : public testing::RoadTest {
 protected:
  void configure(shell::App& app) override {
    dictation::ModelSource models;
    models.base_url = "http://127.0.0.1:9/";  // nothing listens: the files are all there
    const fs::path dir = paths_.local_data() / "models" / "parakeet-tdt-0.6b-v3-fp16";
    fs::create_directories(dir);
    for (const auto& e : fs::directory_iterator(speech_test::model_dir("good"))) {
      fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);
      models.files.push_back({e.path().filename().string(), fs::file_size(e.path())});
    }
    auto ctx = desktop::program_dictation_context(app, std::move(models));
    dictation_ = ctx.state;
    desktop::register_dictation(app, std::move(ctx));
  }

  std::shared_ptr<dictation::DictationState> dictation_;
};

TEST_F(ChatRoad, SpaceInTheDockDictatesAndTheWidgetOpensTheTransparentChat) {
  const auto speech = write_speech(scratch_.parent_path() / "speech");
  std::optional<ChatSurface> chat;
  Json dock;
  auto failures = run_program([&](shell::App& app, testing::PageDriver& pages,
                                  const testing::RoadTest::Check& check) {
    if (!main_window_up(pages, check)) return;

    // In the main window's dock, before the recording (while one runs the main window keeps to
    // the recording's page, which has no dock): Space held with the focus on no field dictates
    // while the microphone hears speech.
    pages.on_main([&] {
      if (auto main = app.get_window("main")) (void)main->set_focus();
    });
    if (!main_window_focused(app, pages, check, 30s)) return;
    if (!check(pages.wait_until(
                   page_true(pages, "main",
                             "document.activeElement?.blur(); return !!" + last("workspace") +
                                 " && !!document.querySelector('.vx-dock "
                                 ".vx-dictate-badge');"),
                   60s),
               "the dock offers dictation")) {
      auto dock = pages.eval("main", R"(
          const d = document.querySelector('.vx-dock');
          return { path: location.pathname, dock: d ? d.innerText.slice(0, 300) : null };)");
      check(error(dock.ok() ? dock->dump() : dock.code()), "the main window's dock");
      return;
    }
    // No repeats from the display while the key is held: each would be a press of its own.
    if (!check(run(kAutoRepeatOff), "key repeat off") ||
        !check(run("xdotool keydown space"), "hold Space"))
      return;
    auto listening = pages.wait_until(
        page_true(pages, "main", "return !!document.querySelector('.vx-rec-dot');"), 30s);
    // The program's microphone stream is live in the sound server before the speech plays.
    auto mic_live = listening
                        ? pages.wait_until(
                              [&]() -> Result<bool> {
                                return output_of("pactl list source-outputs")
                                           .find("media.name = \"dictation\"") != std::string::npos;
                              },
                              30s)
                        : listening;
    auto played = mic_live ? run("pacat --playback --device=micfeed --format=float32le "
                                 "--rate=48000 --channels=1 --raw " +
                                 speech.string())
                           : mic_live;
    auto released = run("xdotool keyup space");
    if (!check(listening, "the dock listens") || !check(mic_live, "the microphone opens") ||
        !check(played, "play the speech") || !check(released, "release Space"))
      return;
    check(pages.wait_until(
              [&]() -> Result<bool> {
                auto r = pages.eval("main", R"(
                    const i = document.querySelector('.vx-dock .vx-input');
                    return { value: i?.value ?? null,
                             listening: !!document.querySelector('.vx-rec-dot') };)");
                if (!r) return r.error();
                dock = *r;
                return dock["value"] == "hello world";
              },
              60s),
          "the dictated text in the dock's input");

    // A recording for Anna K., started from the widget's own control.
    if (!start_from_widget(app, pages, check,
                           {{"id", "client-2"}, {"label", "Anna K."}, {"avatar", ""}}))
      return;
    if (!check(pages.wait_on_main([&] { return recording::is_recording(app); }, 60s),
               "recording started"))
      return;

    // The assistant's face on the recording's widget, clicked where it shows on the screen.
    std::optional<Json> face;
    if (!check(pages.wait_until(
                   [&]() -> Result<bool> {
                     auto r = pages.eval("widget", "const f = " + last("widget-face") + R"(;
                         if (!f) return null;
                         const b = f.getBoundingClientRect();
                         return { x: b.x + b.width / 2, y: b.y + b.height / 2 };)");
                     if (!r) return r.error();
                     if (r->is_object()) face = *r;
                     return face.has_value();
                   },
                   60s),
               "the widget shows the assistant's face")) {
      report_page(pages, check, "widget", "the start");
      return;
    }
    std::optional<shell::Point> at;
    pages.on_main([&] {
      auto w = app.get_window(vaxo_chat::kWidgetLabel);
      auto p = w ? w->inner_position() : Result<shell::Point>(error("no_window"));
      if (p) at = *p;
    });
    if (!check(at ? Status{} : Status(error("no_position")), "the widget's position")) return;
    const int x = int(at->x + (*face)["x"].get<double>());
    const int y = int(at->y + (*face)["y"].get<double>());
    if (!check(run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"),
               "click the face"))
      return;

    // The chat window opens at its size, its page morphs open, the widget learns it is open
    // and steps aside, and the window is see-through where the page draws nothing.
    if (!check(pages.wait_on_main([&] { return app.get_window(vaxo_chat::kChatLabel) != nullptr; },
                                  30s),
               "the chat window opens"))
      return;
    if (!check(pages.wait_until(
                   page_true(pages, vaxo_chat::kChatLabel,
                             "const m = document.querySelector('.vaxo-morph'); const clear = "
                             "(e) => getComputedStyle(e).backgroundColor === 'rgba(0, 0, 0, 0)'; "
                             "return !!m && m.dataset.phase === 'open' && "
                             "clear(document.documentElement) && clear(document.body) && "
                             "document.title === 'Ask Vaxo';"),
                   60s),
               "the chat page morphs open on a clear background")) {
      report_page(pages, check, vaxo_chat::kChatLabel, "the click");
      return;
    }
    check(pages.wait_until(page_true(pages, "widget",
                                     "return document.querySelector('.vt-widget-stack')?.style."
                                     "opacity === '0';"),
                           30s),
          "the widget knows the chat is open");
    pages.on_main([&] { chat = chat_surface("Ваксо"); });
  });
  ASSERT_TRUE(failures.empty()) << testing::joined(failures);
  ASSERT_TRUE(chat.has_value());
  EXPECT_TRUE(chat->rgba_visual);
  EXPECT_EQ(chat->width, int(vaxo_chat::kChatWidth));
  EXPECT_EQ(chat->height, int(vaxo_chat::kChatHeight));
  EXPECT_EQ(chat->view_alpha, 0.0) << "the page's clear background shows the desktop";
  EXPECT_EQ(dock, (Json{{"value", "hello world"}, {"listening", false}}));
  // One dictation ran through the program and its stop took the session.
  std::lock_guard lock(dictation_->mu);
  EXPECT_EQ(dictation_->session_counter, 1u);
  EXPECT_FALSE(dictation_->session.has_value());
  EXPECT_NE(dictation_->recognizer, nullptr) << "the model was loaded for the transcription";
}

}  // namespace
}  // namespace vantor
