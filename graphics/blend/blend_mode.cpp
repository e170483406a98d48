// The mode table, the normaliser, the key and colour conversions and the palette copy.
#include "graphics/blend/blend_mode.h"

#include <cstring>

#include "graphics/blend/tables.h"
#include "graphics/planes/color.h"

int32_t g_colorMapping;

// The flags column of the BLEND_MODES list, indexed by mode; the rules and names below expand the
// same list, so the three stay in step.
const uint32_t g_blendModeFlags[BLEND_MODE_COUNT] = {
#define BLEND_MODE_FLAGS(value, name, flags, remap, target, table, masked) flags,
    BLEND_MODES(BLEND_MODE_FLAGS)
#undef BLEND_MODE_FLAGS
};

namespace {

// How NormalizeBlend treats a mode: which test to apply, the mode to switch to, a fixed table if
// there is one, and the masked mark passed on to the caller.
struct ModeRule {
  BlendRemap remap;
  uint8_t target;
  BlendTable table;
  bool masked;
};
constexpr ModeRule kModeRules[BLEND_MODE_COUNT] = {
#define BLEND_MODE_RULE(value, name, flags, remap, target, table, masked) \
  {REMAP_##remap, target, BLEND_TABLE_##table, masked},
    BLEND_MODES(BLEND_MODE_RULE)
#undef BLEND_MODE_RULE
};

const char* const kModeNames[BLEND_MODE_COUNT] = {
#define BLEND_MODE_NAME(value, name, flags, remap, target, table, masked) #name,
    BLEND_MODES(BLEND_MODE_NAME)
#undef BLEND_MODE_NAME
};

// The tables in BlendTable order; BLEND_OVER_TABLE's sub 1 to 6 is the same order.
const uint8_t* BlendTablePointer(BlendTable table) {
  switch (table) {
    case BLEND_TABLE_MULTIPLY: return g_multiplyTable;
    case BLEND_TABLE_OVERLAY: return g_overlayTable;
    case BLEND_TABLE_SOFT_LIGHT: return g_softLightTable;
    case BLEND_TABLE_HARD_LIGHT: return g_hardLightTable;
    case BLEND_TABLE_DODGE: return g_dodgeTable;
    case BLEND_TABLE_BURN: return g_burnTable;
    case BLEND_TABLE_NONE: break;
  }
  return nullptr;
}

}  // namespace

const char* BlendModeName(uint32_t mode) {
  return mode < BLEND_MODE_COUNT ? kModeNames[mode] : "?";
}

// Works on a local copy and stores it in out->record last. A null blend counts as an all-zero
// record. When 0 is returned the record has not been written, though table and masked may have
// been, so out must not be used.
int NormalizeBlend(const BlendParams* blend, NormalizedBlend* out) {
  BlendParams r{};
  if (blend) std::memcpy(&r, blend, sizeof r);
  if (r.mode >= BLEND_MODE_COUNT) return 0;
  if ((g_blendModeFlags[r.mode] & BLEND_FLAG_ALPHA) && r.alpha == 0) return 0;
  // The rule is picked by the mode as given, so masked still describes that mode after r.mode is
  // replaced below.
  const ModeRule& rule = kModeRules[r.mode];
  out->table = nullptr;
  out->masked = rule.masked;
  switch (rule.remap) {
    case REMAP_NONE: break;
    case REMAP_OPAQUE:
      if (r.alpha == 255) r.mode = rule.target;
      break;
    case REMAP_NO_LEVEL:
      if (r.level == 0) r.mode = rule.target;
      break;
    case REMAP_CHANNELS:
      // Only the low four bits of sub are tested: a sub of 16 selects no channel and is rejected
      // like 0.
      if ((r.sub & 15) == 0) return 0;
      break;
    case REMAP_SUB_TABLE:
      if (r.sub >= 1 && r.sub <= 6)
        out->table = BlendTablePointer(static_cast<BlendTable>(r.sub));
      else
        r.mode = rule.target;
      // Level 0 overrides a valid sub: sub 3 with level 0 sets out->table, yet the mode still
      // becomes the target.
      if (r.level == 0) r.mode = rule.target;
      break;
    case REMAP_TABLE:
      out->table = BlendTablePointer(rule.table);
      r.mode = rule.target;
      break;
  }
  out->record = r;
  return 1;
}

// Brings a key into the form of the plane's pixels: a palette index for one byte, 5:5:5 for two,
// 24-bit RGB otherwise.
uint32_t ConvertBlendKey(uint32_t key, int pixel_bytes) {
  if (pixel_bytes == 1) return ConvertColorToIndex(key) & 0xFF;
  const uint32_t rgb = ConvertColorToRgb(key) & 0xFFFFFF;
  return pixel_bytes == 2 ? Narrow555(rgb) : rgb;
}

uint32_t ConvertBlendColor(uint32_t color) { return ConvertColorToRgb(color) & 0xFFFFFF; }

uint32_t ConvertBlendColorIndex(uint32_t color) { return ConvertColorToIndex(color) & 0xFF; }

void CopyBlitPalette(const Plane* plane, BlitPalette* out) {
  uint32_t n = CountPlaneColors(plane);
  // out->entries has room for 256 colours, so a larger count is cut before the copy.
  if (n > 256) n = 256;
  if (n) std::memcpy(out->entries, GetPlanePaletteEntries(plane), n * sizeof(RgbQuad));
  // Clears the rest, so no entry is left unset: a plane with 16 colours gets 240 zero entries
  // after them, one with none gets 256.
  std::memset(out->entries + n, 0, (256 - n) * sizeof(RgbQuad));
}
