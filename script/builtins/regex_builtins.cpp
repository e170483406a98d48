// Regular expressions on Oniguruma: every pattern is Shift_JIS text in the default syntax.
// Handles and regions are the library's own objects; scripts read a region's fields
// (num_regs, beg, end) directly. The library's default retry limits stay in force, so a
// pattern that backtracks without end returns an error code instead of hanging the thread.
#include "script/builtins/regex_builtins.h"

#include <oniguruma.h>

#include <cstring>

#include "script/builtins/builtin.h"

namespace {
bool g_regexStarted;

int32_t Address(const void* p) { return static_cast<int32_t>(reinterpret_cast<uintptr_t>(p)); }

// Offsets beyond the text are taken as its end (unsigned, so negative ones too).
const OnigUChar* TextAt(const OnigUChar* text, uint32_t length, uint32_t offset) {
  return text + (offset < length ? offset : length);
}
}  // namespace

void InitRegex() {
  if (g_regexStarted) return;
  OnigEncoding encodings[] = {ONIG_ENCODING_SJIS};
  onig_initialize(encodings, 1);
  g_regexStarted = true;
}

void UninitRegex() {
  if (!g_regexStarted) return;
  onig_end();
  g_regexStarted = false;
}

int32_t Builtin_reg_new(uint32_t* args) {
  const OnigUChar* pattern = ArgPtr<const OnigUChar>(args, 0);
  if (!pattern) return 0;
  InitRegex();
  OnigRegex regex = nullptr;
  OnigErrorInfo error;
  const OnigUChar* end = pattern + std::strlen(reinterpret_cast<const char*>(pattern));
  if (onig_new(&regex, pattern, end, ArgWord(args, 1), ONIG_ENCODING_SJIS, ONIG_SYNTAX_DEFAULT,
               &error) != ONIG_NORMAL)
    return 0;
  return Address(regex);
}

int32_t Builtin_reg_free(uint32_t* args) {
  onig_free(ArgPtr<regex_t>(args, 0));
  return 1;
}

// The library does not test its handle or text: a null one is refused here.
int32_t Builtin_reg_search(uint32_t* args) {
  regex_t* regex = ArgPtr<regex_t>(args, 0);
  const OnigUChar* text = ArgPtr<const OnigUChar>(args, 1);
  if (!regex || !text) return ONIGERR_INVALID_ARGUMENT;
  InitRegex();
  const uint32_t length = ArgWord(args, 2);
  return onig_search(regex, text, text + length, TextAt(text, length, ArgWord(args, 3)),
                     TextAt(text, length, ArgWord(args, 4)), ArgPtr<OnigRegion>(args, 5),
                     ArgWord(args, 6));
}

int32_t Builtin_reg_match(uint32_t* args) {
  regex_t* regex = ArgPtr<regex_t>(args, 0);
  const OnigUChar* text = ArgPtr<const OnigUChar>(args, 1);
  if (!regex || !text) return ONIGERR_INVALID_ARGUMENT;
  InitRegex();
  const uint32_t length = ArgWord(args, 2);
  return onig_match(regex, text, text + length, TextAt(text, length, ArgWord(args, 3)),
                    ArgPtr<OnigRegion>(args, 4), ArgWord(args, 5));
}

int32_t Builtin_match_new(uint32_t*) {
  InitRegex();
  return Address(onig_region_new());
}

int32_t Builtin_match_free(uint32_t* args) {
  onig_region_free(ArgPtr<OnigRegion>(args, 0), 1);
  return 1;
}

int32_t Builtin_match_clear(uint32_t* args) {
  OnigRegion* region = ArgPtr<OnigRegion>(args, 0);
  if (!region) return 0;
  onig_region_clear(region);
  return 1;
}
