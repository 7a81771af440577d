/*
 * Checks that a registry keyed by type keeps the first object it is given, returns null or ends
 * the process for a missing one, and that a lock still opens after its holder throws.
 */
#include "core/states.hpp"

#include <gtest/gtest.h>

using namespace vantor;

namespace {
struct Alpha {
  int v = 1;
};
struct Beta {
  std::string s = "b";
};
}  // namespace

TEST(StateRegistry, LooksUpByTypeAndKeepsTheFirst) {
  StateRegistry reg;
  EXPECT_EQ(reg.try_get<Alpha>(), nullptr);
  EXPECT_TRUE(reg.emplace<Alpha>());
  EXPECT_TRUE(reg.emplace<Beta>());
  // Refused as a duplicate, so v stays 1 and never becomes 7.
  EXPECT_FALSE(reg.manage(std::make_shared<Alpha>(Alpha{7})));
  EXPECT_EQ(reg.get<Alpha>().v, 1);
  EXPECT_EQ(reg.get<Beta>().s, "b");
  reg.get<Alpha>().v = 3;
  EXPECT_EQ(reg.try_get<Alpha>()->v, 3);
}

TEST(StateRegistryDeathTest, LookupBeforeRegistrationStops) {
  StateRegistry reg;
  EXPECT_DEATH(reg.get<Alpha>(), "state not managed");
}

TEST(Locked, SurvivesAThrowingHolder) {
  Locked<int> v(5);
  EXPECT_THROW(v.with([](int& x) {
    x = 6;
    throw std::runtime_error("holder died");
  }),
               std::runtime_error);
  EXPECT_EQ(v.snapshot(), 6);
}
