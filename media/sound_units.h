// The units of the sound builtins and DirectSound's: percent and signed percent against
// hundredths of a decibel, milliseconds against PCM bytes, and the bounds of frequency and
// of the silence appended to static sounds. Computed in IEEE double and unsigned 64-bit
// integer steps, truncating, in the order written here. No Windows header.
#pragma once

#include <cstdint>

#include "media/sound_source.h"

constexpr int32_t kSoundVolumeMin = -10000;  // silence, and the pan of one side only
constexpr int32_t kSoundFrequencyMin = 100;
constexpr int32_t kSoundFrequencyMax = 100000;
// The silence appended to static sounds is never longer than this.
constexpr int32_t kSoundMarginMaxMs = 60000;

// A linear factor 0..1 as hundredths of a decibel: -10000 at 0.002 and below, else
// 3322 x log10(x) truncated toward zero.
int32_t VolumeToHundredthsDb(double x);
// Back to a linear factor: 0 at -10000 and below, else 10 ^ (v / 33.22 / 100).
double HundredthsDbToVolume(int32_t v);

// Percent 0..100 (clamped) as a buffer volume, and a buffer volume as truncated percent.
int32_t PercentToSoundVolume(int32_t percent);
int32_t SoundVolumeToPercent(int32_t volume);
// Signed percent -100..100 (clamped; negative is left) as a buffer pan: the other side is
// attenuated by the volume of 1 - |p| / 100. And a buffer pan back as signed percent.
int32_t PercentToSoundPan(int32_t pan);
int32_t SoundPanToPercent(int32_t pan);

// 0 stays 0 (the sound's own rate); any other value is clamped to 100..100000 Hz.
uint32_t ClampSoundFrequency(int32_t hz);

// Silence appended to static sounds: a negative margin is none, and a margin is at most a
// minute. Bytes = rate x ms / 1000 x block alignment.
uint64_t SoundMarginBytes(const PcmFormat& format, int32_t ms);
// Whether a static buffer of this size gets effect control: at least 150 ms of sound.
bool SoundBufferTakesEffects(uint64_t bufferBytes, const PcmFormat& format);

// Milliseconds as a byte offset rounded down to whole frames: rate x block x ms / 1000.
// Negative milliseconds are taken as unsigned, far past any sound's end.
uint64_t SoundFrameOffset(uint32_t rate, uint32_t blockAlign, int32_t ms);
// A static buffer's play position for milliseconds: rate x ms / 1000 x bytes per sample x
// channels.
uint64_t SoundCursorOfMs(uint32_t rate, uint32_t bitsPerSample, uint32_t channels, int32_t ms);
// Ogg: the sample frame of milliseconds, rate x ms / 1000.
uint64_t SoundSampleOfMs(uint32_t rate, int32_t ms);
// A byte position as milliseconds, p / ((bytes per sample x channels x rate) / 1000.0)
// truncated; 0 for a format without bytes.
int32_t SoundBytesToMs(uint64_t bytes, uint32_t bitsPerSample, uint32_t channels, uint32_t rate);
// The length of a sound in milliseconds: Ogg from its sample frames, WAV from its bytes.
int32_t OggLengthMs(int32_t totalSamples, int32_t rate);
int32_t PcmLengthMs(uint32_t totalBytes, const PcmFormat& format);
