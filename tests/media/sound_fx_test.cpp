// The effects of a slot: the setters, the chain that each play puts on the buffer (seen
// through a double of the buffer, in order and with the blocks), its failures, and Wine's
// own effects, of which it registers only some.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "media/sound.h"
#include "media/sound_slots.h"
#include "tests/media/fake_sound_buffer.h"
#include "tests/media/sound_fixtures.h"
#include "tests/media/sound_test_support.h"

namespace {
using Setter = int (*)(int, const void*);
const Setter kSetters[8] = {SetSoundChorus,  SetSoundCompressor, SetSoundDistortion, SetSoundEcho,
                            SetSoundFlanger, SetSoundGargle,     SetSoundParamEq,    SetSoundReverb};

class SoundEffects : public SoundTest {
 protected:
  // Loads a sound long enough for effects into the slot and puts a double in front of
  // its buffer.
  FakeSoundBuffer* LoadWithDouble(int slot, uint32_t ms = 500) {
    WaveFields fields;
    fields.data = SampleBytes(SineSamples(22050 * ms / 1000, 1, 22050, 440, 5000));
    EXPECT_EQ(LoadSound(slot, Write("fx.wav", WaveFile(fields)).c_str(), 0), 1);
    auto* fake = new FakeSoundBuffer(g_soundSlots[slot].buffer);
    g_soundSlots[slot].buffer = fake;
    return fake;
  }
  // A parameter block of the effect's size whose bytes say which effect it is.
  static std::string Block(int effect) {
    std::string block(kEffectBlockSizes[effect], '\0');
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(16 * effect + i);
    return block;
  }
};

TEST_F(SoundEffects, SettersNeedASoundAndKeepACopy) {
  for (int i = 0; i < 8; ++i) EXPECT_EQ(kSetters[i](3, Block(i).data()), 0) << i;
  LoadWithDouble(3);
  for (int i = 0; i < 8; ++i) {
    std::string block = Block(i);
    EXPECT_EQ(kSetters[i](3, block.data()), 1) << i;
    block.assign(block.size(), 'x');  // the slot holds its own copy
  }
  EXPECT_EQ(g_soundSlots[3].fxMask, 0xFFu);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&g_soundSlots[3].fx.gargle), 8), Block(5));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&g_soundSlots[3].fx.reverb), 16), Block(7));
  EXPECT_EQ(SetSoundGargle(3, nullptr), 1);
  EXPECT_EQ(g_soundSlots[3].fxMask, 0xDFu);
  // Clearing keeps the old values of the block.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&g_soundSlots[3].fx.gargle), 8), Block(5));
}

TEST_F(SoundEffects, EachPlayPutsTheSetEffectsOnInBitOrder) {
  FakeSoundBuffer* fake = LoadWithDouble(4);
  const std::string echo = Block(3), chorus = Block(0), eq = Block(6);
  SetSoundParamEq(4, eq.data());
  SetSoundEcho(4, echo.data());
  SetSoundChorus(4, chorus.data());
  ASSERT_EQ(PlaySoundSlot(4, 1), 1);
  ASSERT_EQ(fake->chain.size(), 3u);
  const int order[3] = {0, 3, 6};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(fake->chain[k].dwSize, 32u);
    EXPECT_EQ(fake->chain[k].dwFlags, 0u);
    EXPECT_TRUE(IsEqualGUID(fake->chain[k].guidDSFXClass, kEffectClasses[order[k]]));
    EXPECT_EQ(fake->chain[k].dwReserved1, 0u);
    EXPECT_EQ(fake->chain[k].dwReserved2, 0u);
    ASSERT_EQ(fake->effects.size(), 3u);
    EXPECT_TRUE(IsEqualGUID(fake->effects[k].effectClass, kEffectClasses[order[k]]));
    EXPECT_EQ(fake->effects[k].parameters, Block(order[k]));
  }
  EXPECT_EQ(IsSoundPlaying(4), 1);
  // A block changed while it plays reaches the buffer at the next play.
  std::string newEcho = echo;
  newEcho[0] = 'E';
  SetSoundEcho(4, newEcho.data());
  EXPECT_EQ(fake->setFxCalls, 1);
  SetSoundChorus(4, nullptr);
  ASSERT_EQ(PlaySoundSlot(4, 1), 1);
  ASSERT_EQ(fake->chain.size(), 2u);
  EXPECT_TRUE(IsEqualGUID(fake->chain[0].guidDSFXClass, kEffectClasses[3]));
  EXPECT_EQ(fake->effects[0].parameters, newEcho);
  // No effect left: the chain is emptied and the sound plays dry.
  SetSoundEcho(4, nullptr);
  SetSoundParamEq(4, nullptr);
  EXPECT_EQ(ApplySoundFx(4), 0);
  EXPECT_EQ(fake->setFxCalls, 3);
  EXPECT_TRUE(fake->chain.empty());
}

TEST_F(SoundEffects, FailuresLeaveTheSoundPlaying) {
  FakeSoundBuffer* fake = LoadWithDouble(5);
  const std::string eq = Block(6), gargle = Block(5);
  SetSoundParamEq(5, eq.data());
  SetSoundGargle(5, gargle.data());
  fake->setFxResult = DSERR_FXUNAVAILABLE;
  EXPECT_EQ(ApplySoundFx(5), 0);
  EXPECT_TRUE(fake->effects.empty());
  ASSERT_EQ(PlaySoundSlot(5, 1), 1);
  EXPECT_EQ(IsSoundPlaying(5), 1);
  StopSound(5);
  fake->setFxResult = DS_OK;
  fake->objectResult = DSERR_OBJECTNOTFOUND;
  EXPECT_EQ(ApplySoundFx(5), 0);
  ASSERT_EQ(PlaySoundSlot(5, 1), 1);
  EXPECT_EQ(IsSoundPlaying(5), 1);
}

TEST_F(SoundEffects, ShortStaticSoundsHaveNone) {
  FakeSoundBuffer* fake = LoadWithDouble(6, 100);
  const std::string eq = Block(6);
  EXPECT_EQ(SetSoundParamEq(6, eq.data()), 1);
  EXPECT_EQ(PlaySoundSlot(6, 0), 1);
  EXPECT_EQ(fake->setFxCalls, 0);
  EXPECT_EQ(ApplySoundFx(6), 0);
}

TEST_F(SoundEffects, WineTakesParametricEqualisationButNotEveryEffect) {
  WaveFields fields;
  fields.data = SampleBytes(SineSamples(22050, 1, 22050, 440, 5000));
  const std::string path = Write("wine-fx.wav", WaveFile(fields));
  ASSERT_EQ(LoadSound(7, path.c_str(), 0), 1);
  DSFXParamEq eq = {1000.0f, 12.0f, 6.0f};
  EXPECT_EQ(SetSoundParamEq(7, &eq), 1);
  EXPECT_EQ(ApplySoundFx(7), 1);
  IDirectSoundFXParamEq* object = nullptr;
  ASSERT_EQ(g_soundSlots[7].buffer->GetObjectInPath(GUID_DSFX_STANDARD_PARAMEQ, 0, IID_IDirectSoundFXParamEq8,
                                                    reinterpret_cast<void**>(&object)),
            DS_OK);
  DSFXParamEq read = {};
  object->GetAllParameters(&read);
  object->Release();
  EXPECT_EQ(read.fCenter, 1000.0f);
  EXPECT_EQ(read.fGain, 6.0f);
  // Every effect at once: Wine lacks some, the chain fails, and the sound plays dry.
  const std::string zeros(28, '\0');
  for (Setter setter : kSetters) setter(7, zeros.data());
  EXPECT_EQ(ApplySoundFx(7), 0);
  ASSERT_EQ(PlaySoundSlot(7, 1), 1);
  EXPECT_EQ(IsSoundPlaying(7), 1);
}
}  // namespace
