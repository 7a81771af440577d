#include <gtest/gtest.h>

#include "speech/onnx/parakeet.hpp"

namespace {

TEST(CleanSpaces, Table) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" Hello , world", "Hello, world"},
      {"a  b", "a b"},
      {"a ", "a"},
      {"a\tb", "a b"},
      {"  a", " a"},
      {" a", "a"},
      {"", ""},
      {" ", ""},
      {"a .", "a."},
      {"a\u00A0b", "a b"},                     // no-break space is white space
      {"x\u3000.", "x."},                      // ideographic space before punctuation goes
      {"a \u00E9t\u00E9", "a \u00E9t\u00E9"},  // letters beyond ASCII are word characters
      {"a 5", "a 5"},
      {"a _b", "a _b"},
      {"a\n\nb", "a b"},
  };
  for (const auto& [in, want] : cases) {
    EXPECT_EQ(sayvel::onnx::clean_spaces(in), want) << "[" << in << "]";
  }
}

}  // namespace
