// The recognizer's vocabulary: "vocab.txt", one "<token> <id>" per line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace sayvel::decode {

// Ids above this are refused: the table is allocated up to the largest id, and a real vocabulary
// holds a few thousand entries.
inline constexpr size_t kMaxTokenId = 1'048'576;

struct Vocabulary {
  std::vector<std::string> tokens;  // token text by id; ids no line names hold ""
  std::optional<size_t> blank;      // id of "<blk>"
};

vantor::Result<Vocabulary> parse_vocabulary(std::string_view text);
vantor::Result<Vocabulary> load_vocabulary(const std::filesystem::path& path);

}  // namespace sayvel::decode
