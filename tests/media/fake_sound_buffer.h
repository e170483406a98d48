// A test double of a DirectSound secondary buffer: it passes every call to a real buffer
// and records or changes the few that Wine cannot be made to fail (a lost buffer, the
// effect chain, a failing SetFX). A double of the DirectSound object wraps every buffer
// it creates in one.
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <dsound.h>

#include <string>
#include <vector>

struct FakeEffectCall {
  GUID effectClass;
  std::string parameters;  // the block SetAllParameters received
};

class FakeSoundBuffer final : public IDirectSoundBuffer8 {
 public:
  // Takes over the reference to the real buffer.
  explicit FakeSoundBuffer(IDirectSoundBuffer8* real) : real_(real) {}

  // Changed behaviour.
  int lostLocks = 0;          // this many Locks answer DSERR_BUFFERLOST first
  bool lostOnPlay = false;    // Play answers DSERR_BUFFERLOST and the status shows it
  HRESULT setFxResult = DS_OK;
  HRESULT objectResult = DS_OK;  // GetObjectInPath
  HRESULT getterResult = DS_OK;  // GetVolume, GetPan, GetFrequency
  bool refuseBuffer8 = false;    // QueryInterface for IDirectSoundBuffer8 fails
  // Recorded.
  int restores = 0;
  int setFxCalls = 0;
  std::vector<DSEFFECTDESC> chain;  // of the last SetFX
  std::vector<FakeEffectCall> effects;
  bool* released = nullptr;    // set when the last reference goes

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetCaps(LPDSBCAPS caps) override { return real_->GetCaps(caps); }
  HRESULT STDMETHODCALLTYPE GetCurrentPosition(LPDWORD play, LPDWORD write) override {
    return real_->GetCurrentPosition(play, write);
  }
  HRESULT STDMETHODCALLTYPE GetFormat(LPWAVEFORMATEX format, DWORD size, LPDWORD written) override {
    return real_->GetFormat(format, size, written);
  }
  HRESULT STDMETHODCALLTYPE GetVolume(LPLONG volume) override {
    return FAILED(getterResult) ? getterResult : real_->GetVolume(volume);
  }
  HRESULT STDMETHODCALLTYPE GetPan(LPLONG pan) override {
    return FAILED(getterResult) ? getterResult : real_->GetPan(pan);
  }
  HRESULT STDMETHODCALLTYPE GetFrequency(LPDWORD hz) override {
    return FAILED(getterResult) ? getterResult : real_->GetFrequency(hz);
  }
  HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD status) override;
  HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTSOUND sound, LPCDSBUFFERDESC desc) override {
    return real_->Initialize(sound, desc);
  }
  HRESULT STDMETHODCALLTYPE Lock(DWORD offset, DWORD bytes, LPVOID* first, LPDWORD firstBytes,
                                 LPVOID* second, LPDWORD secondBytes, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Play(DWORD reserved1, DWORD reserved2, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD position) override {
    return real_->SetCurrentPosition(position);
  }
  HRESULT STDMETHODCALLTYPE SetFormat(LPCWAVEFORMATEX format) override { return real_->SetFormat(format); }
  HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) override { return real_->SetVolume(volume); }
  HRESULT STDMETHODCALLTYPE SetPan(LONG pan) override { return real_->SetPan(pan); }
  HRESULT STDMETHODCALLTYPE SetFrequency(DWORD hz) override { return real_->SetFrequency(hz); }
  HRESULT STDMETHODCALLTYPE Stop() override { return real_->Stop(); }
  HRESULT STDMETHODCALLTYPE Unlock(LPVOID first, DWORD firstBytes, LPVOID second, DWORD secondBytes) override {
    return real_->Unlock(first, firstBytes, second, secondBytes);
  }
  HRESULT STDMETHODCALLTYPE Restore() override;
  HRESULT STDMETHODCALLTYPE SetFX(DWORD count, LPDSEFFECTDESC descs, LPDWORD results) override;
  HRESULT STDMETHODCALLTYPE AcquireResources(DWORD flags, DWORD count, LPDWORD results) override {
    return real_->AcquireResources(flags, count, results);
  }
  HRESULT STDMETHODCALLTYPE GetObjectInPath(REFGUID objectClass, DWORD index, REFGUID iid,
                                            LPVOID* object) override;

  IDirectSoundBuffer8* real() const { return real_; }

 private:
  ~FakeSoundBuffer() = default;
  IDirectSoundBuffer8* real_;
  ULONG references_ = 1;
  bool lost_ = false;
};

// The DirectSound object's double: every buffer it creates comes wrapped, the next one
// with lostLocks and refuseBuffer8 set as asked; or its creation fails.
class FakeDirectSound final : public IDirectSound8 {
 public:
  explicit FakeDirectSound(IDirectSound8* real) : real_(real) {}
  int lostLocksOfNextBuffer = 0;
  bool refuseBuffer8OfNext = false;
  HRESULT createResult = DS_OK;
  FakeSoundBuffer* lastBuffer = nullptr;
  int buffersMade = 0;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    return real_->QueryInterface(riid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return real_->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return real_->Release(); }
  HRESULT STDMETHODCALLTYPE CreateSoundBuffer(LPCDSBUFFERDESC desc, LPLPDIRECTSOUNDBUFFER buffer,
                                              IUnknown* outer) override;
  HRESULT STDMETHODCALLTYPE GetCaps(LPDSCAPS caps) override { return real_->GetCaps(caps); }
  HRESULT STDMETHODCALLTYPE DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original,
                                                 LPLPDIRECTSOUNDBUFFER duplicate) override {
    return real_->DuplicateSoundBuffer(original, duplicate);
  }
  HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD level) override {
    return real_->SetCooperativeLevel(window, level);
  }
  HRESULT STDMETHODCALLTYPE Compact() override { return real_->Compact(); }
  HRESULT STDMETHODCALLTYPE GetSpeakerConfig(LPDWORD config) override { return real_->GetSpeakerConfig(config); }
  HRESULT STDMETHODCALLTYPE SetSpeakerConfig(DWORD config) override { return real_->SetSpeakerConfig(config); }
  HRESULT STDMETHODCALLTYPE Initialize(LPCGUID device) override { return real_->Initialize(device); }
  HRESULT STDMETHODCALLTYPE VerifyCertification(LPDWORD certified) override {
    return real_->VerifyCertification(certified);
  }

 private:
  IDirectSound8* real_;
};

// Each effect class and the size of its parameter block, in the order of the mask bits.
extern const GUID kEffectClasses[8];
extern const size_t kEffectBlockSizes[8];
