/*
 * Lets a test make chosen DirectSound calls fail and read back which effects were set, while the
 * remaining calls reach a real buffer. FakeDirectSound creates the real buffer, wraps its
 * IDirectSoundBuffer8 and moves the settings kept for the next buffer onto the wrapper. An effect
 * object fetched from the wrapper writes its parameter blocks into the wrapper's effects list. A
 * new SetFX empties that list, so a test reads it before setting the next chain.
 */
#include "tests/media/fake_sound_buffer.h"

#include <cstring>

const GUID kEffectClasses[8] = {GUID_DSFX_STANDARD_CHORUS,     GUID_DSFX_STANDARD_COMPRESSOR,
                                GUID_DSFX_STANDARD_DISTORTION, GUID_DSFX_STANDARD_ECHO,
                                GUID_DSFX_STANDARD_FLANGER,    GUID_DSFX_STANDARD_GARGLE,
                                GUID_DSFX_STANDARD_PARAMEQ,    GUID_DSFX_WAVES_REVERB};
// Matched to kEffectClasses by index: SetAllParameters copies this many bytes, so the gargle block
// at index 5 is read as 8 bytes.
const size_t kEffectBlockSizes[8] = {28, 24, 20, 20, 28, 8, 12, 16};

namespace {
// An effect object of any of the eight classes: COM lays their interfaces out alike, with
// SetAllParameters right after IUnknown's three methods.
class FakeEffect final : public IUnknown {
 public:
  // The buffer pointer takes no reference, so the buffer has to outlive calls to SetAllParameters.
  FakeEffect(FakeSoundBuffer* buffer, const GUID& effectClass, size_t blockSize)
      : buffer_(buffer), class_(effectClass), size_(blockSize) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  virtual HRESULT STDMETHODCALLTYPE SetAllParameters(const void* block) {
    // The length is passed because a parameter block may hold zero bytes, at which a plain C
    // string would end.
    buffer_->effects.push_back({class_, std::string(static_cast<const char*>(block), size_)});
    return DS_OK;
  }
  virtual HRESULT STDMETHODCALLTYPE GetAllParameters(void*) { return E_NOTIMPL; }

 private:
  ~FakeEffect() = default;
  FakeSoundBuffer* buffer_;
  GUID class_;
  size_t size_;
  ULONG references_ = 1;
};
}  // namespace

HRESULT FakeSoundBuffer::QueryInterface(REFIID riid, void** object) {
  // Has to come before the match below, which would hand out the interface.
  if (refuseBuffer8 && IsEqualGUID(riid, IID_IDirectSoundBuffer8)) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  if (IsEqualGUID(riid, IID_IDirectSoundBuffer8) || IsEqualGUID(riid, IID_IDirectSoundBuffer) ||
      IsEqualGUID(riid, IID_IUnknown)) {
    *object = this;
    AddRef();
    return S_OK;
  }
  // Other interfaces come from the real buffer, so calls through them bypass this double.
  return real_->QueryInterface(riid, object);
}

ULONG FakeSoundBuffer::Release() {
  // Kept in a local because no member may be read after delete this.
  const ULONG left = --references_;
  if (left == 0) {
    real_->Release();
    if (released) *released = true;
    delete this;
  }
  return left;
}

HRESULT FakeSoundBuffer::GetStatus(LPDWORD status) {
  const HRESULT result = real_->GetStatus(status);
  if (lost_ && status) *status = DSBSTATUS_BUFFERLOST;
  return result;
}

HRESULT FakeSoundBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* first, LPDWORD firstBytes,
                              LPVOID* second, LPDWORD secondBytes, DWORD flags) {
  if (lostLocks > 0) {
    --lostLocks;
    return DSERR_BUFFERLOST;
  }
  return real_->Lock(offset, bytes, first, firstBytes, second, secondBytes, flags);
}

HRESULT FakeSoundBuffer::Play(DWORD reserved1, DWORD reserved2, DWORD flags) {
  if (lostOnPlay) {
    lost_ = true;
    return DSERR_BUFFERLOST;
  }
  return real_->Play(reserved1, reserved2, flags);
}

// Counts the call and leaves lost_ alone, so after a lost Play the status still shows the loss.
HRESULT FakeSoundBuffer::Restore() {
  ++restores;
  return DS_OK;
}

HRESULT FakeSoundBuffer::SetFX(DWORD count, LPDSEFFECTDESC descs, LPDWORD results) {
  ++setFxCalls;
  chain.assign(descs, descs + count);
  effects.clear();
  return setFxResult;
}

// Matches by class alone: the index, the interface id and the current chain play no part. The
// caller gets the new object's first reference and must release it.
HRESULT FakeSoundBuffer::GetObjectInPath(REFGUID objectClass, DWORD, REFGUID, LPVOID* object) {
  *object = nullptr;
  if (FAILED(objectResult)) return objectResult;
  for (int i = 0; i < 8; ++i)
    if (IsEqualGUID(objectClass, kEffectClasses[i])) {
      *object = new FakeEffect(this, objectClass, kEffectBlockSizes[i]);
      return DS_OK;
    }
  return DSERR_OBJECTNOTFOUND;
}

HRESULT FakeDirectSound::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPLPDIRECTSOUNDBUFFER buffer,
                                           IUnknown* outer) {
  if (FAILED(createResult)) return createResult;
  IDirectSoundBuffer* made = nullptr;
  HRESULT result = real_->CreateSoundBuffer(desc, &made, outer);
  if (FAILED(result)) return result;
  IDirectSoundBuffer8* real8 = nullptr;
  result = made->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&real8));
  // On success real8 holds its own reference by now; if the query failed, this gives up the buffer
  // just made.
  made->Release();
  if (FAILED(result)) return result;
  // Takes no reference, so the pointer is valid only until the buffer's last Release.
  lastBuffer = new FakeSoundBuffer(real8);
  ++buffersMade;
  lastBuffer->lostLocks = lostLocksOfNextBuffer;
  lastBuffer->refuseBuffer8 = refuseBuffer8OfNext;
  // Cleared only after a success, so a creation that fails leaves both settings for the next
  // attempt.
  lostLocksOfNextBuffer = 0;
  refuseBuffer8OfNext = false;
  *buffer = reinterpret_cast<IDirectSoundBuffer*>(static_cast<IDirectSoundBuffer8*>(lastBuffer));
  return DS_OK;
}
