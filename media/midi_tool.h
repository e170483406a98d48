// The runtime's own DirectMusic tool in the segment's tool graph: it scales every MIDI
// channel-volume message by the script's MIDI volume, and can send all sixteen channel
// volumes again at once. DirectMusic calls ProcessPMsg on its own threads; the tool's lock
// guards the volumes between those calls and the GUI thread's SetVolume.
#pragma once

#include <windows.h>

#include <dmusici.h>
// After dmusici.h, which it builds on.
#include <dmplugin.h>

#include <cstdint>

class MidiPort;

class CDxMusicMessageTrapTool final : public IDirectMusicTool {
 public:
  CDxMusicMessageTrapTool();

  STDMETHOD(QueryInterface)(REFIID riid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(Init)(IDirectMusicGraph* graph) override;
  STDMETHOD(GetMsgDeliveryType)(DWORD* type) override;
  STDMETHOD(GetMediaTypeArraySize)(DWORD* count) override;
  STDMETHOD(GetMediaTypes)(DWORD** types, DWORD count) override;
  STDMETHOD(ProcessPMsg)(IDirectMusicPerformance* performance, DMUS_PMSG* message) override;
  STDMETHOD(Flush)(IDirectMusicPerformance* performance, DMUS_PMSG* message, REFERENCE_TIME time) override;

  // Sets the volume (values over 100, compared unsigned, are ignored) and, with send set,
  // sends the sixteen channel volumes scaled by it through the port.
  void SetVolume(MidiPort* port, int32_t volume, int send);
  int32_t volume();
  uint8_t channel_volume(int channel);

 private:
  ~CDxMusicMessageTrapTool();

  volatile LONG references_;
  CRITICAL_SECTION lock_;
  int32_t volume_;
  int32_t master_volume_;
  uint8_t channel_volumes_[16];  // the last unscaled channel volume seen on PChannels 0-15
};
