// The row teams' idle workers wait passively: the policy is in the environment before the
// OpenMP library reads it at start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "graphics/copy/copy_rows.h"

namespace {

TEST(CopyRows, IdleWorkersWaitPassively) {
  const char* policy = std::getenv("OMP_WAIT_POLICY");
  ASSERT_NE(policy, nullptr);
  EXPECT_STREQ(policy, "PASSIVE");
  EXPECT_GE(CopyTeamSize(), 1);
}

}  // namespace
