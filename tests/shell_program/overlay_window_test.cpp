// The meeting overlay in the whole program: where a new overlay opens, and the window it is.
#include "meeting_detect/overlay_ops.hpp"
#include "tests/shell_program/program_harness.hpp"

using namespace vantor;
using vantor::testing::ProgramOnGtk;

namespace {

struct Placement {
  const char* what;
  const char* scale;  // GDK_SCALE of the program
  const char* saved;  // the position file's text
  int x, y;           // where the overlay's window lands on the X screen (physical pixels)
};
void PrintTo(const Placement& p, std::ostream* os) {
  *os << p.saved << " at scale " << p.scale;
}

// The test display is one monitor of 1280 x 1024 physical pixels.
const Placement kPlacements[] = {
    {"SavedPlace", "1", R"({"x":1000.0,"y":500.0})", 988, 488},
    {"SavedPlaceClampedOntoTheMonitor", "1", R"({"x":5000,"y":5000})", 1280 - 232, 1024 - 80},
    // At scale 2 the monitor is 640 x 512 logical pixels: (988, 488) is clamped to (408, 432).
    {"SavedPlaceAtScaleTwo", "2", R"({"x":1000.0,"y":500.0})", 2 * 408, 2 * 432},
};

// Root coordinates of the window's top-left corner, as the X server has it.
std::pair<int, int> on_screen(ProgramOnGtk& p, const std::string& label) {
  int x = -1, y = -1;
  ::Window child;
  Display* d = p.xdisplay();
  vantor::testing::XErrorTrap trap;
  if (::Window w = p.xid(label))
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return {x, y};
}

// The window-manager functions the window offers (Motif hints); nothing when it sets none.
std::optional<long> wm_functions(ProgramOnGtk& p, const std::string& label) {
  Display* d = p.xdisplay();
  Atom hints = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  std::optional<long> out;
  vantor::testing::XErrorTrap trap;
  if (XGetWindowProperty(d, p.xid(label), hints, 0, 5, False, AnyPropertyType, &type, &format, &n,
                         &after, &data) == Success &&
      data && n >= 2) {
    const auto* v = reinterpret_cast<const long*>(data);
    if (v[0] & 1) out = v[1];  // the functions member is set
  }
  if (data) XFree(data);
  return out;
}

}  // namespace

class ProgramOverlayPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(ProgramOverlayPlacement, ANewOverlayOpensAtItsSavedPlaceOnItsMonitor) {
  setenv("GDK_SCALE", GetParam().scale, 1);
  ProgramOnGtk program;
  program.write_data_file("meeting-overlay-pill-position.json", GetParam().saved);
  ASSERT_TRUE(program.run([&](ProgramOnGtk& p) {
    // What the detection loop does when a meeting goes live.
    meeting_detect::show_meeting_overlay(p.app());
    ASSERT_TRUE(p.wait_until([&] { return p.viewable("overlay"); }));
    std::pair<int, int> at;
    bool placed = p.wait_until([&] {
      at = on_screen(p, "overlay");
      return at == std::pair{GetParam().x, GetParam().y};
    });
    EXPECT_TRUE(placed) << "at " << at.first << "," << at.second;
  }));
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramOverlayPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ProgramOverlayWindow, OffersNeitherMinimizeNorCloseAndTakesNoFocus) {
  ProgramOnGtk program;
  ASSERT_TRUE(program.run([&](ProgramOnGtk& p) {
    meeting_detect::show_meeting_overlay(p.app());
    ASSERT_TRUE(p.wait_until([&] { return p.viewable("overlay") && p.viewable("main"); }));
    auto flags = p.on_main([&] {
      GtkWindow* o = GTK_WINDOW(p.widget_of("overlay"));
      return std::vector<bool>{
          static_cast<bool>(gtk_window_get_deletable(o)),
          static_cast<bool>(gtk_window_get_decorated(o)),
          static_cast<bool>(gtk_window_get_resizable(o)),
          // Shown without taking the focus, yet a click can give it the keyboard.
          static_cast<bool>(gtk_window_get_focus_on_map(o)),
          static_cast<bool>(gtk_window_get_accept_focus(o)),
          static_cast<bool>(gtk_window_get_skip_taskbar_hint(o)),
          static_cast<bool>(gtk_window_get_deletable(GTK_WINDOW(p.widget_of("main")))),
      };
    });
    ASSERT_TRUE(flags);
    EXPECT_EQ(*flags, (std::vector<bool>{false, false, false, false, true, true, true}));

    auto functions = p.on_main([&] { return wm_functions(p, "overlay"); });
    ASSERT_TRUE(functions && *functions) << "the overlay sets no window-manager functions";
    // With the "all" bit set, the other bits are the functions taken away.
    const long all = GDK_FUNC_ALL, taken = GDK_FUNC_MINIMIZE | GDK_FUNC_CLOSE;
    EXPECT_EQ(**functions & (all | taken), all | taken);
    EXPECT_EQ(**functions & (GDK_FUNC_MOVE | GDK_FUNC_MAXIMIZE), 0);
    // The main window keeps every function.
    auto main_functions = p.on_main([&] { return wm_functions(p, "main"); });
    ASSERT_TRUE(main_functions);
    EXPECT_FALSE(main_functions->has_value() && (**main_functions & taken)) << **main_functions;
  }));
}
