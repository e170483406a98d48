// The builtin table, made from builtin_list.h, and the trap handler that dispatches over it.
#include "script/builtins/dispatcher.h"

namespace {
#define BUILTIN_NUMBER(number, name, count, yield, prototype) number,
constexpr int kListedNumbers[] = {BUILTIN_LIST(BUILTIN_NUMBER)};
#undef BUILTIN_NUMBER

// The table entries don't store their number, so position alone ties a number to its handler. A
// list whose sixth row said 6 instead of 5 would return false at i = 5.
constexpr bool NumbersFollowTheRows() {
  for (uint32_t i = 0; i < kBuiltinCount; ++i) {
    if (kListedNumbers[i] != static_cast<int>(i)) return false;
  }
  return true;
}
// Checked apart from the order: a longer list would leave its extra rows uncompared by the loop
// above.
static_assert(sizeof kListedNumbers / sizeof kListedNumbers[0] == kBuiltinCount,
              "the list has 324 builtins");
static_assert(NumbersFollowTheRows(), "each row's number is its position in the list");
}  // namespace

const BuiltinTable g_builtinTable = {
#define BUILTIN_ENTRY(number, name, count, yield, prototype) \
  {yield, #name, Builtin_##name, count},
    BUILTIN_LIST(BUILTIN_ENTRY)
#undef BUILTIN_ENTRY
};

namespace {
struct ListedBuiltins {
  static const BuiltinEntry* Entries() { return g_builtinTable; }
  static constexpr uint32_t Count() { return kBuiltinCount; }
};
}  // namespace

// `true` selects the in-slice form, which may keep the lock after a builtin returns, so the slice
// must finish with EndBuiltinSlice.
const TrapHandler CallBuiltin = builtin_dispatch::Dispatch<true, ListedBuiltins>;
