// gtk_storage_probe write|read DIR OUT: one run of the program's web views on DIR's data folder;
// writes (or reads) a local-storage value and puts what the page saw into OUT.
#include <fstream>

#include "tests/shell/gtk_harness.hpp"

using namespace vantor::shell;
using namespace vantor::shell::testing;

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  std::string mode = argv[1];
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
