// The eight effects of a sound slot: the setters keep a copy of the script's parameters,
// and each play puts the chain of the set effects on the buffer.
#include <cstddef>
#include <cstring>

#include "media/sound.h"
#include "media/sound_slots.h"
#include "script/builtins/gui_requests.h"

// The extern declaration in the list's header gives this const array external linkage; without it
// the array would be local to this file.
const GUID g_soundFxGuids[SOUND_FX_COUNT] = {
#define SOUND_FX_GUID(bit, name, message, setter, block, size, field, guid, type, iid) guid,
    SOUND_FX_LIST(SOUND_FX_GUID)
#undef SOUND_FX_GUID
};

namespace {
// One row per effect, indexed by the position of its mask bit: bit 0x20 has five trailing zeros,
// so it is row 5 here and in g_soundFxGuids.
struct SoundFxEntry {
  unsigned bit;
  size_t offset;  // of the block in SoundFxBlocks
  size_t size;
  const IID* iid;
  HRESULT (*setAllParameters)(void* effect, const void* block);
};

// Each effect interface has its own SetAllParameters with its own block type, so a small function
// per effect casts both pointers and gives the table one common signature.
#define SOUND_FX_SET_ALL(bit, name, message, setter, block, size, field, guid, type, iid) \
  HRESULT SetAll_##field(void* effect, const void* parameters) {                          \
    return static_cast<type*>(effect)->SetAllParameters(static_cast<const block*>(parameters)); \
  }
SOUND_FX_LIST(SOUND_FX_SET_ALL)
#undef SOUND_FX_SET_ALL

const SoundFxEntry kSoundFx[SOUND_FX_COUNT] = {
#define SOUND_FX_ENTRY(bit, name, message, setter, block, size, field, guid, type, iid) \
  {bit, offsetof(SoundFxBlocks, field), sizeof(block), &iid, SetAll_##field},
    SOUND_FX_LIST(SOUND_FX_ENTRY)
#undef SOUND_FX_ENTRY
};

// The requests of the list are the eight consecutive ones of the request table.
#define SOUND_FX_MESSAGE(bit, name, message, setter, block, size, field, guid, type, iid) \
  static_assert(message - WM_SND_SETCHORUS == __builtin_ctz(bit), #message " in list order");
// A worked case: WM_SND_SETGARGLE must lie 5 after WM_SND_SETCHORUS, because its bit 0x20 is
// number 5.
SOUND_FX_LIST(SOUND_FX_MESSAGE)
#undef SOUND_FX_MESSAGE

int SetSoundFxBlock(int slot, int index, const void* parameters) {
  SoundSlot* s = SoundSlotAt(slot);
  if (!s || !s->buffer) return 0;
  const SoundFxEntry& fx = kSoundFx[index];
  if (parameters) {
    std::memcpy(reinterpret_cast<uint8_t*>(&s->fx) + fx.offset, parameters, fx.size);
    s->fxMask |= fx.bit;
  } else {
    s->fxMask &= ~fx.bit;
  }
  return 1;
}
}  // namespace

#define SOUND_FX_SETTER(bit, name, message, setter, block, size, field, guid, type, iid) \
  int setter(int slot, const void* parameters) {                                      \
    return SetSoundFxBlock(slot, __builtin_ctz(bit), parameters);                       \
  }
SOUND_FX_LIST(SOUND_FX_SETTER)
#undef SOUND_FX_SETTER

int ApplySoundFx(int slot) {
  SoundSlot* s = SoundSlotAt(slot);
  if (!s || !s->buffer || !(s->creationFlags & DSBCAPS_CTRLFX)) return 0;
  // An empty mask still calls SetFX, with no effects, to remove a chain left by an earlier play.
  if (s->fxMask == 0) {
    s->buffer->SetFX(0, nullptr, nullptr);
    return 0;
  }
  DSEFFECTDESC chain[SOUND_FX_COUNT] = {};
  DWORD results[SOUND_FX_COUNT] = {};
  int order[SOUND_FX_COUNT];
  DWORD count = 0;
  // The chain is packed in bit order, and order remembers the table rows: mask 0x05 gives count 2
  // and order {0, 2}.
  for (int i = 0; i < SOUND_FX_COUNT; ++i) {
    if (!(s->fxMask & kSoundFx[i].bit)) continue;
    chain[count].dwSize = sizeof(DSEFFECTDESC);
    chain[count].guidDSFXClass = g_soundFxGuids[i];
    order[count++] = i;
  }
  if (FAILED(s->buffer->SetFX(count, chain, results))) return 0;
  for (DWORD k = 0; k < count; ++k) {
    const SoundFxEntry& fx = kSoundFx[order[k]];
    void* effect = nullptr;
    // An effect class occurs at most once in the chain, so index 0 of its class finds it. The call
    // adds a reference, which the Release below gives back.
    if (FAILED(s->buffer->GetObjectInPath(g_soundFxGuids[order[k]], 0, *fx.iid, &effect)) || !effect)
      return 0;
    fx.setAllParameters(effect, reinterpret_cast<const uint8_t*>(&s->fx) + fx.offset);
    static_cast<IUnknown*>(effect)->Release();
  }
  return 1;
}
