// gtk_storage_probe write|read|restart DIR OUT: one run of the program's web views on DIR's data
// folder. write/read: a local-storage value, and what the page saw goes into OUT. restart: the
// page asks for a restart; the new process image puts "restarted" into OUT.
#include <cstdlib>
#include <fstream>

#include "tests/shell/gtk_harness.hpp"

using namespace vantor::shell;
using namespace vantor::shell::testing;

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  std::string mode = argv[1];
  if (mode == "restart") {
    bool second = getenv("VANTOR_PROBE_RESTARTED") != nullptr;
    setenv("VANTOR_PROBE_RESTARTED", "1", 1);
    GtkHarness h(std::filesystem::path(argv[2]) / "com.vantor.desktop",
                 std::vector<std::string>(argv, argv + argc));
    bool ok = h.run(
        [&](App& a) {
          (void)a.create_window(page("main", second ? "/?case=ready" : "/?case=restart"));
        },
        [&](App&, const Report&) { return true; });
    if (second) std::ofstream(argv[3]) << "restarted";
    return ok ? 0 : 1;  // the first run never gets here: the restart replaced it
  }
  GtkHarness h(std::filesystem::path(argv[2]) / "com.vantor.desktop");
  std::string url =
      mode == "write" ? "/?case=storage-write&value=token-5521" : "/?case=storage-read";
  std::string seen;
  bool ok = h.run([&](App& a) { (void)a.create_window(page("main", url)); },
                  [&](App&, const Report& r) {
                    const Json& v =
                        r.payload.contains("written") ? r.payload["written"] : r.payload["read"];
                    seen = v.is_string() ? v.get<std::string>() : "null";
                    return true;
                  });
  std::ofstream(argv[3]) << seen;
  return ok ? 0 : 1;
}
