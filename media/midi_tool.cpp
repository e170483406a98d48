/*
 * Rewrites channel-volume messages on their way through the segment's tool graph, remembering the
 * value the music asked for. ProcessPMsg stores that unscaled value and puts the scaled one in the
 * message. SetVolume works from the stored values again, so successive volume changes don't add up
 * their rounding. Both sides share the volumes under one lock, and the object frees itself with
 * its last reference.
 */
#include "media/midi_tool.h"

#include <cstring>

#include "media/midi_port.h"

namespace {
constexpr BYTE kControlChange = 0xB0;
constexpr BYTE kChannelVolume = 7;
constexpr int kChannels = 16;

// Both volumes are percentages, hence the division by 10000: value 127 at volume 50 and master 100
// gives 635000 / 10000 = 63. Multiplying before dividing keeps the precision, and with percentages
// up to 100 the result never exceeds the value.
uint8_t Scaled(uint32_t value, int32_t volume, int32_t master) {
  return static_cast<uint8_t>(static_cast<uint32_t>(master) * static_cast<uint32_t>(volume) * value / 10000);
}
}  // namespace

static_assert(sizeof(DMUS_MIDI_PMSG) == 64, "DMUS_MIDI_PMSG is 64 bytes");

// The creator holds the first reference and gives it up with Release.
CDxMusicMessageTrapTool::CDxMusicMessageTrapTool() : references_(1), volume_(100), master_volume_(100) {
  InitializeCriticalSection(&lock_);
  // A channel the music has not set yet counts as full volume, 127.
  std::memset(channel_volumes_, 127, sizeof channel_volumes_);
}

CDxMusicMessageTrapTool::~CDxMusicMessageTrapTool() { DeleteCriticalSection(&lock_); }

HRESULT CDxMusicMessageTrapTool::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDirectMusicTool)) {
    *out = static_cast<IDirectMusicTool*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG CDxMusicMessageTrapTool::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG CDxMusicMessageTrapTool::Release() {
  const LONG count = InterlockedDecrement(&references_);
  // The count is held in a local because the members are gone after the delete.
  if (count == 0) delete this;
  return static_cast<ULONG>(count);
}

HRESULT CDxMusicMessageTrapTool::Init(IDirectMusicGraph*) { return E_NOTIMPL; }

HRESULT CDxMusicMessageTrapTool::GetMsgDeliveryType(DWORD* type) {
  if (!type) return E_POINTER;
  *type = DMUS_PMSGF_TOOL_IMMEDIATE;
  return S_OK;
}

HRESULT CDxMusicMessageTrapTool::GetMediaTypeArraySize(DWORD* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT CDxMusicMessageTrapTool::GetMediaTypes(DWORD** types, DWORD count) {
  // The caller supplies the array, sized by GetMediaTypeArraySize, so a count other than 1 is
  // refused.
  if (count != 1 || !types || !*types) return E_FAIL;
  (*types)[0] = DMUS_PMSGT_MIDI;
  return S_OK;
}

HRESULT CDxMusicMessageTrapTool::ProcessPMsg(IDirectMusicPerformance*, DMUS_PMSG* message) {
  // Stamping directs the message to its next stop and must come before the requeue; a message that
  // can't be stamped is handed back to be freed.
  if (!message || !message->pGraph || FAILED(message->pGraph->StampPMsg(message))) return DMUS_S_FREE;
  EnterCriticalSection(&lock_);
  if (message->dwType == DMUS_PMSGT_MIDI) {
    auto* midi = reinterpret_cast<DMUS_MIDI_PMSG*>(message);
    if (midi->bStatus == kControlChange && midi->bByte1 == kChannelVolume) {
      // The music file names the PChannel: only the first sixteen are remembered.
      if (midi->dwPChannel < kChannels) channel_volumes_[midi->dwPChannel] = midi->bByte2;
      // PChannels from 16 up are scaled too, though not remembered.
      midi->bByte2 = Scaled(midi->bByte2, volume_, master_volume_);
    }
  }
  LeaveCriticalSection(&lock_);
  return DMUS_S_REQUEUE;
}

HRESULT CDxMusicMessageTrapTool::Flush(IDirectMusicPerformance*, DMUS_PMSG*, REFERENCE_TIME) {
  return E_NOTIMPL;
}

void CDxMusicMessageTrapTool::SetVolume(MidiPort* port, int32_t volume, int send) {
  // The cast turns negative values into huge ones, so one comparison covers both ends.
  if (static_cast<uint32_t>(volume) > 100) return;
  uint8_t values[kChannels];
  EnterCriticalSection(&lock_);
  volume_ = volume;
  for (int channel = 0; channel < kChannels; ++channel)
    values[channel] = Scaled(channel_volumes_[channel], volume_, master_volume_);
  LeaveCriticalSection(&lock_);
  // Sent outside the lock: the performance may call ProcessPMsg on its own threads, which
  // takes the lock, while it holds locks of its own.
  if (!send || !port) return;
  for (int channel = 0; channel < kChannels; ++channel) {
    DMUS_PMSG* message = nullptr;
    if (FAILED(port->AllocPMsg(sizeof(DMUS_MIDI_PMSG), &message)) || !message) continue;
    auto* midi = reinterpret_cast<DMUS_MIDI_PMSG*>(message);
    // This also wipes the size, so it is set again below.
    std::memset(midi, 0, sizeof *midi);
    midi->dwSize = sizeof *midi;
    midi->dwType = DMUS_PMSGT_MIDI;
    midi->dwFlags = DMUS_PMSGF_MUSICTIME | DMUS_PMSGF_TOOL_IMMEDIATE;
    midi->dwPChannel = static_cast<DWORD>(channel);
    midi->bStatus = kControlChange;
    midi->bByte1 = kChannelVolume;
    midi->bByte2 = values[channel];
    MUSIC_TIME now = 0;
    port->GetTime(nullptr, &now);
    midi->mtTime = now;
    // A sent message belongs to the performance; a failed send leaves it ours to free.
    if (FAILED(port->SendPMsg(message))) port->FreePMsg(message);
  }
}

int32_t CDxMusicMessageTrapTool::volume() {
  EnterCriticalSection(&lock_);
  const int32_t value = volume_;
  LeaveCriticalSection(&lock_);
  return value;
}

uint8_t CDxMusicMessageTrapTool::channel_volume(int channel) {
  EnterCriticalSection(&lock_);
  // The mask keeps the index in the array: 17 reads channel 1.
  const uint8_t value = channel_volumes_[channel & 15];
  LeaveCriticalSection(&lock_);
  return value;
}
