/*
 * Runs windows and the app loop with no display: window calls change or count fields in a record,
 * and app calls store what was asked or hand back answers set beforehand. Work reaches the main
 * thread as steps in one queue, which pump() drains on the caller's thread or do_run_loop() serves
 * until a quit code is set. An invoke travels through that queue to dispatch_invoke and comes back
 * through a future. App and window have a mutex apiece; the app takes a window's while holding its
 * own, so a window must release its lock before calling the app.
 */
#include "shell/headless/headless_app.hpp"

#include "shell/invoke_body.hpp"

namespace vantor::shell {

// ---------------- window ----------------

HeadlessWindow::HeadlessWindow(HeadlessApp& app, WindowOptions options)
    : Window(options.label, options), app_(app) {
  rec_.visible = options_.visible;
  // A window created hidden starts without focus even when the options ask for it.
  rec_.focused = options_.visible && options_.focus;
  rec_.always_on_top = options_.always_on_top;
  rec_.size = options_.size;
  // With no position in the options, the record keeps its default one.
  if (options_.position) rec_.position = *options_.position;
}

// Hands out a copy, so the caller can read it without the lock, even after the window is
// destroyed.
HeadlessWindow::Record HeadlessWindow::record() const {
  std::lock_guard lock(mu_);
  return rec_;
}

bool HeadlessWindow::destroyed() const {
  std::lock_guard lock(mu_);
  return rec_.destroyed;
}

// Takes no lock itself: callers hold mu_, so the check and the change that follows it are one step
// to other threads.
Status HeadlessWindow::alive() const {
  if (rec_.destroyed) return error("window destroyed");
  return {};
}

Status HeadlessWindow::do_show() {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a;
  rec_.visible = true;
  ++rec_.shows;
  return {};
}

Status HeadlessWindow::do_hide() {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a;
  rec_.visible = false;
  // Hiding drops focus and do_show() doesn't bring it back; that takes do_set_focus().
  rec_.focused = false;
  ++rec_.hides;
  return {};
}

Status HeadlessWindow::do_close() {
  {
    std::lock_guard lock(mu_);
    if (auto a = alive(); !a) return a;
    // Counted before the handlers are asked, so prevented closes count too.
    ++rec_.close_requests;
  }
  WindowEvent ev;
  ev.kind = WindowEvent::Kind::CloseRequested;
  ev.label = label_;
  // Runs with mu_ released, since a handler may call back into this window. It reports a veto by
  // setting close_prevented in ev.
  app_.handle_window_event(ev);
  // A prevented close is still a success for the caller.
  if (ev.close_prevented) return {};
  // Checks for life again: if a handler has already destroyed the window, the close ends with the
  // "window destroyed" error.
  return do_destroy();
}

Status HeadlessWindow::do_destroy() {
  {
    std::lock_guard lock(mu_);
    if (auto a = alive(); !a) return a;
    // Set under the same lock as the check, so of two racing calls one goes on and the other gets
    // the error; the Destroyed event is thus sent once per window.
    rec_.destroyed = true;
    rec_.visible = false;
  }
  // Leaves the app's map before the event goes out, so a handler for Destroyed no longer finds
  // this window under its label.
  app_.window_destroyed(label_);
  WindowEvent ev;
  ev.kind = WindowEvent::Kind::Destroyed;
  ev.label = label_;
  app_.handle_window_event(ev);
  return {};
}

Status HeadlessWindow::do_set_focus() {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a;
  rec_.focused = true;
  ++rec_.focuses;
  return {};
}

Status HeadlessWindow::do_unminimize() {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a;
  rec_.minimized = false;
  ++rec_.unminimizes;
  return {};
}

Result<bool> HeadlessWindow::do_is_visible() const {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a.error();
  return rec_.visible;
}

Result<Point> HeadlessWindow::do_outer_position() const {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a.error();
  return rec_.position;
}

Result<Size> HeadlessWindow::do_outer_size() const {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a.error();
  return rec_.size;
}

Status HeadlessWindow::do_set_position(Point p) {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a;
  rec_.position = p;
  return {};
}

Status HeadlessWindow::do_set_size(Size s) {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a;
  rec_.size = s;
  return {};
}

Status HeadlessWindow::do_set_always_on_top(bool on) {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a;
  rec_.always_on_top = on;
  return {};
}

Status HeadlessWindow::do_set_background_color(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::lock_guard lock(mu_);
  if (auto al = alive(); !al) return al;
  rec_.background = std::array<uint8_t, 4>{r, g, b, a};
  return {};
}

Result<Monitor> HeadlessWindow::do_current_monitor() const {
  // The position is copied out first because monitor_at() takes the app's lock.
  Point p;
  {
    std::lock_guard lock(mu_);
    if (auto a = alive(); !a) return a.error();
    p = rec_.position;
  }
  return app_.monitor_at(p);
}

Result<Monitor> HeadlessWindow::do_primary_monitor() const {
  // Depends on the app alone, so it answers for a destroyed window too, as does the cursor
  // position.
  return app_.primary();
}

Result<Point> HeadlessWindow::do_cursor_position() const {
  return app_.cursor();
}

Status HeadlessWindow::do_start_dragging() {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a;
  ++rec_.drags;
  return {};
}

Status HeadlessWindow::do_web_edit(const std::string& command) {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a;
  // Commands are kept in call order and not carried out.
  rec_.edits.push_back(command);
  return {};
}

Status HeadlessWindow::do_minimize() {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a;
  rec_.minimized = true;
  return {};
}

Status HeadlessWindow::do_toggle_fullscreen() {
  std::lock_guard lock(mu_);
  if (auto a = alive(); !a) return a;
  rec_.fullscreen = !rec_.fullscreen;
  return {};
}

// ---------------- app ----------------

HeadlessApp::HeadlessApp(std::vector<std::string> args, AppPaths paths,
                         std::shared_ptr<const Clock> clock,
                         std::optional<Clock::Steady> launch_instant)
    : App(std::move(args), std::move(paths), clock, launch_instant.value_or(clock->now())),
      main_id_(std::this_thread::get_id()) {
  // The monitor in place until set_monitors() replaces it. Its work area is 40 pixels shorter than
  // the frame (1080 - 1040), all of it at the bottom.
  Monitor m;
  m.name = "headless-0";
  m.frame = {0, 0, 1920, 1080};
  m.work_area = {0, 0, 1920, 1040};
  monitors_.push_back(m);
}

HeadlessApp::~HeadlessApp() {
  // Destroying a std::thread that is still joinable ends the process, so the loop is stopped and
  // joined first.
  if (loop_thread_.joinable()) stop_loop_thread();
}

void HeadlessApp::pump() {
  {
    std::lock_guard lock(mu_);
    // Whichever thread pumps becomes the main thread, so steps that ask do_is_main_thread() get
    // true.
    main_id_ = std::this_thread::get_id();
  }
  for (;;) {
    std::function<void()> step;
    {
      std::lock_guard lock(mu_);
      // Looked at afresh after each step, so steps posted by a step run in this same call. A quit
      // code doesn't stop it.
      if (queue_.empty()) return;
      step = std::move(queue_.front());
      queue_.pop_front();
    }
    step();
  }
}

int HeadlessApp::do_run_loop() {
  std::unique_lock lock(mu_);
  main_id_ = std::this_thread::get_id();
  looping_ = true;
  // Clears the code of an earlier run, which would otherwise end this one at once.
  quit_code_.reset();
  while (!quit_code_) {
    cv_.wait(lock, [&] { return !queue_.empty() || quit_code_.has_value(); });
    // The quit code is checked between steps. With A, a quit and B queued, A runs, the quit sets
    // the code, and B stays in the queue for a later run or pump.
    while (!queue_.empty() && !quit_code_) {
      auto step = std::move(queue_.front());
      queue_.pop_front();
      // Released while the step runs, so that other threads can post and the step itself can post
      // or quit.
      lock.unlock();
      step();
      lock.lock();
    }
  }
  looping_ = false;
  return *quit_code_;
}

// Needs any earlier loop thread to have been stopped: assigning over a joinable std::thread ends
// the process.
void HeadlessApp::start_loop_thread(RunEventHandler on_run_event) {
  // A new promise for each start, since a promise gives out its future just once.
  loop_result_ = std::promise<int>();
  loop_thread_ = std::thread(
      [this, h = std::move(on_run_event)]() mutable { loop_result_.set_value(run(std::move(h))); });
  // Wait until the loop owns the main thread id, so is_main_thread answers right at once.
  std::promise<void> ready;
  auto f = ready.get_future();
  do_post([&ready] { ready.set_value(); });
  f.wait();
}

// Call it from another thread than the loop's, as a thread can't join itself. Returns -1 if no
// loop thread was started or it was already stopped, else what run() returned.
int HeadlessApp::stop_loop_thread() {
  if (!loop_thread_.joinable()) return -1;
  // Posted rather than called directly, so steps already queued ahead of it get their turn before
  // the loop ends.
  do_post([this] { do_quit_loop(0); });
  loop_thread_.join();
  return loop_result_.get_future().get();
}

bool HeadlessApp::do_post(std::function<void()> step) {
  std::lock_guard lock(mu_);
  queue_.push_back(std::move(step));
  cv_.notify_one();
  return true;
}

bool HeadlessApp::do_is_main_thread() const {
  std::lock_guard lock(mu_);
  return std::this_thread::get_id() == main_id_;
}

void HeadlessApp::do_quit_loop(int code) {
  std::lock_guard lock(mu_);
  // A later call overwrites the code if the loop hasn't yet seen the first.
  quit_code_ = code;
  cv_.notify_all();
}

std::optional<int> HeadlessApp::quit_code() const {
  std::lock_guard lock(mu_);
  return quit_code_;
}

void HeadlessApp::do_restart() {
  // Raised before the quit, as code 0 alone looks like a plain stop_loop_thread().
  restart_requested_ = true;
  do_quit_loop(0);
}

Result<std::shared_ptr<Window>> HeadlessApp::do_create_window(const WindowOptions& options) {
  std::lock_guard lock(mu_);
  auto it = windows_.find(options.label);
  // A destroyed window may still be in the map until window_destroyed() runs; its label counts as
  // free and the new window takes its place.
  if (it != windows_.end() && !it->second->destroyed())
    return error("a window with the label `" + options.label + "` already exists");
  auto w = std::make_shared<HeadlessWindow>(*this, options);
  windows_[options.label] = w;
  return std::shared_ptr<Window>(w);
}

std::shared_ptr<Window> HeadlessApp::do_get_window(const std::string& label) {
  std::lock_guard lock(mu_);
  auto it = windows_.find(label);
  if (it == windows_.end() || it->second->destroyed()) return nullptr;
  return it->second;
}

void HeadlessApp::window_destroyed(const std::string& label) {
  std::lock_guard lock(mu_);
  auto it = windows_.find(label);
  // The label may already belong to a newer window, created between the old one's being marked
  // destroyed and this call. That one is alive and must stay.
  if (it != windows_.end() && it->second->destroyed()) windows_.erase(it);
}

std::vector<std::string> HeadlessApp::do_window_labels() const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out;
  for (const auto& [label, w] : windows_)
    if (!w->destroyed()) out.push_back(label);
  return out;
}

// Records one entry per receiving window: with two live windows, an event without a label adds
// two, and one with a label adds at most one.
void HeadlessApp::do_deliver_event(const std::optional<std::string>& label,
                                   const std::string& event, const Json& payload) {
  std::lock_guard lock(mu_);
  for (const auto& [l, w] : windows_) {
    if (w->destroyed()) continue;
    if (label && *label != l) continue;
    delivered_.push_back({l, event, payload});
  }
}

std::vector<HeadlessApp::Delivered> HeadlessApp::delivered(const std::string& label) const {
  std::lock_guard lock(mu_);
  // An empty label asks for the events of all windows.
  if (label.empty()) return delivered_;
  std::vector<Delivered> out;
  for (const auto& d : delivered_)
    if (d.label == label) out.push_back(d);
  return out;
}

void HeadlessApp::clear_delivered() {
  std::lock_guard lock(mu_);
  delivered_.clear();
}

std::future<InvokeAnswer> HeadlessApp::invoke(const std::string& label, const std::string& command,
                                              std::variant<Json, Bytes> payload,
                                              std::map<std::string, std::string> headers,
                                              std::string origin, bool top_frame) {
  // Shared because a std::promise can't be copied, while the callback holding it has to be
  // copyable to travel in a posted std::function.
  auto promise = std::make_shared<std::promise<InvokeAnswer>>();
  auto future = promise->get_future();
  InvokeRequest req;
  req.command = command;
  req.payload = std::move(payload);
  req.headers = std::move(headers);
  req.window_label = label;
  req.origin = std::move(origin);
  req.top_frame = top_frame;
  Responder responder([promise](InvokeAnswer a) { promise->set_value(std::move(a)); });
  // A body sent as JSON text is read as the real web view's is.
  if (auto type = req.header("content-type"); type && type->rfind("application/json", 0) == 0) {
    if (const Bytes* body = req.bytes()) {
      // Works on a copy of the body, since the same call is given req, which holds the original.
      // On failure the request is rejected here and no step is posted.
      if (auto st = decode_invoke_body(Bytes(*body), *type, req); !st) {
        responder.reject(st.code());
        return future;
      }
    }
  }
  do_post([this, req = std::move(req), responder]() mutable {
    dispatch_invoke(std::move(req), responder);
  });
  return future;
}

// Has no time limit. While the loop runs, don't call it from the loop's own thread: it would block
// the very thread that must run the posted step.
InvokeAnswer HeadlessApp::invoke_wait(const std::string& label, const std::string& command,
                                      std::variant<Json, Bytes> payload,
                                      std::map<std::string, std::string> headers) {
  auto f = invoke(label, command, std::move(payload), std::move(headers));
  bool live;
  {
    std::lock_guard lock(mu_);
    // With a loop running, that loop serves the request and this just waits. Otherwise the queue
    // is pumped here, again and again, because the answer may come from a later step or another
    // thread.
    live = looping_;
  }
  while (!live && f.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) pump();
  return f.get();
}

// Pass at least one monitor: primary() and the fallback in monitor_at() take the first without
// checking.
void HeadlessApp::set_monitors(std::vector<Monitor> monitors) {
  std::lock_guard lock(mu_);
  monitors_ = std::move(monitors);
}

void HeadlessApp::set_cursor(Point p) {
  std::lock_guard lock(mu_);
  cursor_ = p;
}

Point HeadlessApp::cursor() const {
  std::lock_guard lock(mu_);
  return cursor_;
}

Monitor HeadlessApp::primary() const {
  std::lock_guard lock(mu_);
  return monitors_.front();
}

Monitor HeadlessApp::monitor_at(Point p) const {
  std::lock_guard lock(mu_);
  // Right and bottom edges are outside: on a 1920 wide frame at 0, x = 1919 matches and x = 1920
  // doesn't. Where frames overlap the first in the list wins, and a point on none gets the first
  // monitor.
  for (const auto& m : monitors_)
    if (p.x >= m.frame.x && p.x < m.frame.x + m.frame.width && p.y >= m.frame.y &&
        p.y < m.frame.y + m.frame.height)
      return m;
  return monitors_.front();
}

// Takes a Result, so a failed query can be set up as well as a yes or no.
void HeadlessApp::set_prefers_dark(Result<bool> dark) {
  std::lock_guard lock(mu_);
  prefers_dark_ = std::move(dark);
}

Result<bool> HeadlessApp::do_system_prefers_dark() const {
  std::lock_guard lock(mu_);
  return prefers_dark_;
}

void HeadlessApp::set_pick_folder_answer(Result<std::optional<std::filesystem::path>> a) {
  std::lock_guard lock(mu_);
  pick_answer_ = std::move(a);
}

void HeadlessApp::set_dialog_answer(Json a) {
  std::lock_guard lock(mu_);
  dialog_answer_ = std::move(a);
}

Result<DialogAnswer> HeadlessApp::do_show_dialog(const DialogRequest&) {
  // The request is ignored; the stored answer is given to every call until it is replaced.
  std::lock_guard lock(mu_);
  return dialog_answer_;
}

Result<std::optional<std::filesystem::path>> HeadlessApp::do_pick_folder(const std::string&) {
  std::lock_guard lock(mu_);
  return pick_answer_;
}

Status HeadlessApp::do_set_window_menu(const std::string& label,
                                       const std::vector<MenuItem>& menu) {
  std::lock_guard lock(mu_);
  // Replaces the label's earlier menu, without checking that such a window exists.
  menus_[label] = menu;
  return {};
}

std::map<std::string, std::vector<MenuItem>> HeadlessApp::menus() const {
  std::lock_guard lock(mu_);
  return menus_;
}

Status HeadlessApp::do_create_tray(const std::string& id, const Rgba& image,
                                   const std::string& tooltip) {
  std::lock_guard lock(mu_);
  // Creating a tray under an id in use replaces its image and tooltip; the two setters below
  // instead fail on an unknown id.
  trays_[id] = Tray{image, tooltip};
  return {};
}

Status HeadlessApp::do_set_tray_tooltip(const std::string& id, const std::string& tooltip) {
  std::lock_guard lock(mu_);
  auto it = trays_.find(id);
  if (it == trays_.end()) return error("tray icon not found");
  it->second.tooltip = tooltip;
  return {};
}

Status HeadlessApp::do_set_tray_image(const std::string& id, const Rgba& image) {
  std::lock_guard lock(mu_);
  auto it = trays_.find(id);
  if (it == trays_.end()) return error("tray icon not found");
  it->second.image = image;
  return {};
}

std::optional<HeadlessApp::Tray> HeadlessApp::tray(const std::string& id) const {
  std::lock_guard lock(mu_);
  auto it = trays_.find(id);
  if (it == trays_.end()) return std::nullopt;
  return it->second;
}

Status HeadlessApp::do_open_url(const std::string& url) {
  std::lock_guard lock(mu_);
  // The URL is noted for opened_urls() and nothing is opened; do_reveal_path() treats paths the
  // same way.
  opened_.push_back(url);
  return {};
}

std::vector<std::string> HeadlessApp::opened_urls() const {
  std::lock_guard lock(mu_);
  return opened_;
}

Status HeadlessApp::do_reveal_path(const std::filesystem::path& path) {
  std::lock_guard lock(mu_);
  revealed_.push_back(path);
  return {};
}

std::vector<std::filesystem::path> HeadlessApp::revealed_paths() const {
  std::lock_guard lock(mu_);
  return revealed_;
}

}  // namespace vantor::shell
