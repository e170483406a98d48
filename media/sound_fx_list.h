// The eight standard DirectSound effects of a sound slot, declared once: mask bit, name,
// the request message and setter that scripts reach them by, DirectSound's parameter block
// and its size, and the effect's class, interface type and interface id. The slot's
// blocks, the setters and the effect chain built at play are generated from this list, in
// its order.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <dsound.h>

#define SOUND_FX_LIST(X)                                                                    \
  X(0x01, CHORUS, WM_SND_SETCHORUS, SetSoundChorus, DSFXChorus, 28, chorus,                 \
    GUID_DSFX_STANDARD_CHORUS, IDirectSoundFXChorus, IID_IDirectSoundFXChorus8)             \
  X(0x02, COMPRESSOR, WM_SND_SETCOMPRESSOR, SetSoundCompressor, DSFXCompressor, 24,         \
    compressor, GUID_DSFX_STANDARD_COMPRESSOR, IDirectSoundFXCompressor,                    \
    IID_IDirectSoundFXCompressor8)                                                          \
  X(0x04, DISTORTION, WM_SND_SETDISTORTION, SetSoundDistortion, DSFXDistortion, 20,         \
    distortion, GUID_DSFX_STANDARD_DISTORTION, IDirectSoundFXDistortion,                    \
    IID_IDirectSoundFXDistortion8)                                                          \
  X(0x08, ECHO, WM_SND_SETECHO, SetSoundEcho, DSFXEcho, 20, echo, GUID_DSFX_STANDARD_ECHO,  \
    IDirectSoundFXEcho, IID_IDirectSoundFXEcho8)                                            \
  X(0x10, FLANGER, WM_SND_SETFLANGER, SetSoundFlanger, DSFXFlanger, 28, flanger,            \
    GUID_DSFX_STANDARD_FLANGER, IDirectSoundFXFlanger, IID_IDirectSoundFXFlanger8)          \
  X(0x20, GARGLE, WM_SND_SETGARGLE, SetSoundGargle, DSFXGargle, 8, gargle,                  \
    GUID_DSFX_STANDARD_GARGLE, IDirectSoundFXGargle, IID_IDirectSoundFXGargle8)             \
  X(0x40, PARAMEQ, WM_SND_SETPARAMEQ, SetSoundParamEq, DSFXParamEq, 12, paramEq,            \
    GUID_DSFX_STANDARD_PARAMEQ, IDirectSoundFXParamEq, IID_IDirectSoundFXParamEq8)          \
  X(0x80, REVERB, WM_SND_SETREVERB, SetSoundReverb, DSFXWavesReverb, 16, reverb,            \
    GUID_DSFX_WAVES_REVERB, IDirectSoundFXWavesReverb, IID_IDirectSoundFXWavesReverb8)

enum SoundFxBit : unsigned {
#define SOUND_FX_BIT(bit, name, message, setter, block, size, field, guid, type, iid) \
  SOUND_FX_##name = bit,
  SOUND_FX_LIST(SOUND_FX_BIT)
#undef SOUND_FX_BIT
};

constexpr int SOUND_FX_COUNT = 8;

// The parameter blocks of one slot, in the list's order, each as DirectSound lays it out.
struct SoundFxBlocks {
#define SOUND_FX_FIELD(bit, name, message, setter, block, size, field, guid, type, iid) block field;
  SOUND_FX_LIST(SOUND_FX_FIELD)
#undef SOUND_FX_FIELD
};

#define SOUND_FX_SIZE(bit, name, message, setter, block, size, field, guid, type, iid) \
  static_assert(sizeof(block) == size, #block " as DirectSound lays it out");
SOUND_FX_LIST(SOUND_FX_SIZE)
#undef SOUND_FX_SIZE

// The effect classes in bit order.
extern const GUID g_soundFxGuids[SOUND_FX_COUNT];
