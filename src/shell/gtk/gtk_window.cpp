/*
 * Builds and drives one top-level GTK window around a WebKit web view, and passes GTK and WebKit
 * signals on to the application object. build() comes first: it creates the widgets, connects the
 * signals and starts the first page load, and the other methods then act on the stored widget
 * pointers. Those pointers also serve as the liveness flag, because on_destroyed() nulls them and
 * methods that need a widget then return an error. A polite close goes through request_close(),
 * where a handler can veto it. Once built, a window reports and takes positions and sizes in
 * device pixels, converted by scale() from GTK's logical ones.
 */
#include "shell/gtk/gtk_window.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/gtk/gtk_app.hpp"

namespace vantor::shell {
namespace {

bool of_origin(const std::string& u, const std::string& origin) {
  return !origin.empty() && u.size() >= origin.size() && u.compare(0, origin.size(), origin) == 0 &&
         (u.size() == origin.size() || u[origin.size()] == '/');
}

// A view that has loaded nothing yet reports a null URI, which counts as not ours.
bool same_origin_ours(const char* uri) {
  return uri && of_origin(uri, kPageOrigin);
}

bool of_frame_origin(const GtkApp& app, const std::string& uri) {
  for (const auto& o : app.config().frame_origins)
    if (of_origin(uri, o)) return true;
  return false;
}

std::string scheme_of(const std::string& uri) {
  auto colon = uri.find(':');
  if (colon == std::string::npos) return {};
  std::string s = uri.substr(0, colon);
  // tolower() is undefined for negative values, and char may be signed, hence the cast to unsigned
  // char first.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Returning TRUE tells WebKit the decision was made here; FALSE leaves it to the default handling.
// The order of the tests matters: new windows are turned away before the address is checked
// against our pages, so even one of our own pages cannot open in a second view.
gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  auto* app = static_cast<GtkApp*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // A frame origin may load in any frame as far as the request goes; its page never becomes
    // the window's own document.
    auto* res = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(res);
    const char* got = response ? webkit_uri_response_get_uri(response) : nullptr;
    // The navigation step below does not look at which frame is loading, so it lets a frame origin
    // through for both. The response is where the main document can be told apart from a frame.
    if (webkit_response_policy_decision_is_main_frame_main_resource(res) && got &&
        of_frame_origin(*app, got)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }
  // Both remaining types, navigation and new window, carry a navigation decision, so one cast
  // serves them.
  auto* nav = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nav);
  WebKitURIRequest* req = webkit_navigation_action_get_request(action);
  // A null URI becomes an empty string, matches none of the allowed cases and ends up ignored.
  std::string uri = webkit_uri_request_get_uri(req) ? webkit_uri_request_get_uri(req) : "";
  std::string scheme = scheme_of(uri);
  // Both conditions are needed: a script can trigger a link click without the user, and that must
  // not launch the browser.
  bool user_link =
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
      webkit_navigation_action_is_user_gesture(action);
  // Only these schemes are handed to the desktop; a clicked "file:" link, for instance, is simply
  // dropped.
  bool external = scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "webcal";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // No page opens a window of its own; a clicked outside link goes to the browser.
    if (user_link && external) (void)app->open_url(uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // Our pages, and the frames a page builds itself (blank, srcdoc, data, blob) which have no
  // origin of ours and so can invoke nothing.
  if (same_origin_ours(uri.c_str()) || scheme == "about" || scheme == "data" || scheme == "blob") {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // A frame origin's page loads where a page put it (the site preview); one clicked still goes to
  // the browser like any outside link.
  if (!user_link && of_frame_origin(*app, uri)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // Nothing that gets this far loads in the view. A clicked https link goes to the browser, while
  // a script redirect to the same address does nothing. The result of open_url() is discarded, so
  // a failure to open is not reported to the page.
  if (user_link && external) (void)app->open_url(uri);
  (void)view;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;  // no new windows
}

// Grants media capture, clipboard and device listing to a view showing one of our pages. Other
// kinds, such as geolocation, are denied whoever asks. Each request is answered at once, so TRUE
// keeps WebKit from applying its default.
gboolean on_permission(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  bool ours = same_origin_ours(webkit_web_view_get_uri(view));
  bool kind_ok = WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) ||
                 WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request) ||
                 WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request);
  if (ours && kind_ok)
    webkit_permission_request_allow(request);
  else
    webkit_permission_request_deny(request);
  return TRUE;
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  // WebKit also sends the finished event after a failed load, so it means that loading ended, not
  // that the page arrived.
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto* app = static_cast<GtkApp*>(data);
  PageLoad load;
  load.label = app->label_of(view);
  const char* uri = webkit_web_view_get_uri(view);
  load.url = uri ? uri : "";
  load.finished = true;
  app->handle_page_load(load);
}

// The window manager's close (its frame button or a key such as Alt+F4). Some window managers
// offer it even where the window took the close function away, so it is refused here as well.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  // TRUE in both cases stops GTK's default handler, which would destroy the window and make a veto
  // in request_close() useless.
  auto* w = static_cast<GtkShellWindow*>(data);
  if (w->options().closable) w->request_close();
  return TRUE;  // request_close destroys the window itself when nothing prevented it
}

void on_destroy(GtkWidget*, gpointer data) {
  static_cast<GtkShellWindow*>(data)->on_destroyed();
}

// GTK sets the close function from "deletable" while it realizes the window; this runs after it
// and adds the minimize function, which GTK has no property for.
void on_realized(GtkWidget* widget, gpointer data) {
  // This is the window's own options_, not a copy, so the flags are read as they stand when the
  // window is realized.
  const auto* o = static_cast<const WindowOptions*>(data);
  GdkWindow* gw = gtk_widget_get_window(widget);
  // When both functions are wanted, whatever GTK has set already is left alone.
  if (!gw || (o->minimizable && o->closable)) return;
  int removed = 0;
  if (!o->minimizable) removed |= GDK_FUNC_MINIMIZE;
  if (!o->closable) removed |= GDK_FUNC_CLOSE;
  // With GDK_FUNC_ALL set, the other bits name the functions taken away.
  gdk_window_set_functions(gw, static_cast<GdkWMFunction>(GDK_FUNC_ALL | removed));
}

gboolean on_view_press(GtkWidget*, GdkEventButton* e, gpointer data) {
  // A double click also arrives as an extra event of type GDK_2BUTTON_PRESS, which is skipped.
  // Root coordinates are kept because the move drag in do_start_dragging() expects them.
  if (e->type == GDK_BUTTON_PRESS)
    static_cast<GtkShellWindow*>(data)->on_press(
        {static_cast<int>(e->x_root), static_cast<int>(e->y_root), e->button, e->time});
  return FALSE;  // the page still gets the press
}

gboolean on_view_release(GtkWidget*, GdkEventButton*, gpointer data) {
  static_cast<GtkShellWindow*>(data)->on_release();
  return FALSE;
}

// GDK gives logical coordinates, so everything is multiplied by the monitor's scale: a 1920x1080
// area at x 1920 with scale 2 becomes 3840x2160 at x 3840. A null monitor gives a default Monitor,
// and a missing model an empty name.
Monitor monitor_info(GdkMonitor* m) {
  Monitor out;
  if (!m) return out;
  GdkRectangle geo, work;
  gdk_monitor_get_geometry(m, &geo);
  gdk_monitor_get_workarea(m, &work);
  double s = gdk_monitor_get_scale_factor(m);
  const char* model = gdk_monitor_get_model(m);
  out.name = model ? model : "";
  out.frame = {geo.x * s, geo.y * s, geo.width * s, geo.height * s};
  out.work_area = {work.x * s, work.y * s, work.width * s, work.height * s};
  out.scale = s;
  return out;
}

}  // namespace

// Keeps only a reference to the application, which must outlive the window. The widgets are made
// later, in build().
GtkShellWindow::GtkShellWindow(GtkApp& app, WindowOptions options)
    : Window(options.label, options), app_(app) {}

GtkShellWindow::~GtkShellWindow() = default;

// The signals are connected before the window is shown and before the load starts, so the first
// realize, navigation and load events already reach their handlers.
Status GtkShellWindow::build() {
  const auto& o = options_;
  win_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* w = GTK_WINDOW(win_);
  gtk_window_set_title(w, o.title.c_str());
  gtk_window_set_default_size(w, static_cast<int>(o.size.width), static_cast<int>(o.size.height));
  if (o.min_size) {
    GdkGeometry g{};
    g.min_width = static_cast<int>(o.min_size->width);
    g.min_height = static_cast<int>(o.min_size->height);
    gtk_window_set_geometry_hints(w, nullptr, &g, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_resizable(w, o.resizable);
  // GTK sizes a fixed-size window from its content, and a web view asks for nothing, so the
  // default size alone would give way to GTK's 200-pixel fallback (the 80-pixel widget).
  if (!o.resizable)
    gtk_widget_set_size_request(win_, static_cast<int>(o.size.width),
                                static_cast<int>(o.size.height));
  gtk_window_set_deletable(w, o.closable);
  // Connected to run after GTK's own realize handler, which would otherwise overwrite the
  // functions set there.
  g_signal_connect_after(win_, "realize", G_CALLBACK(on_realized), &options_);
  gtk_window_set_decorated(w, o.decorations);
  gtk_window_set_keep_above(w, o.always_on_top);
  gtk_window_set_skip_taskbar_hint(w, o.skip_taskbar);
  gtk_window_set_skip_pager_hint(w, o.skip_taskbar);
  // Not taking the focus when shown still leaves it focusable: a click gives it the keyboard.
  gtk_window_set_focus_on_map(w, o.focus);
  if (o.visible_on_all_workspaces) gtk_window_stick(w);
  // An explicit position wins over centring; with neither, placement is left to the window
  // manager.
  if (o.position)
    gtk_window_move(w, static_cast<int>(o.position->x), static_cast<int>(o.position->y));
  else if (o.center)
    gtk_window_set_position(w, GTK_WIN_POS_CENTER);
  if (o.transparent) {
    // The visual has to be set before the window is realized. Without an RGBA visual on the screen
    // the default one stays. App-paintable keeps GTK from drawing the theme background over the
    // transparent area.
    GdkScreen* screen = gtk_widget_get_screen(win_);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen)) gtk_widget_set_visual(win_, visual);
    gtk_widget_set_app_paintable(win_, TRUE);
  }

  // The bridge script carries this window's label and runs before the page's own scripts. It goes
  // into the top frame only, so embedded frames do not get it.
  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  std::string script = bridge_script(label_);
  WebKitUserScript* us =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(ucm, us);
  webkit_user_script_unref(us);

  // The context and the content manager can be given only at construction, hence g_object_new().
  // The view takes its own reference to the manager, so ours is released right after.
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app_.web_context(),
                                       "user-content-manager", ucm, nullptr));
  g_object_unref(ucm);
  // The view gets its own copy of the label, freed together with it.
  g_object_set_data_full(G_OBJECT(view_), "vantor-label", g_strdup(label_.c_str()), g_free);
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  // This only makes the capture API available to pages; each request still has to pass
  // on_permission().
  webkit_settings_set_enable_media_stream(settings, TRUE);
  webkit_settings_set_enable_webaudio(settings, TRUE);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_media_playback_requires_user_gesture(settings, FALSE);
  // The view paints an opaque background by default, which would hide the window's transparency.
  if (o.transparent) {
    GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &clear);
  }

  // The user data differs between handlers: some cast it to GtkApp, others to GtkShellWindow. The
  // pointer is untyped, so the compiler will not notice a mismatch.
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), &app_);
  g_signal_connect(view_, "create", G_CALLBACK(on_create), nullptr);
  g_signal_connect(view_, "permission-request", G_CALLBACK(on_permission), nullptr);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), &app_);
  g_signal_connect(view_, "button-press-event", G_CALLBACK(on_view_press), this);
  g_signal_connect(view_, "button-release-event", G_CALLBACK(on_view_release), this);
  g_signal_connect(win_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(win_, "destroy", G_CALLBACK(on_destroy), this);

  // The view is packed from the end and expands, so a menu bar packed later from the start by
  // set_menu() sits above it at its natural height.
  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_end(GTK_BOX(box_), GTK_WIDGET(view_), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(win_), box_);
  // Showing the box rather than the window leaves a window with visible off hidden, while
  // do_show() later needs to show only the top level.
  gtk_widget_show_all(box_);
  if (o.visible) gtk_widget_show(win_);

  // An empty address becomes "/" and "settings" becomes "/settings". Without the slash the text
  // would run into the origin and fail same_origin_ours().
  std::string url = o.url.empty() ? "/" : o.url;
  if (url.front() != '/') url = "/" + url;
  webkit_web_view_load_uri(view_, (std::string(kPageOrigin) + url).c_str());
  return {};
}

// Destroying the old bar also takes it out of the box, so at most one is shown. The box owns the
// new one from here on.
void GtkShellWindow::set_menu(GtkWidget* menubar) {
  if (!box_) return;
  if (menubar_) gtk_widget_destroy(menubar_);
  menubar_ = menubar;
  gtk_box_pack_start(GTK_BOX(box_), menubar_, FALSE, FALSE, 0);
  gtk_widget_show_all(menubar_);
}

void GtkShellWindow::request_close() {
  if (!win_) return;
  WindowEvent ev;
  ev.kind = WindowEvent::Kind::CloseRequested;
  ev.label = label_;
  app_.handle_window_event(ev);
  // The handlers run inside the call above and may destroy the window themselves, so win_ is
  // checked again before it is used.
  if (ev.close_prevented || !win_) return;
  gtk_widget_destroy(win_);
}

void GtkShellWindow::on_destroyed() {
  // Cleared before anything else is called, so a handler that calls back into this window gets an
  // error instead of touching a dead widget.
  win_ = nullptr;
  box_ = nullptr;
  menubar_ = nullptr;
  view_ = nullptr;
  // The label is free from here on: a window built next with it is a new one.
  app_.window_gone(label_);
  WindowEvent ev;
  ev.kind = WindowEvent::Kind::Destroyed;
  ev.label = label_;
  app_.handle_window_event(ev);
}

Status GtkShellWindow::gone() const {
  return error("window destroyed");
}

// Falls back to 1 without a window, which do_cursor_position() relies on because it does not check
// win_.
double GtkShellWindow::scale() const {
  return win_ ? gtk_widget_get_scale_factor(win_) : 1.0;
}

Status GtkShellWindow::do_show() {
  if (!win_) return gone();
  gtk_widget_show(win_);
  return {};
}

Status GtkShellWindow::do_hide() {
  if (!win_) return gone();
  gtk_widget_hide(win_);
  return {};
}

// Success means the request was made, not that the window closed: a handler may have prevented it.
Status GtkShellWindow::do_close() {
  if (!win_) return gone();
  request_close();
  return {};
}

// Unlike do_close(), this sends no close request first, so nothing can veto it.
Status GtkShellWindow::do_destroy() {
  if (!win_) return gone();
  gtk_widget_destroy(win_);
  return {};
}

// Presenting also shows a hidden window and restores a minimized one, besides raising it.
Status GtkShellWindow::do_set_focus() {
  if (!win_) return gone();
  gtk_window_present(GTK_WINDOW(win_));
  return {};
}

Status GtkShellWindow::do_unminimize() {
  if (!win_) return gone();
  gtk_window_deiconify(GTK_WINDOW(win_));
  return {};
}

// This is GTK's shown flag, so a minimized or fully covered window still counts as visible.
Result<bool> GtkShellWindow::do_is_visible() const {
  if (!win_) return gone().error();
  return static_cast<bool>(gtk_widget_get_visible(win_));
}

// The caller must have checked win_. On screen, the result includes the window manager's frame; a
// hidden or unrealized window has none, so GTK's own position and size stand in. Values are
// logical pixels, which the callers scale.
Rect GtkShellWindow::frame() const {
  GdkRectangle r{0, 0, 0, 0};
  GdkWindow* gw = gtk_widget_get_window(win_);
  if (gw && gtk_widget_get_visible(win_)) {
    gdk_window_get_frame_extents(gw, &r);
  } else {
    gtk_window_get_position(GTK_WINDOW(win_), &r.x, &r.y);
    gtk_window_get_size(GTK_WINDOW(win_), &r.width, &r.height);
  }
  return Rect{static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.width),
              static_cast<double>(r.height)};
}

Result<Point> GtkShellWindow::do_outer_position() const {
  if (!win_) return gone().error();
  const double s = scale();
  const Rect r = frame();
  return Point{r.x * s, r.y * s};
}

Result<Size> GtkShellWindow::do_outer_size() const {
  if (!win_) return gone().error();
  const double s = scale();
  const Rect r = frame();
  return Size{r.width * s, r.height * s};
}

// The origin of the GDK window is the top left of the content, inside the window manager's frame.
// Before the window is realized there is no such origin, so the outer position is given.
Result<Point> GtkShellWindow::do_inner_position() const {
  if (!win_) return gone().error();
  GdkWindow* gw = gtk_widget_get_window(win_);
  double s = scale();
  if (!gw) return do_outer_position();
  int x = 0, y = 0;
  gdk_window_get_origin(gw, &x, &y);
  return Point{x * s, y * s};
}

Result<Size> GtkShellWindow::do_inner_size() const {
  if (!win_) return gone().error();
  int w = 0, h = 0;
  gtk_window_get_size(GTK_WINDOW(win_), &w, &h);
  double s = scale();
  return Size{w * s, h * s};
}

// Takes device pixels and truncates to whole logical ones: x 201 at scale 2 becomes 100, which
// corresponds to 200 when read back.
Status GtkShellWindow::do_set_position(Point p) {
  if (!win_) return gone();
  double s = scale();
  gtk_window_move(GTK_WINDOW(win_), static_cast<int>(p.x / s), static_cast<int>(p.y / s));
  return {};
}

Status GtkShellWindow::do_set_size(Size sz) {
  if (!win_) return gone();
  double s = scale();
  // GTK accepts only positive sizes, and the division can round down to zero: 1 pixel at scale 2
  // gives 0, raised to 1.
  const int w = std::max(1, static_cast<int>(sz.width / s));
  const int h = std::max(1, static_cast<int>(sz.height / s));
  // A fixed-size window follows its size request, as set in build(), so resizing alone would have
  // no effect.
  if (!gtk_window_get_resizable(GTK_WINDOW(win_))) gtk_widget_set_size_request(win_, w, h);
  gtk_window_resize(GTK_WINDOW(win_), w, h);
  return {};
}

Status GtkShellWindow::do_set_always_on_top(bool on) {
  if (!win_) return gone();
  gtk_window_set_keep_above(GTK_WINDOW(win_), on);
  // Keeps options() in step with what was last asked for.
  options_.always_on_top = on;
  return {};
}

Status GtkShellWindow::do_set_background_color(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (!view_) return gone();
  // Maps bytes to the 0 to 1 range, so 51 becomes 0.2. A see-through colour shows the desktop only
  // if the window was built transparent.
  GdkRGBA c{r / 255.0, g / 255.0, b / 255.0, a / 255.0};
  webkit_web_view_set_background_color(view_, &c);
  return {};
}

Result<Monitor> GtkShellWindow::do_current_monitor() const {
  if (!win_) return gone().error();
  GdkDisplay* d = gtk_widget_get_display(win_);
  GdkWindow* gw = gtk_widget_get_window(win_);
  // An unrealized window is on no monitor yet, so the primary one is used. A display may have no
  // primary, in which case the first monitor is taken.
  GdkMonitor* m =
      gw ? gdk_display_get_monitor_at_window(d, gw) : gdk_display_get_primary_monitor(d);
  if (!m) m = gdk_display_get_monitor(d, 0);
  if (!m) return error("no monitor");
  return monitor_info(m);
}

// Asks the default display rather than win_, so it still works after the window is destroyed.
Result<Monitor> GtkShellWindow::do_primary_monitor() const {
  GdkDisplay* d = gdk_display_get_default();
  if (!d) return error("no display");
  GdkMonitor* m = gdk_display_get_primary_monitor(d);
  if (!m) m = gdk_display_get_monitor(d, 0);
  if (!m) return error("no monitor");
  return monitor_info(m);
}

Result<std::vector<Monitor>> GtkShellWindow::do_available_monitors() const {
  GdkDisplay* d = gdk_display_get_default();
  if (!d) return error("no display");
  std::vector<Monitor> out;
  for (int i = 0; i < gdk_display_get_n_monitors(d); ++i)
    out.push_back(monitor_info(gdk_display_get_monitor(d, i)));
  return out;
}

Result<Point> GtkShellWindow::do_cursor_position() const {
  GdkDisplay* d = gdk_display_get_default();
  if (!d) return error("no display");
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(d));
  if (!pointer) return error("no pointer");
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  // The pointer may be on another monitor, but this window's scale is applied, matching the
  // window's own coordinates.
  double s = scale();
  return Point{x * s, y * s};
}

Status GtkShellWindow::do_start_dragging() {
  if (!win_) return gone();
  // The page asks only once its pointerdown has gone through the web process, by which time the
  // pointer may be well on its way; starting from the press keeps the grabbed spot under it.
  if (press_) {
    // Copied out first because the reset below ends the stored value. Clearing it also keeps a
    // later call from reusing an old press.
    const Press p = *press_;
    // The window manager takes the pointer from here, so the release may never reach the page.
    press_.reset();
    gtk_window_begin_move_drag(GTK_WINDOW(win_), static_cast<int>(p.button), p.x_root, p.y_root,
                               p.time);
    return {};
  }
  // With no recorded press, the drag starts from the pointer's present position as if by button 1.
  // There is no event to take a time from, hence GDK_CURRENT_TIME.
  GdkDisplay* d = gtk_widget_get_display(win_);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(d));
  int x = 0, y = 0;
  if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(GTK_WINDOW(win_), 1, x, y, GDK_CURRENT_TIME);
  return {};
}

Status GtkShellWindow::do_web_edit(const std::string& command) {
  if (!view_) return gone();
  // The command is a WebKit editing command name such as "Copy". It is only sent to the web
  // process, so success does not say that it had an effect.
  webkit_web_view_execute_editing_command(view_, command.c_str());
  return {};
}

Result<WindowState> GtkShellWindow::do_state() const {
  if (!win_) return gone().error();
  WindowState st;
  GdkWindow* gw = gtk_widget_get_window(win_);
  st.focused = gtk_window_is_active(GTK_WINDOW(win_));
  // Before the window is realized there is no state to read, and these three flags keep their
  // defaults.
  if (gw) {
    GdkWindowState s = gdk_window_get_state(gw);
    st.maximized = s & GDK_WINDOW_STATE_MAXIMIZED;
    st.minimized = s & GDK_WINDOW_STATE_ICONIFIED;
    st.fullscreen = s & GDK_WINDOW_STATE_FULLSCREEN;
  }
  return st;
}

Status GtkShellWindow::do_toggle_maximize() {
  if (!win_) return gone();
  // The window manager carries out the change later, so do_state() called right after may still
  // show the old state.
  if (gtk_window_is_maximized(GTK_WINDOW(win_)))
    gtk_window_unmaximize(GTK_WINDOW(win_));
  else
    gtk_window_maximize(GTK_WINDOW(win_));
  return {};
}

Result<std::string> GtkShellWindow::do_title() const {
  if (!win_) return gone().error();
  const char* t = gtk_window_get_title(GTK_WINDOW(win_));
  // Building a std::string from a null pointer is undefined, so an unset title becomes an empty
  // one.
  return std::string(t ? t : "");
}

}  // namespace vantor::shell
