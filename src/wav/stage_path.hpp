// How the post-pass names the file a stage writes: the input's stem plus a suffix, beside the
// input.
#pragma once

#include <string>

namespace vantor::wav {

// "<parent>/<stem><suffix>"; the stem is the file name without its last extension ("recording"
// when the path has no file name or the stem is not valid UTF-8); the parent is "." when the path
// has none.
std::string stage_output_path(const std::string& input, const std::string& suffix);

// The path's folder ("." when it has none) and stem, by the rule above.
std::string path_parent(const std::string& path);
std::string path_stem(const std::string& path);

}  // namespace vantor::wav
