#include "media/sound_units.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include <algorithm>

namespace {
int32_t ToInt32(uint64_t value) {
  return static_cast<int32_t>(std::min<uint64_t>(value, INT32_MAX));
}
// Script values that count milliseconds are taken as unsigned.
uint64_t UnsignedMs(int32_t ms) { return static_cast<uint32_t>(ms); }
}  // namespace

int32_t VolumeToHundredthsDb(double x) {
  if (x <= 0.002) return kSoundVolumeMin;
  return static_cast<int32_t>(3322 * std::log10(x));
}

double HundredthsDbToVolume(int32_t v) {
  if (v <= kSoundVolumeMin) return 0;
  return std::pow(10.0, v / 33.22 / 100);
}

int32_t PercentToSoundVolume(int32_t percent) {
  return VolumeToHundredthsDb(std::clamp(percent, 0, 100) / 100.0);
}

int32_t SoundVolumeToPercent(int32_t volume) {
  return static_cast<int32_t>(HundredthsDbToVolume(volume) * 100);
}

int32_t PercentToSoundPan(int32_t pan) {
  pan = std::clamp(pan, -100, 100);
  const int32_t attenuation = -VolumeToHundredthsDb(1 - std::abs(pan) / 100.0);
  return pan > 0 ? attenuation : -attenuation;
}

int32_t SoundPanToPercent(int32_t pan) {
  const int32_t magnitude = pan < 0 ? -pan : pan;
  const int32_t percent = static_cast<int32_t>((1 - HundredthsDbToVolume(-magnitude)) * 100);
  return pan < 0 ? -percent : percent;
}

uint32_t ClampSoundFrequency(int32_t hz) {
  if (hz == 0) return 0;
  return static_cast<uint32_t>(std::clamp(hz, kSoundFrequencyMin, kSoundFrequencyMax));
}

uint64_t SoundMarginBytes(const PcmFormat& format, int32_t ms) {
  const uint64_t kept = static_cast<uint64_t>(std::clamp(ms, 0, kSoundMarginMaxMs));
  return format.samplesPerSec * kept / 1000 * format.blockAlign;
}

bool SoundBufferTakesEffects(uint64_t bufferBytes, const PcmFormat& format) {
  return format.avgBytesPerSec != 0 && bufferBytes * 1000 / format.avgBytesPerSec > 149;
}

uint64_t SoundFrameOffset(uint32_t rate, uint32_t blockAlign, int32_t ms) {
  if (blockAlign == 0) return 0;
  const uint64_t bytes = static_cast<uint64_t>(rate) * blockAlign * UnsignedMs(ms) / 1000;
  return bytes - bytes % blockAlign;
}

uint64_t SoundCursorOfMs(uint32_t rate, uint32_t bitsPerSample, uint32_t channels, int32_t ms) {
  return static_cast<uint64_t>(rate) * UnsignedMs(ms) / 1000 * (bitsPerSample / 8) * channels;
}

uint64_t SoundSampleOfMs(uint32_t rate, int32_t ms) {
  return static_cast<uint64_t>(rate) * UnsignedMs(ms) / 1000;
}

int32_t SoundBytesToMs(uint64_t bytes, uint32_t bitsPerSample, uint32_t channels, uint32_t rate) {
  const double perMs = static_cast<uint64_t>(bitsPerSample / 8) * channels * rate / 1000.0;
  if (perMs <= 0) return 0;
  const double ms = static_cast<double>(bytes) / perMs;
  return ms >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms);
}

int32_t OggLengthMs(int32_t totalSamples, int32_t rate) {
  if (totalSamples <= 0 || rate <= 0) return 0;
  return ToInt32(static_cast<uint64_t>(totalSamples) * 1000 / static_cast<uint32_t>(rate));
}

int32_t PcmLengthMs(uint32_t totalBytes, const PcmFormat& format) {
  const uint32_t frame = format.channels * (format.bitsPerSample / 8u);
  if (format.formatTag != kPcmFormatTag || frame == 0 || format.samplesPerSec == 0) return 0;
  return ToInt32(static_cast<uint64_t>(totalBytes / frame) * 1000 / format.samplesPerSec);
}
