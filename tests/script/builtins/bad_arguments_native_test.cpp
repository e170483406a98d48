// The builtins without a Windows dependency with null arguments, under the sanitizers:
// called as the dispatcher calls them, each gives its failure result and touches nothing.
#include <gtest/gtest.h>

#include "script/vm/thread_slots.h"
#include "tests/script/builtins/bad_argument_cases.h"

// strtok keeps its state per script thread; here every call is slot 0's.
int CurrentScriptSlot() { return 0; }
bool AddSlotStartedHook(SlotStartedHook) { return true; }

namespace {
TEST(BadArguments, NullArgumentsGiveTheFailureResult) {
  BadArgumentBuffers buffers;
  for (BadArgumentCase& c : PortableBadArgumentCases(buffers)) {
    c.args.resize(8);  // the words a caller's frame has above its arguments
    EXPECT_EQ(c.handler(c.args.data()), c.expected) << c.name;
  }
  EXPECT_TRUE(buffers.TargetUntouched());
  EXPECT_STREQ(buffers.text, "text");
}
}  // namespace
