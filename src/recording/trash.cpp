/*
 * Moves a file or folder to the desktop trash through GIO and reduces the outcome to a plain
 * Status.
 */
#include "recording/trash.hpp"

#include <gio/gio.h>

#include <string>

namespace vantor::recording {
namespace {

class GioTrash final : public Trash {
 public:
  Status trash(const std::filesystem::path& path) override {
    GFile* file = g_file_new_for_path(path.c_str());
    GError* err = nullptr;
    gboolean moved = g_file_trash(file, nullptr, &err);
    g_object_unref(file);
    if (moved) return {};
    // GIO's own error is freed and its text dropped; callers see this one code whatever the cause.
    std::string code = "trash_failed";
    if (err) g_error_free(err);
    return error(code);
  }
};

}  // namespace

std::shared_ptr<Trash> desktop_trash() {
  return std::make_shared<GioTrash>();
}

}  // namespace vantor::recording
