// The desktop's trash, behind an interface so that tests can watch what goes there.
#pragma once

#include <filesystem>
#include <memory>

#include "core/result.hpp"

namespace vantor::recording {

class Trash {
 public:
  virtual ~Trash() = default;
  // Moves one file or folder to the trash; an error when the trash refuses it.
  virtual Status trash(const std::filesystem::path& path) = 0;
};

// The freedesktop trash of the user's data folder, through GIO.
std::shared_ptr<Trash> desktop_trash();

// Registered by tests that want another trash than the desktop's.
struct TrashOverride {
  std::shared_ptr<Trash> trash;
};

}  // namespace vantor::recording
